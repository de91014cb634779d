#include "lobby/profile_page.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(ProfilePage);

void ProfilePage::Init() {}
void ProfilePage::ProfilePopUp() {}
void ProfilePage::ClosePop() {}
