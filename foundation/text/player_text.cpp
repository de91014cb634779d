/*
 * Finds the text of a notice in stages: the tables passed in, else the registered service, then
 * the localisation file if that gave nothing, and finally the key itself. The file's table is
 * loaded on first need and kept for later calls.
 */
#include "foundation/text/player_text.h"

#include <exception>
#include <memory>

#include "engine/core/debug.h"
#include "engine/io/resources.h"
#include "engine/io/settings.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/tables/table_node.h"
#include "foundation/text/localized_data.h"

namespace {

constexpr const char* kLocalisationFile = "localisation/localized_data.json";

// The table read straight from its file, for notices before the tables service is up; null
// when the file cannot be read (logged once).
LocalizedData* FileTable() {
  static std::unique_ptr<LocalizedData> table;
  static bool tried = false;
  if (!tried) {
    // Set before the attempt, so a failed read or parse is neither repeated nor logged again;
    // later calls return null.
    tried = true;
    try {
      if (const auto text = kx::Resources::ReadText(kLocalisationFile)) {
        auto data = std::make_unique<LocalizedData>();
        data->InitData(TableNode(TableNode::Parse(*text, kLocalisationFile), kLocalisationFile));
        // The table is published only after InitData succeeds, so an exception leaves `table` null
        // and not half filled.
        table = std::move(data);
      } else {
        kx::Debug::LogError(std::string("PlayerText: cannot read ") + kLocalisationFile);
      }
    } catch (const std::exception& error) {
      kx::Debug::LogError(std::string("PlayerText: ") + kLocalisationFile + ": " + error.what());
    }
  }
  return table.get();
}

}  // namespace

std::string WithLineBreaks(std::string text) {
  // The search resumes at the inserted line break, which cannot match again. In the four
  // characters a, backslash, n, b the pair is found at 1 and the text shrinks to three.
  for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at))
    text.replace(at, 2, 1, '\n');
  return text;
}

std::string PlayerText(const std::string& key, const ResourceManager* tables) {
  if (tables == nullptr) tables = Core::RSS();
  std::string text = tables != nullptr ? tables->GetLocalUIText(key) : std::string();
  // An empty text counts as missing, so a row that exists but is blank also goes on to the file.
  if (text.empty()) {
    if (LocalizedData* file = FileTable()) {
      // The table outlives this call, so the language is taken from the settings each time to
      // follow a change.
      file->SetCurrentLanguage(kx::Settings::GetString("Language", "Korean"));
      text = file->GetUITextData(key);
    }
  }
  if (text.empty()) {
    kx::Debug::LogError("PlayerText: no localisation row for " + key);
    return key;
  }
  return WithLineBreaks(text);
}
