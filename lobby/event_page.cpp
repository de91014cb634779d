/*
 * Builds the attendance cells at lobby set-up and lights the tab's dot while a reached reward is
 * uncollected; opening the page puts it out.
 */
#include "lobby/event_page.h"

#include "engine/core/component_registry.h"

// The cells are found by Init, not stored.
KX_COMPONENT(EventPage, key, canvasGroup, checkMaker, objDotCheck, isDotCheck);

kx::Ref<EventPage> EventPage::instance;

void EventPage::Init() {
  // A page already registered keeps its place.
  if (!instance) instance = this;
  if (objDotCheck) objDotCheck->SetActive(false);
  attendanceReward.clear();
  for (AttendanceReward* cell : gameObject()->GetComponentsInChildren<AttendanceReward>(true)) {
    attendanceReward.emplace_back(cell);
    cell->Init();
  }
  // The check reads flags on the cells, so it follows their Init.
  if (AttendanceDotCheck() && objDotCheck) objDotCheck->SetActive(true);
  PageSetUp();
}

bool EventPage::AttendanceDotCheck() {
  for (const kx::Ref<AttendanceReward>& cell : attendanceReward)
    if (cell && cell->isGetItemOn && !cell->isRewardOn) return true;
  return false;
}

void EventPage::OpenPage() {
  if (objDotCheck) objDotCheck->SetActive(false);
}
