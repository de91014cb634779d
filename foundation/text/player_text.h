#pragma once
// Texts the player reads in a notice (start-up, the title, the save files), always from the
// localisation table in the language in force, never from code: the loaded tables when they are
// up, else the table file itself, since start-up notices can come before the tables load.

#include <string>

class ResourceManager;

/// `text` with each backslash-"n" pair (texts are edited on one line) as a line break.
std::string WithLineBreaks(std::string text);

/// The text of `key` with its "\n" pairs as line breaks: from `tables` when given, else
/// Core::RSS(), else the localisation file (read once). The key itself (logged) when no table
/// has it, so that a missing row shows as a visible fault and not as an empty notice.
std::string PlayerText(const std::string& key, const ResourceManager* tables = nullptr);
