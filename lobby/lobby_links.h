#pragma once
// What the lobby shell asks of pages and pop-ups that live in other files or later layers (the
// quest, collection and event pages, the status, making and star-reward pop-ups, the profile,
// the tools and shop pages, the machine preview). The shell reaches them only
// through dicPageList and these links; this base does nothing and answers "nothing there".
// Whoever builds such a page installs a subclass that reaches it through its instance.

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "foundation/boot/links.h"

class ScreenLinks;

class LobbyLinks : public Links<LobbyLinks> {
 public:
  /// The screen links the lobby controller installs when it wakes: the lobby's own entries
  /// (LobbyScreenLinks); a later layer adds its screens' entries.
  virtual std::unique_ptr<ScreenLinks> MakeScreenLinks();

  // --- set-up, in the shell's order (its own pages and pop-ups in between) --------------------
  virtual void InitQuestPage() {}
  virtual void InitCollectionsPage() {}
  virtual void InitEventPage() {}
  virtual void InitStatusPop() {}
  virtual void InitMakingPop() {}
  virtual void InitStarRewardPop() {}
  virtual void InitProfilePage() {}

  // --- page switching ---------------------------------------------------------------------------
  /// Leaving the tools page: the combine panel empties its slots.
  virtual void LeaveToolsPage() {}
  /// The shop's linked sub-tab; -1 when there is no shop page.
  virtual int ShopLinkNum() { return -1; }
  virtual void SetShopLinkNum(int /*num*/) {}

  // --- the machine preview
  // ------------------------------------------------------------------------
  /// Mounts wheel and weapons on a freshly built body model; false when nothing does (the
  /// preview then shows the body alone).
  virtual bool MountPreview(kx::GameObject& /*body*/) { return false; }

  // --- red dots ---------------------------------------------------------------------------------
  virtual bool QuestClearDotCheck() { return false; }
  virtual bool AttendanceDotCheck() { return false; }
  /// Shows the event page's own dot (EventPage.objDotCheck).
  virtual void ShowAttendanceDot() {}

  // --- the main page's entry routine and the cycles ---------------------------------------------
  /// At the end of the main page's entry routine.
  virtual void ItemListCheck() {}
  /// After the daily or weekly quest cycle reset the counters: the quest page redraws.
  virtual void QuestReset() {}
};
