#include "lobby/event_page.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(EventPage, key, canvasGroup, checkMaker, objDotCheck);

kx::Ref<EventPage> EventPage::instance;

void EventPage::Init() {
  if (!instance) instance = this;
}
bool EventPage::AttendanceDotCheck() {
  return false;
}
void EventPage::OpenPage() {}
