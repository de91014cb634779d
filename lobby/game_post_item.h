#pragma once
// One row of the mail page: the mail's title, its sending date and its validity in days, an
// envelope closed or opened (the selected row), and the mail's rewards as the list gave them.
//
// Dates come from the server as UTC texts; the row shows the sending day on the game's clock
// (UTC + 9 h). A text that does not read as a date shows "-" and a validity of 0 days.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/io/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "state/post_reward_item.h"
#include "state/receive_post_info.h"

class GamePostItem final : public kx::Component {
 public:
  /// Shown in place of a sending date that does not read.
  static constexpr const char* kNoDate = "-";

  kx::Ref<kx::Text> uiTitle;
  kx::Ref<kx::Text> uiOnDate;
  kx::Ref<kx::Text> uiValidateDate;
  std::string id;
  std::string title;
  std::string desc;
  std::vector<PostRewardItem> rewardItemList;
  kx::Ref<kx::Button> uiBtn;
  kx::Ref<kx::GameObject> objSelectMark;
  kx::Ref<kx::GameObject> objClose;
  kx::Ref<kx::GameObject> objOpen;
  /// UTC; MinValue when the text did not read.
  kx::DateTime onDateTime;
  kx::DateTime valiDateTime;

  /// Fills the row from `info`: texts, dates ("yyyy-MM-dd" of the sending day, "유효기간 : N일"
  /// with N the whole days from sending to expiry, never below 0), the rewards; the envelope
  /// closed and the mark hidden.
  void SetPostItem(const ReceivePostInfo& info);
  /// Shows or hides the selected mark and the opened envelope together (the closed one is left
  /// as it is).
  void SetSelectMark(bool set);

  /// The validity text of `days` whole days.
  static std::string ValidityText(int days);
};
