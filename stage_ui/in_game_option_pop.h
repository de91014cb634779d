#pragma once
// The option (pause) panel and the clear, fail and time-over panels: pre-placed damage rows,
// reward cards made on demand, the retry and next buttons with their can texts, the stage name.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/text.h"

class InGameOptionPop final : public kx::Component {
 public:
  /// The reward card template (carries a BoxItem).
  kx::Ref<kx::GameObject> objBoxPrefab;
  kx::Ref<kx::GameObject> objTitle;
  kx::Ref<kx::GameObject> objRewardBtn;
  kx::Ref<kx::GameObject> objRetryBtn;
  kx::Ref<kx::GameObject> objNextBtn;
  /// Pre-placed damage rows, one per weapon slot a machine can have.
  std::vector<kx::Ref<kx::GameObject>> objBoxItem;
  kx::Ref<kx::GridLayoutGroup> contentsLayout;
  kx::Ref<kx::GridLayoutGroup> contentsLayout2;
  kx::Ref<kx::Text> uiRetryCanText;
  kx::Ref<kx::Text> uiNextCanText;
  kx::Ref<kx::Text> uiStageName;

  void AddDamageItem(int num, std::string name, float damage, std::string image);
  /// Makes a card under contentsLayout2 and adds it to the hub's boxitems.
  void AddBoxItem(std::string name, std::string count, int type, std::string image, int grade);
  void SetActiveRetryBtn(bool set);
  void SetActiveNextBtn(bool set);
};
