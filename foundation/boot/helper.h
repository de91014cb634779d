#pragma once
// A static toolbox: the language switch of start-up, the internet check, multiset equality, day
// counting and object look-ups. No state of its own: the network reachability is the engine's
// switch (kx::Application::internetReachable, kxm --offline).

#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/vector2.h"
#include "engine/io/date_time.h"
#include "foundation/text/game_language.h"

namespace kx {
class RectTransform;
}

class Helper final {
 public:
  Helper() = delete;

  /// For each of the four languages sets Korean in force (ResourceManager::SetCurrentLanguage);
  /// any other value (Count) changes nothing. Needs Core::RSS(); without it nothing happens.
  static void ChangeLanguageSetting(EGameLanuage lan);
  /// True unless the platform reports the network as not reachable.
  static bool IsInternetAccess();
  /// Sets kx::Application's reachability switch.
  static void SetNetworkReachable(bool reachable);

  /// The screen's width and height in pixels.
  static kx::Vector2 ScreenSize();
  /// The local point of `parent` under the screen point's x and y as `camera` sees it (null:
  /// the canvas's own camera); (0, 0) when there is none.
  static kx::Vector2 ConvertScreenToAnchoredPos(kx::RectTransform* parent, kx::Vector3 screenPoint,
                                                const kx::Object* camera);

  /// Multiset equality: the same elements the same number of times, in any order.
  template <class T, class Seq1, class Seq2>
  static bool ScrambledEquals(const Seq1& list1, const Seq2& list2) {
    std::unordered_map<T, int> counts;
    for (const T& item : list1) ++counts[item];
    for (const T& item : list2) {
      const auto it = counts.find(item);
      if (it == counts.end()) return false;
      --it->second;  // may go below zero; caught by the final check
    }
    for (const auto& [item, count] : counts)
      if (count != 0) return false;
    return true;
  }
  template <class T>
  static bool ScrambledEquals(const std::vector<T>& list1, const std::vector<T>& list2) {
    return ScrambledEquals<T, std::vector<T>, std::vector<T>>(list1, list2);
  }

  /// (year of `date` - from) x 365 + day of the year of `date` (1 for 1 January).
  static int GetTotalDaysFromYear(kx::DateTime date, int from);

  /// The first object of type T (a component type, or kx::GameObject) named `name` among the
  /// objects of every loaded scene and the kept scene, active or not; null when none.
  template <class T>
  static T* FindObjectByName(std::string_view name) {
    for (T* found : FindObjectInProject<T>())
      if (found->name() == name) return found;
    return nullptr;
  }
  /// Every T on `parent` and its descendants, inactive ones included, in hierarchy order.
  template <class T>
  static std::vector<T*> FindObjectInParent(const kx::GameObject* parent) {
    if (parent == nullptr) return {};
    if constexpr (std::is_same_v<T, kx::GameObject>) {
      std::vector<T*> out;
      CollectObjects(const_cast<kx::GameObject*>(parent), out);
      return out;
    } else {
      return parent->GetComponentsInChildren<T>(true);
    }
  }
  /// Every loaded T (all loaded scenes, then the kept scene), active or not.
  template <class T>
  static std::vector<T*> FindObjectInProject() {
    std::vector<T*> out;
    for (const kx::GameObject* root : kx::SceneManager::RootsInSearchOrder()) {
      std::vector<T*> more = FindObjectInParent<T>(root);
      out.insert(out.end(), more.begin(), more.end());
    }
    return out;
  }
  /// For each root of the active scene in order, every T on it and its descendants.
  template <class T>
  static std::vector<T*> FindObjectInScene() {
    std::vector<T*> out;
    const kx::Scene* scene = kx::SceneManager::GetActiveScene();
    if (scene == nullptr) return out;
    for (const kx::GameObject* root : scene->GetRootGameObjects()) {
      std::vector<T*> more = FindObjectInParent<T>(root);
      out.insert(out.end(), more.begin(), more.end());
    }
    return out;
  }

 private:
  static void CollectObjects(kx::GameObject* object, std::vector<kx::GameObject*>& out);
};
