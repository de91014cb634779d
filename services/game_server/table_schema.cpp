/*
 * Holds the fixed list of tables and columns, built once and checked while it is built. Each
 * column gets two names: the one requests and replies use, compared with its case, and an SQL name
 * that stays distinct when SQLite ignores case. LayOutTable creates the SQL tables from this list,
 * and the table calls look names up in it before they write any SQL, so a new column starts here.
 */
#include "services/game_server/table_schema.h"

#include <cctype>
#include <cstdlib>
#include <set>
#include <string>

namespace kx::svc {
namespace {

using T = ColumnType;

// Keep the order and add new columns at the end: Build puts a column's position into its SQL name
// when names collide, so a column inserted earlier would change that name and leave the stored
// values under the old one.
std::vector<ColumnDef> UserStateColumns() {
  std::vector<ColumnDef> c{{"userIndate", T::Text},     {"wpFirstLevelUp", T::Flag},
                           {"bdFirstLevelUp", T::Flag}, {"bdFirstPiece", T::Flag},
                           {"whFirstLevelUp", T::Flag}, {"whFirstPiece", T::Flag},
                           {"grFirstLevelUp", T::Flag}, {"grFirstPiece", T::Flag}};
  for (int i = 1; i <= 10; ++i) c.push_back({"chapter" + std::to_string(i) + "Clear", T::FlagList});
  for (int i = 1; i <= 10; ++i)
    c.push_back({"chapter" + std::to_string(i) + "Reward", T::FlagList});
  for (const char* n : {"stageNormalReward", "stageHardReward", "stageCrazyReward", "stage1Clear",
                        "stage2Clear", "stage3Clear"})
    c.push_back({n, T::FlagList});
  c.push_back({"reviewCheck", T::Flag});
  c.push_back({"prologTuto", T::Flag});
  // Counts from 0, unlike the chapters: lobbyTuto0 to lobbyTuto8, nine columns.
  for (int i = 0; i <= 8; ++i) c.push_back({"lobbyTuto" + std::to_string(i), T::Flag});
  for (const char* n : {"weaponDestroy", "wheelDestroy", "firstToolGacha", "firstAdventureBoosKill",
                        "firstMarkPieceDrop"})
    c.push_back({n, T::Flag});
  c.push_back({"attendanceCheck", T::FlagList});
  c.push_back({"attendanceCheck2", T::FlagList});
  // Two of these names differ only in the case of one letter, and both are kept as separate
  // columns.
  for (const char* n :
       {"privacyPolicyCheck", "termsOfServiceCheck", "hasNickName", "firstSetDataFinish",
        "isFIrstInAppPurchase", "isFirstLogin", "isFirstInAppPurchase"})
    c.push_back({n, T::Flag});
  return c;
}

// Amounts typed Text are checked by ToSql for length only and come back exactly as sent; Int32
// columns are held to the 32-bit range.
std::vector<ColumnDef> UserAssetColumns() {
  return {{"userIndate", T::Text},
          {"exp", T::Int32},
          {"canFull", T::Flag},
          {"can", T::Int32},
          {"maxCan", T::Int32},
          {"gold", T::Text},
          {"cash", T::Text},
          {"mileage", T::Text},
          {"challengerToken", T::Int32},
          {"maxChallengerToken", T::Int32},
          {"purchaseTokenCount", T::Int32},
          {"level", T::Int32},
          {"valueKMD", T::Text},
          {"valueIMT", T::Text},
          {"value288", T::Text},
          {"valueSVH", T::Text},
          {"nowChapterPage", T::Int32},
          {"nowAdventurePage", T::Int32},
          {"nowchapterDifficalty", T::Int32},
          {"attendanceCount", T::Int32},
          {"needPackBuy", T::Flag},
          {"hurryPackBuy", T::Flag},
          {"stoneAdsView", T::Flag},
          {"canAdsview", T::Flag}};
}

// Shared by the seven item tables, so a change here alters them all. The id column also makes
// LayOutTable add an index on owner and id.
std::vector<ColumnDef> ItemColumns() {
  return {{"id", T::Text},         {"itemcode", T::Text},   {"exp", T::Int32},
          {"parts", T::Int32},     {"level", T::Int32},     {"isCompleteItem", T::Flag},
          {"value", T::Int32},     {"isLinkTool", T::Flag}, {"linkTools1", T::Text},
          {"linkTools2", T::Text}, {"linkTools3", T::Text}, {"linkTools4", T::Text},
          {"userIndate", T::Text}, {"isNewCheck", T::Flag}};
}

std::vector<ColumnDef> StageQuestColumns() {
  return {{"userIndate", T::Text},
          {"stageKey", T::Text},
          {"stageQuestType1", T::Int32},
          {"stageQuestType2", T::Int32},
          {"stageQuestType3", T::Int32},
          {"stageQuestValue1", T::Int32},
          {"stageQuestValue2", T::Int32},
          {"stageQuestValue3", T::Int32},
          {"isClear", T::Flag}};
}

std::vector<ColumnDef> QuestCountColumns() {
  std::vector<ColumnDef> c{
      {"userIndate", T::Text}, {"dailyCount", T::IntList}, {"weeklyCount", T::IntList}};
  for (const char* n :
       {"nowWpUpCount", "nowBdUpCount", "nowWhUpCount", "nowToUpCount", "nowGeUpCount",
        "nowSpendNutCount", "nowSpendStarCount", "nowSummonsCount", "nowAdCount",
        "nowAdventureCount", "nowAttendunceCount", "nowEKillCount", "nowBKillCount",
        "nowTreasureGetCount", "nowStoneGetCount", "nowNutGetCount", "nowCombatPointCount",
        "nowPlayerLevelCount", "nowMapClearCount"})
    c.push_back({n, T::Int32});
  return c;
}

// The ranges are spelled out so that the result does not hang on the locale. Without quotes among
// the allowed characters, a name cannot end its own quoting in SQL.
bool PlainIdentifier(const std::string& s) {
  if (s.empty()) return false;
  for (char ch : s)
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
          ch == '_'))
      return false;
  return true;
}

// Every table needs a userIndate column: InsertRow looks it up and uses the result unchecked when
// a request leaves the owner out.
std::vector<TableDef> Build() {
  std::vector<TableDef> t;
  t.push_back({"UserState_table", TableKind::Schema, UserStateColumns()});
  t.push_back({"User_asset", TableKind::Schema, UserAssetColumns()});
  for (const char* n : {"Item_table", "WeaponItem_table", "WeaponPartItem_table", "WheelItem_table",
                        "BodyItem_table", "ToolItem_table", "GeneralItem_table"})
    t.push_back({n, TableKind::Schema, ItemColumns()});
  for (const char* n : {"Chapter_Normal_table", "Chapter_Hard_table", "Stage_table"})
    t.push_back({n, TableKind::Schema, StageQuestColumns()});
  t.push_back({"StageData_table",
               TableKind::Schema,
               {{"userIndate", T::Text},
                {"stageKey", T::Text},
                {"stageDataType", T::Int32},
                {"number", T::Int32},
                {"dialogueKey", T::Text}}});
  // index is an SQL keyword and works as a column name only because the SQL text quotes it.
  t.push_back({"QuestInfo_table",
               TableKind::Schema,
               {{"userIndate", T::Text},
                {"intervalType", T::Int32},
                {"key", T::Text},
                {"questType", T::Int32},
                {"isClear", T::Flag},
                {"index", T::Int32}}});
  t.push_back({"QuestCountV2_table", TableKind::Schema, QuestCountColumns()});
  t.push_back(
      {"QuestData_table",
       TableKind::Schema,
       {{"userIndate", T::Text}, {"key", T::Text}, {"questType", T::Int32}, {"isClear", T::Flag}}});
  t.push_back({"Assemble_table",
               TableKind::Private,
               {{"userIndate", T::Text},
                {"generalIdL", T::Text},
                {"generalIdR", T::Text},
                {"bodyId", T::Text},
                {"wheelId", T::Text},
                {"weaponsId", T::TextMap}}});
  t.push_back({"Collection_table",
               TableKind::Private,
               {{"userIndate", T::Text}, {"collectionCode", T::Text}}});
  t.push_back(
      {"UserPostTemp_table", TableKind::Private, {{"userIndate", T::Text}, {"postId", T::Text}}});
  // Names reach SQL text (quoted); a typo here must fail loudly, not build odd SQL.
  for (auto& table : t) {
    if (!PlainIdentifier(table.name)) std::abort();
    std::set<std::string> folded;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      auto& col = table.columns[i];
      if (!PlainIdentifier(col.name)) std::abort();
      std::string lower = col.name;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      // The first of two colliding names stays as it is and the later one gets its position:
      // isFirstInAppPurchase, at position 58 of UserState_table, becomes isFirstInAppPurchase_58.
      col.sqlName = folded.insert(lower).second ? col.name : col.name + "_" + std::to_string(i);
    }
  }
  return t;
}

}  // namespace

// Compares the request name, not sqlName, so names differing only in case find different columns.
// The pointer leads into columns and holds as long as that vector is unchanged.
const ColumnDef* TableDef::Find(std::string_view column) const {
  for (const auto& c : columns)
    if (c.name == column) return &c;
  return nullptr;
}

// Built on the first call and kept until the program ends, so pointers into it can be held by
// callers.
const std::vector<TableDef>& TableSchema::All() {
  static const std::vector<TableDef> tables = Build();
  return tables;
}

const TableDef* TableSchema::Find(std::string_view table) {
  for (const auto& t : All())
    if (t.name == table) return &t;
  return nullptr;
}

// Lists and maps are stored as JSON text, where equality would compare the spelling of the whole
// value.
bool TableSchema::Filterable(ColumnType type) {
  return type == ColumnType::Text || type == ColumnType::Int32 || type == ColumnType::Flag;
}

}  // namespace kx::svc
