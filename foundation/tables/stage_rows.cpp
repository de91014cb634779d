/*
 * Fills one row struct from one JSON object, member by member, with a ReadRow overload for each
 * row type. Every member is fetched by name, so a missing one, a wrong JSON type or an array of
 * the wrong length throws TableDataError and leaves the row partly filled. Members that are not
 * asked for are ignored.
 */
#include "foundation/tables/stage_rows.h"

#include "foundation/tables/table_node.h"

namespace {

// N comes from the destination array, so the struct sets the length the data must have:
// firstGetkey takes exactly 3 entries, repeatGetKey exactly 30.
template <std::size_t N>
void ReadCodes(const TableNode& n, std::array<std::string, N>& out) {
  n.ReadArray(out, [](const TableNode& t, std::string& s) { s = t.Text(); });
}

template <std::size_t N>
void ReadInts(const TableNode& n, std::array<std::int32_t, N>& out) {
  n.ReadArray(out, [](const TableNode& t, std::int32_t& v) { v = t.Int(); });
}

}  // namespace

void ReadRow(const TableNode& n, StageSelectData& r) {
  r.key = n["key"].Text();
  r.stageName = n["stageName"].Text();
  r.rcLevel = n["rcLevel"].Text();
  ReadTexts(n["detailText"], r.detailText);
  // The file holds the enumerators as numbers, not names: a 1 becomes the enumerator whose value
  // is 1.
  n["eStageQuestType"].ReadArray(r.eStageQuestType, [](const TableNode& t, EStageQuestType& e) {
    e = t.Enum<EStageQuestType>();
  });
  ReadInts(n["stageQuestValue"], r.stageQuestValue);
}

void ReadRow(const TableNode& n, StageSelectText& r) {
  r.eKey = n["eKey"].Enum<EStageQuestType>();
  ReadTexts(n["firstText"], r.firstText);
  ReadTexts(n["lastText"], r.lastText);
}

void ReadRow(const TableNode& n, StageGetItemKeys& r) {
  r.key = n["key"].Text();
  r.exp = n["exp"].Int();
  r.nutValue = n["nutValue"].Int();
  r.starValue = n["starValue"].Int();
  // Unused slots must still be present in the data. An empty text passes, as Text checks only the
  // type, but 29 entries for repeatGetKey fail.
  ReadCodes(n["firstGetkey"], r.firstGetkey);
  ReadCodes(n["repeatGetKey"], r.repeatGetKey);
}

void ReadRow(const TableNode& n, QuestData& r) {
  r.key = n["key"].Text();
  r.eQuestType = n["eQuestType"].Enum<EQuestType>();
  r.targetValue = n["targetValue"].Int();
  r.playerExpValue = n["playerExpValue"].Int();
  r.nutValue = n["nutValue"].Int();
  r.starValue = n["starValue"].Int();
  r.brandValue_KMD = n["brandValue_KMD"].Int();
  r.brandValue_288 = n["brandValue_288"].Int();
  r.brandValue_IMT = n["brandValue_IMT"].Int();
  r.brandValue_SVH = n["brandValue_SVH"].Int();
  ReadCodes(n["itemKeys"], r.itemKeys);
  ReadInts(n["itemValues"], r.itemValues);
}

void ReadRow(const TableNode& n, QuestText& r) {
  r.eKey = n["eKey"].Enum<EQuestType>();
  ReadTexts(n["titleText"], r.titleText);
  ReadTexts(n["firstText"], r.firstText);
  ReadTexts(n["lastText"], r.lastText);
}

void ReadRow(const TableNode& n, StarReward& r) {
  r.key = n["key"].Text();
  r.reward1 = n["reward1"].Int();
  r.reward2 = n["reward2"].Int();
  r.reward3 = n["reward3"].Int();
}

void ReadRow(const TableNode& n, GachaItemRate& r) {
  r.itemCode = n["itemCode"].Text();
  // Whole numbers are accepted as well, so 5 and 5.0 both give 5.0f.
  r.percent = n["percent"].Float();
}

void ReadRow(const TableNode& n, ShopItemData& r) {
  r.key = n["key"].Text();
  r.itemImage = n["itemImage"].Text();
  ReadTexts(n["itemNames"], r.itemNames);
  ReadTexts(n["itemDetails"], r.itemDetails);
}

void ReadRow(const TableNode& n, TipText& r) {
  r.num = n["num"].Int();
  ReadTexts(n["texts"], r.texts);
}
