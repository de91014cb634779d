/*
 * Turns the player record into JSON and back through one list of name and member pairs, Fields.
 * The three entry points each hand that list a different visitor: one fills a JSON object, one
 * fills the record, one appends text straight to a string. Sharing the list keeps names and order
 * the same in all three.
 */
#include "foundation/user_data.h"

#include "foundation/record_json.h"

namespace {

// R is deduced as const UserData for writing and plain UserData for reading, so one body serves
// both. The names are the stored keys: after a rename, a record saved earlier leaves that member
// at its default, and a member missing here is neither written nor read.
template <class R, class F>
void Fields(R& r, F&& f) {
  f("fillData", r.fillData);
  f("assembleData", r.assembleData);
  f("accountName", r.accountName);
  f("level", r.level);
  f("exp", r.exp);
  f("canFull", r.canFull);
  f("can", r.can);
  f("maxCan", r.maxCan);
  f("gold", r.gold);
  f("cash", r.cash);
  f("mileage", r.mileage);
  f("challengerToken", r.challengerToken);
  f("maxChallengerToken", r.maxChallengerToken);
  f("purchaseTokenCount", r.purchaseTokenCount);
  f("brandValue_KMD", r.brandValue_KMD);
  f("brandValue_IMT", r.brandValue_IMT);
  f("brandValue_288", r.brandValue_288);
  f("brandValue_SVH", r.brandValue_SVH);
  f("attendanceCount", r.attendanceCount);
  f("needPackBuy", r.needPackBuy);
  f("hurryPackBuy", r.hurryPackBuy);
  f("stoneAdsView", r.stoneAdsView);
  f("canAdsview", r.canAdsview);
  f("invenBodyItems", r.invenBodyItems);
  f("invenWheelItems", r.invenWheelItems);
  f("invenWeaponItems", r.invenWeaponItems);
  f("invenWeaponPartItems", r.invenWeaponPartItems);
  f("invenToolItems", r.invenToolItems);
  f("invenItems", r.invenItems);
  f("invenGeneralItems", r.invenGeneralItems);
  f("nowChapterPage", r.nowChapterPage);
  f("nowAdventurePage", r.nowAdventurePage);
  f("nowchapterDifficalty", r.nowchapterDifficalty);
  f("stageDatas", r.stageDatas);
  f("stageQuests", r.stageQuests);
  f("chapterNormalQuests", r.chapterNormalQuests);
  f("chapterHardQuests", r.chapterHardQuests);
  f("mainQuest", r.mainQuest);
  f("collectionDatas", r.collectionDatas);
  f("firstExample", r.firstExample);
}

}  // namespace

void to_json(kx::OrderedJson& j, const UserData& v) {
  j = kx::OrderedJson::object();
  Fields(v, RecordJson::Writer{j});
}

void from_json(const kx::OrderedJson& j, UserData& v) {
  Fields(v, RecordJson::Reader{j});
}

void AppendJsonText(std::string& out, const UserData& v) {
  RecordJson::AppendObject(out, [&v](RecordJson::TextWriter& w) { Fields(v, w); });
}
