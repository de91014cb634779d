/*
 * Splits a stage's scene name into parts, uses them to choose among the quest lists of the player
 * record, then searches the chosen list for the row keyed by the full name. The const and mutable
 * lookups share one template or one switch, so both give the same answer. The clear-flag,
 * table-row and target checks stand beside them and keep no state.
 */
#include "stage_ui/stage_quest_rules.h"

#include <charconv>

#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/resource_manager.h"

namespace {

// The whole text has to be a number that fits an int: "7" gives 7, while "7a", "" and an
// overflowing value give 0.
int NumberOf(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

template <class User>
auto& ListOf(User& user, const std::string& sceneName) {
  const StageKey key = StageKey::Parse(sceneName);
  if (!key.IsChapter()) return user.stageQuests;
  return key.chapter > 5 ? user.chapterHardQuests : user.chapterNormalQuests;
}

template <class User>
auto* FindIn(User& user, const std::string& sceneName) {
  auto& list = ListOf(user, sceneName);
  for (auto& row : list)
    if (row.key == sceneName) return &row;
  // Names the null's type so that both returns deduce the same pointer, const or not; front() is
  // not evaluated here, so an empty list does no harm.
  return static_cast<decltype(&list.front())>(nullptr);
}

}  // namespace

StageKey StageKey::Parse(const std::string& sceneName) {
  std::vector<std::string> parts;
  std::string::size_type from = 0;
  for (;;) {
    const std::string::size_type at = sceneName.find('_', from);
    // For the last part `at` is npos and the count is huge, which substr cuts at the end of the
    // text. "Chapter_3_7" is cut from 0, 8 and 10.
    parts.push_back(sceneName.substr(from, at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  StageKey key;
  key.kind = parts[0];
  if (parts.size() > 1) {
    key.chapterPart = parts[1];
    key.chapter = NumberOf(parts[1]);
  }
  if (parts.size() > 2) key.stage = NumberOf(parts[2]);
  return key;
}

const std::array<bool, 10>* ChapterClearList(const FirstExample& flags, int chapter) {
  switch (chapter) {
    case 1:
      return &flags.chapter1_Clear;
    case 2:
      return &flags.chapter2_Clear;
    case 3:
      return &flags.chapter3_Clear;
    case 4:
      return &flags.chapter4_Clear;
    case 5:
      return &flags.chapter5_Clear;
    case 6:
      return &flags.chapter6_Clear;
    case 7:
      return &flags.chapter7_Clear;
    case 8:
      return &flags.chapter8_Clear;
    case 9:
      return &flags.chapter9_Clear;
    case 10:
      return &flags.chapter10_Clear;
    default:
      return nullptr;
  }
}

std::array<bool, 10>* ChapterClearList(FirstExample& flags, int chapter) {
  // The caller's `flags` is mutable, so the const added for the shared switch can be taken off
  // again.
  return const_cast<std::array<bool, 10>*>(
      ChapterClearList(static_cast<const FirstExample&>(flags), chapter));
}

bool ChapterStageCleared(const FirstExample& flags, int chapter, int stage) {
  const std::array<bool, 10>* list = ChapterClearList(flags, chapter);
  return list != nullptr && stage >= 1 && stage <= 10 && (*list)[stage - 1];
}

std::vector<StageQuest>& StageQuestList(UserData& user, const std::string& sceneName) {
  return ListOf(user, sceneName);
}

const std::vector<StageQuest>& StageQuestList(const UserData& user, const std::string& sceneName) {
  return ListOf(user, sceneName);
}

StageQuest* FindStageQuest(UserData& user, const std::string& sceneName) {
  return FindIn(user, sceneName);
}

const StageQuest* FindStageQuest(const UserData& user, const std::string& sceneName) {
  return FindIn(user, sceneName);
}

const StageSelectData* FindStageSelectData(const ResourceManager* tables,
                                           const std::string& sceneName) {
  if (tables == nullptr) return nullptr;
  return FindRow(tables->stageSelectInfo.dicStageSelectData, sceneName);
}

bool StageQuestSlotMet(const StageQuest& quest, const StageSelectData& select, int i) {
  return quest.nowValue[i] >= select.stageQuestValue[i];
}
