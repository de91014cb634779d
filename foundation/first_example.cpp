/*
 * Converts FirstExample to and from JSON through a single field list. Fields hands each key and
 * member to a callable; to_json passes a writer that fills a document, from_json a reader that
 * fills the record, and AppendJsonText a writer that appends text to a string. Because all three
 * walk the same list, a key changed there changes on the writing and reading sides together.
 */
#include "foundation/first_example.h"

#include "foundation/record_json.h"

namespace {

// R is deduced as const FirstExample when writing and as plain FirstExample when reading, so one
// template serves both. A member left out here is neither written nor read, yet operator== still
// compares it.
template <class R, class F>
void Fields(R& r, F&& f) {
  f("attendanceCheck", r.attendanceCheck);
  f("attendanceCheck2", r.attendanceCheck2);
  f("wp_FirstLevelUp", r.wp_FirstLevelUp);
  f("bd_FirstLevelUp", r.bd_FirstLevelUp);
  f("bd_FirstPiece", r.bd_FirstPiece);
  f("wh_FirstLevelUp", r.wh_FirstLevelUp);
  f("wh_FirstPiece", r.wh_FirstPiece);
  f("gr_FirstLevelUp", r.gr_FirstLevelUp);
  f("gr_FirstPiece", r.gr_FirstPiece);
  f("chapter1_Clear", r.chapter1_Clear);
  f("chapter2_Clear", r.chapter2_Clear);
  f("chapter3_Clear", r.chapter3_Clear);
  f("chapter4_Clear", r.chapter4_Clear);
  f("chapter5_Clear", r.chapter5_Clear);
  f("chapter6_Clear", r.chapter6_Clear);
  f("chapter7_Clear", r.chapter7_Clear);
  f("chapter8_Clear", r.chapter8_Clear);
  f("chapter9_Clear", r.chapter9_Clear);
  f("chapter10_Clear", r.chapter10_Clear);
  f("chapter1_Reward", r.chapter1_Reward);
  f("chapter2_Reward", r.chapter2_Reward);
  f("chapter3_Reward", r.chapter3_Reward);
  f("chapter4_Reward", r.chapter4_Reward);
  f("chapter5_Reward", r.chapter5_Reward);
  f("chapter6_Reward", r.chapter6_Reward);
  f("chapter7_Reward", r.chapter7_Reward);
  f("chapter8_Reward", r.chapter8_Reward);
  f("chapter9_Reward", r.chapter9_Reward);
  f("chapter10_Reward", r.chapter10_Reward);
  f("stage1_Clear", r.stage1_Clear);
  f("stage2_Clear", r.stage2_Clear);
  f("stage3_Clear", r.stage3_Clear);
  f("stage_Normal_Reward", r.stage_Normal_Reward);
  f("stage_Hard_Reward", r.stage_Hard_Reward);
  f("stage_Crazy_Reward", r.stage_Crazy_Reward);
  f("reviewCheck", r.reviewCheck);
  f("prolog_Tuto", r.prolog_Tuto);
  f("lobby_Tuto0", r.lobby_Tuto0);
  f("lobby_Tuto1", r.lobby_Tuto1);
  f("lobby_Tuto2", r.lobby_Tuto2);
  f("lobby_Tuto3", r.lobby_Tuto3);
  f("lobby_Tuto4", r.lobby_Tuto4);
  f("lobby_Tuto5", r.lobby_Tuto5);
  f("lobby_Tuto6", r.lobby_Tuto6);
  f("lobby_Tuto7", r.lobby_Tuto7);
  f("lobby_Tuto8", r.lobby_Tuto8);
  f("weaponDestroy", r.weaponDestroy);
  f("wheelDestroy", r.wheelDestroy);
  f("firstToolGacha", r.firstToolGacha);
  f("firstAdventureBoosKill", r.firstAdventureBoosKill);
  f("firstMarkPieceDrop", r.firstMarkPieceDrop);
  f("privacyPolicyCheck", r.privacyPolicyCheck);
  f("termsOfServiceCheck", r.termsOfServiceCheck);
  f("firstTreasureText", r.firstTreasureText);
}

}  // namespace

void to_json(kx::OrderedJson& j, const FirstExample& v) {
  // Starts from an empty object, so whatever j held before is dropped.
  j = kx::OrderedJson::object();
  Fields(v, RecordJson::Writer{j});
}

void from_json(const kx::OrderedJson& j, FirstExample& v) {
  // The reader gets references to v's own members, so v is filled in place and is not reset first.
  Fields(v, RecordJson::Reader{j});
}

void AppendJsonText(std::string& out, const FirstExample& v) {
  // w is an lvalue, so F&& binds to the writer itself and every field goes through the same one.
  RecordJson::AppendObject(out, [&v](RecordJson::TextWriter& w) { Fields(v, w); });
}
