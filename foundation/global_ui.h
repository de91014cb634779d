#pragma once
// The registry of named pop-ups: it keeps its object across scene loads and stacks the pop-ups
// it opens above one another by sorting order, 300 for the first open, 301 for the second ...
// The game's screens open their pop-ups themselves; the registry is there for screens that want
// the stacking.
//
// The pop-ups are the PopUp components active under `objPopUps` when the registry is created,
// each registered under its `key`; the sorting order goes to the SortingGroup on the pop-up's
// object. A key that is not registered is logged and changes nothing.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "foundation/pop_up.h"

class GlobalUI final : public kx::Component {
 public:
  std::vector<kx::Ref<PopUp>> popUps;
  /// Pop-up key -> the pop-up's object.
  std::unordered_map<std::string, kx::Ref<kx::GameObject>> dicPopUpList;
  /// The parent of the pop-ups (document-set).
  kx::Ref<kx::GameObject> objPopUps;
  /// Sorting order of the first pop-up open.
  int sortOrderIndex = 300;
  /// How many pop-ups the registry has opened and not closed.
  int sortAddIndex = 0;

  GlobalUI() = default;
  GlobalUI(const GlobalUI&) = delete;
  GlobalUI& operator=(const GlobalUI&) = delete;

  /// Gives the pop-up the next sorting order above those open and shows it.
  void OpenPopUp(const std::string& key);
  /// Hides the pop-up; the next one opened takes its place in the stack.
  void ClosePopUp(const std::string& key);
  /// Hides every registered pop-up that is shown.
  void CloseAllPopUp();

 protected:
  void Awake() override;

 private:
  kx::GameObject* Registered(const std::string& key) const;
};
