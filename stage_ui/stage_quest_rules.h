#pragma once
// The rules the stage end flow and the lobby's stage buttons share: how a stage's scene name
// reads, which list of the player record holds its quest row, its chapter's clear flags and how
// many of its quests are met.

#include <array>
#include <string>
#include <vector>

#include "foundation/records/first_example.h"
#include "foundation/records/stage_quest.h"
#include "foundation/records/user_data.h"
#include "foundation/tables/stage_rows.h"

class ResourceManager;

/// A stage scene name split at "_": "Chapter_3_7" is kind "Chapter", chapter 3, stage 7;
/// "Stage_2_1" kind "Stage" (difficulty 2); "Tutorial_1" kind "Tutorial". A part that is not a
/// number reads as 0.
struct StageKey {
  std::string kind;
  /// The chapter part as written ("" when absent).
  std::string chapterPart;
  int chapter = 0;
  int stage = 0;

  static StageKey Parse(const std::string& sceneName);
  bool IsChapter() const { return kind == "Chapter"; }
};

/// chapter1_Clear .. chapter10_Clear (entry s - 1 for stage s); null outside 1 to 10.
const std::array<bool, 10>* ChapterClearList(const FirstExample& flags, int chapter);
std::array<bool, 10>* ChapterClearList(FirstExample& flags, int chapter);
/// True when entry `stage` - 1 of chapter `chapter`'s clear list is set (false out of range).
bool ChapterStageCleared(const FirstExample& flags, int chapter, int stage);

/// The list of `user` holding the quest row of `sceneName`: chapters above 5 the hard list,
/// other chapters the normal list, any other kind the dungeon list.
std::vector<StageQuest>& StageQuestList(UserData& user, const std::string& sceneName);
const std::vector<StageQuest>& StageQuestList(const UserData& user, const std::string& sceneName);
/// The first row of that list whose key is `sceneName`, or null.
StageQuest* FindStageQuest(UserData& user, const std::string& sceneName);
const StageQuest* FindStageQuest(const UserData& user, const std::string& sceneName);

/// The stage-selection row of a scene name, or null (the tutorials have none); a null table
/// gives null.
const StageSelectData* FindStageSelectData(const ResourceManager* tables,
                                           const std::string& sceneName);

/// Whether slot `i` (0 to 2) of `quest` has reached its target in `select`.
bool StageQuestSlotMet(const StageQuest& quest, const StageSelectData& select, int i);
