/*
 * Fills one mail row from the server's record and switches its selected look. SetPostItem copies
 * the texts and rewards, reads both dates as UTC and resets the envelope, so it also undoes an
 * earlier SetSelectMark.
 */
#include "lobby/game_post_item.h"

#include <optional>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "lobby/page_slide.h"

KX_COMPONENT(GamePostItem, uiTitle, uiOnDate, uiValidateDate, id, title, desc, uiBtn, objSelectMark,
             objClose, objOpen);

namespace {

/// Hours the game's clock runs ahead of UTC.
constexpr double kGameClockHours = 9.0;

/// The server's UTC text as a time; a text without a zone is taken as UTC too.
std::optional<kx::DateTime> ReadUtc(const std::string& text) {
  const std::optional<kx::DateTime> t = kx::DateTime::Parse(text);
  if (!t) return std::nullopt;
  return kx::DateTime::SpecifyKind(*t, kx::DateTimeKind::Utc);
}

}  // namespace

std::string GamePostItem::ValidityText(int days) {
  return "유효기간 : " + std::to_string(days) + "일";
}

void GamePostItem::SetPostItem(const ReceivePostInfo& info) {
  id = info.id;
  title = info.title;
  desc = info.inDesc;
  if (uiTitle) uiTitle->text = title;

  const std::optional<kx::DateTime> on = ReadUtc(info.onDate);
  const std::optional<kx::DateTime> until = ReadUtc(info.validateDate);
  if (!on) kx::Debug::Log("Post " + id + ": sending date \"" + info.onDate + "\" does not read");
  if (!until)
    kx::Debug::Log("Post " + id + ": expiry date \"" + info.validateDate + "\" does not read");
  onDateTime = on.value_or(kx::DateTime::MinValue());
  valiDateTime = until.value_or(kx::DateTime::MinValue());
  if (uiOnDate)
    uiOnDate->text = on ? on->AddHours(kGameClockHours).ToString("yyyy'-'MM'-'dd") : kNoDate;
  int days = 0;
  // Parts of a day are dropped, so 6 days and 23 hours count as 6. An expiry at or before the
  // sending leaves 0.
  if (on && until && *until > *on) days = (*until - *on).Days();
  if (uiValidateDate) uiValidateDate->text = ValidityText(days);

  lobby_slide::SetShown(objSelectMark, false);
  lobby_slide::SetShown(objOpen, false);
  lobby_slide::SetShown(objClose, true);
  rewardItemList = info.rewardItemList;
}

void GamePostItem::SetSelectMark(bool set) {
  lobby_slide::SetShown(objSelectMark, set);
  lobby_slide::SetShown(objOpen, set);
}
