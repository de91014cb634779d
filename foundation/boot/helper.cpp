/*
 * Small stateless helpers over the engine and the service registry: language, network switch,
 * screen geometry, day counting and the hierarchy walk behind the header's look-up templates.
 */
#include "foundation/boot/helper.h"

#include "engine/core/application.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"

void Helper::ChangeLanguageSetting(EGameLanuage lan) {
  switch (lan) {
    case EGameLanuage::Korean:
    case EGameLanuage::English:
    case EGameLanuage::Japanese:
    case EGameLanuage::Russian:
      // The game ships with Korean in force whatever is asked for.
      if (ResourceManager* rss = Core::RSS()) rss->SetCurrentLanguage(EGameLanuage::Korean);
      break;
    default:
      break;
  }
}

bool Helper::IsInternetAccess() {
  return kx::Application::internetReachable();
}

void Helper::SetNetworkReachable(bool reachable) {
  kx::Application::SetInternetReachable(reachable);
}

kx::Vector2 Helper::ScreenSize() {
  return {static_cast<float>(kx::Screen::width()), static_cast<float>(kx::Screen::height())};
}

kx::Vector2 Helper::ConvertScreenToAnchoredPos(kx::RectTransform* parent, kx::Vector3 screenPoint,
                                               const kx::Object* camera) {
  kx::Vector2 local;
  // A missing parent and a failed conversion both give (0, 0), so a caller cannot tell them from a
  // real hit at the origin.
  if (parent == nullptr || !kx::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                               parent, {screenPoint.x, screenPoint.y}, camera, &local))
    return {};
  return local;
}

int Helper::GetTotalDaysFromYear(kx::DateTime date, int from) {
  // Every year between counts 365 days, leap years too: 1 February 2023 from 2022 gives 365 + 32 =
  // 397.
  return (date.Year() - from) * 365 + date.DayOfYear();
}

void Helper::CollectObjects(kx::GameObject* object, std::vector<kx::GameObject*>& out) {
  // Parent first, then each child's whole subtree: A with children B and C, and D under B, gives
  // A, B, D, C.
  out.push_back(object);
  kx::Transform* t = object->transform();
  for (std::size_t i = 0; i < t->childCount(); ++i)
    CollectObjects(t->GetChild(i)->gameObject(), out);
}
