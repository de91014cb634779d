#pragma once
// A body card: a complete body or a stack of its pieces.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "equipment/item_base.h"

class BodyItem final : public ItemBase {
 public:
  kx::Ref<kx::Image> frame;
  kx::Ref<kx::Image> statusFrame;
  kx::Ref<kx::Image> uiStarFrame;
  kx::Ref<kx::Image> uiStatusBtn;
  /// One badge per grade, index = grade - 1.
  std::vector<kx::Ref<kx::GameObject>> objGrade;
  /// Frame sprites (paths below images/) by brand, and the frame of a card of pieces.
  std::string frame_KMD;
  std::string frame_IMT;
  std::string frame_288;
  std::string frame_SVH;
  std::string frame_NotComplete;
  /// Equips this body.
  kx::Ref<kx::GameObject> objBodySetBtn;
  kx::Ref<kx::GameObject> objBlackFrame;
  kx::Ref<kx::GameObject> objStatusBtn;
  kx::Ref<kx::Text> hpText;
  kx::Ref<kx::Text> defText;
  kx::Ref<kx::GameObject> objUpgradeParticle;
  kx::Ref<kx::GameObject> objNewCardFrame;
  kx::Ref<kx::Image> newCardAnim;
  kx::Ref<kx::GameObject> objUpIcon;

  using ItemBase::SetItem;
  /// The base copy, then the badge of the body display row's grade (clamped to the badges).
  void SetItem(const InvenItem& info) override;

  /// The frame of the brand; any other text ("" for a card of pieces) the not-complete frame.
  void SetFrameImage(const std::string& brand);
  void SetFrameRate(float wRate, float hRate);
  /// The level label by the body display table.
  void SetLevel();
  /// `cp` in decimal; 0 shows "".
  void SetCP(int cp);
  /// "x" and the piece count.
  void SetParts(int parts);
  void SetStatusView(bool view, float hp, float def);
  void SetParticle(bool set);
  void SetNewCardFrame(bool set);
  void SetUpIcon(bool set);
};
