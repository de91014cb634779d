/*
 * Keeps yes/no flags that all start as false, as plain data with no logic beyond comparison.
 * Whoever sets a flag decides its meaning; nothing here links one flag to another. A new flag has
 * to be added twice, as a member and in the KX_STRUCT list, or it is not among the stored fields.
 */
#pragma once
// Progress and first-time flags, mirrored to the server's user-state table.

#include <array>

#include <string>

#include "foundation/records/record_json.h"

class FirstExample final {
 public:
  std::array<bool, 14> attendanceCheck{};   // attendance board days 1 to 14
  // Counts from 0 again: day 15 is index 0 and day 28 is index 13.
  std::array<bool, 14> attendanceCheck2{};  // days 15 to 28
  // Seven single flags; the wp prefix has no FirstPiece flag, unlike the other three.
  bool wp_FirstLevelUp = false;
  bool bd_FirstLevelUp = false;
  bool bd_FirstPiece = false;
  bool wh_FirstLevelUp = false;
  bool wh_FirstPiece = false;
  bool gr_FirstLevelUp = false;
  bool gr_FirstPiece = false;
  // One array per chapter, so the chapter number is part of the member name and cannot be used as
  // an index; code that works from a number has to pick the member itself.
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
  // Three flags for each of the same ten chapters, independent of the clear flags: setting one
  // does not change the other.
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
  // Three arrays of five, separate from the chapter arrays above.
  std::array<bool, 5> stage1_Clear{};
  std::array<bool, 5> stage2_Clear{};
  std::array<bool, 5> stage3_Clear{};
  // Here the arrays are split by Normal, Hard and Crazy, not by stage number.
  std::array<bool, 3> stage_Normal_Reward{};
  std::array<bool, 3> stage_Hard_Reward{};
  std::array<bool, 3> stage_Crazy_Reward{};
  bool reviewCheck = false;
  bool prolog_Tuto = false;
  // Nine separate flags numbered from 0, so the last is lobby_Tuto8.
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

  // Compares every member, arrays element by element, so one differing flag makes two records
  // unequal.
  bool operator==(const FirstExample&) const = default;
};

// The stored fields, in their stored order (to_json, from_json and AppendJsonText come from
// foundation/record_json.h).
KX_STRUCT(FirstExample, attendanceCheck, attendanceCheck2, wp_FirstLevelUp, bd_FirstLevelUp,
          bd_FirstPiece, wh_FirstLevelUp, wh_FirstPiece, gr_FirstLevelUp, gr_FirstPiece,
          chapter1_Clear, chapter2_Clear, chapter3_Clear, chapter4_Clear, chapter5_Clear,
          chapter6_Clear, chapter7_Clear, chapter8_Clear, chapter9_Clear, chapter10_Clear,
          chapter1_Reward, chapter2_Reward, chapter3_Reward, chapter4_Reward, chapter5_Reward,
          chapter6_Reward, chapter7_Reward, chapter8_Reward, chapter9_Reward, chapter10_Reward,
          stage1_Clear, stage2_Clear, stage3_Clear, stage_Normal_Reward, stage_Hard_Reward,
          stage_Crazy_Reward, reviewCheck, prolog_Tuto, lobby_Tuto0, lobby_Tuto1, lobby_Tuto2,
          lobby_Tuto3, lobby_Tuto4, lobby_Tuto5, lobby_Tuto6, lobby_Tuto7, lobby_Tuto8,
          weaponDestroy, wheelDestroy, firstToolGacha, firstAdventureBoosKill, firstMarkPieceDrop,
          privacyPolicyCheck, termsOfServiceCheck, firstTreasureText);
