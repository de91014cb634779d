#pragma once
// The reward card: one cell showing an item (icon, frame, name, count, grade marks) or one
// weapon's damage row, on every stage panel.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class BoxItem final : public kx::Component {
 public:
  kx::Ref<kx::GameObject> objLevel;
  /// The doubled-reward mark, shown after the bonus advert.
  kx::Ref<kx::GameObject> objMulti;
  kx::Ref<kx::Image> frame;
  kx::Ref<kx::Image> uiImage;
  kx::Ref<kx::Text> uiName;
  kx::Ref<kx::Text> uiCount;
  kx::Ref<kx::Text> uiLevel;
  /// Mark i stands for grade i + 1.
  std::vector<kx::Ref<kx::GameObject>> objGrade;
  std::string bossFrame;
  std::string itemFrame;
  std::string pieceFrame;
  std::string toolFrame;
  std::string megiFrame;
  std::string redeemerFrame;
  std::string amberFrame;
  std::string dukeFrame;
  std::string stellaFrame;
  std::string markFrame;

  /// Types: 1 body, 2 wheel, 3 weapon pieces, 4 icon by resource path, 5 tool, 6 general pieces.
  void SetBoxItem(std::string name, std::string count, int type, std::string image, int grade);
  void SetDamageView(std::string name, float damage, std::string image);
};
