/*
 * Declares a plain value record of bool flags and fixed-size bool arrays, all false in a new
 * record, with its JSON conversions as free functions. to_json and AppendJsonText read the record,
 * and from_json writes into an existing one. The members are public and nothing here checks or
 * links them, so keeping related flags consistent is up to the callers.
 */
#pragma once
// Progress and first-time flags, mirrored to the server's user-state table.

#include <array>

#include <string>

#include "engine/io/json.h"

class FirstExample final {
 public:
  // The 28 days are split over two arrays of 14, so a day past 14 belongs to the second one.
  std::array<bool, 14> attendanceCheck{};   // attendance board days 1 to 14
  std::array<bool, 14> attendanceCheck2{};  // days 15 to 28
  bool wp_FirstLevelUp = false;
  bool bd_FirstLevelUp = false;
  bool bd_FirstPiece = false;
  bool wh_FirstLevelUp = false;
  bool wh_FirstPiece = false;
  bool gr_FirstLevelUp = false;
  bool gr_FirstPiece = false;
  // The braces set every element to false; without them the elements of a default-made record
  // would be indeterminate.
  std::array<bool, 10> chapter1_Clear{};
  std::array<bool, 10> chapter2_Clear{};
  std::array<bool, 10> chapter3_Clear{};
  std::array<bool, 10> chapter4_Clear{};
  std::array<bool, 10> chapter5_Clear{};
  std::array<bool, 10> chapter6_Clear{};
  std::array<bool, 10> chapter7_Clear{};
  std::array<bool, 10> chapter8_Clear{};
  std::array<bool, 10> chapter9_Clear{};
  std::array<bool, 10> chapter10_Clear{};
  std::array<bool, 3> chapter1_Reward{};
  std::array<bool, 3> chapter2_Reward{};
  std::array<bool, 3> chapter3_Reward{};
  std::array<bool, 3> chapter4_Reward{};
  std::array<bool, 3> chapter5_Reward{};
  std::array<bool, 3> chapter6_Reward{};
  std::array<bool, 3> chapter7_Reward{};
  std::array<bool, 3> chapter8_Reward{};
  std::array<bool, 3> chapter9_Reward{};
  std::array<bool, 3> chapter10_Reward{};
  // Five flags per array against ten for a chapter: index 7 fits chapter1_Clear but overruns
  // stage1_Clear, and std::array's operator[] does not check.
  std::array<bool, 5> stage1_Clear{};
  std::array<bool, 5> stage2_Clear{};
  std::array<bool, 5> stage3_Clear{};
  std::array<bool, 3> stage_Normal_Reward{};
  std::array<bool, 3> stage_Hard_Reward{};
  std::array<bool, 3> stage_Crazy_Reward{};
  bool reviewCheck = false;
  bool prolog_Tuto = false;
  bool lobby_Tuto0 = false;
  bool lobby_Tuto1 = false;
  bool lobby_Tuto2 = false;
  bool lobby_Tuto3 = false;
  bool lobby_Tuto4 = false;
  bool lobby_Tuto5 = false;
  bool lobby_Tuto6 = false;
  bool lobby_Tuto7 = false;
  bool lobby_Tuto8 = false;
  bool weaponDestroy = false;
  bool wheelDestroy = false;
  bool firstToolGacha = false;
  bool firstAdventureBoosKill = false;
  bool firstMarkPieceDrop = false;
  bool privacyPolicyCheck = false;
  bool termsOfServiceCheck = false;
  bool firstTreasureText = false;  // stored only

  // Compares all members, arrays element by element. A new member joins the comparison by itself,
  // but reaches the JSON only once it is added to Fields.
  bool operator==(const FirstExample&) const = default;
};

void to_json(kx::OrderedJson& j, const FirstExample& v);
void from_json(const kx::OrderedJson& j, FirstExample& v);
/// Appends the same text as Json::Dump of to_json, without building a document.
void AppendJsonText(std::string& out, const FirstExample& v);
