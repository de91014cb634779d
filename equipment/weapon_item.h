#pragma once
// A weapon card: a complete weapon or a stack of its pieces.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "equipment/item_base.h"
#include "foundation/tables/table_enums.h"

class WeaponItem final : public ItemBase {
 public:
  kx::Ref<kx::Image> frame;
  kx::Ref<kx::Image> statusFrame;
  /// Holds the grade badges.
  kx::Ref<kx::Image> uiStarFrame;
  kx::Ref<kx::Image> uiStatusBtn;
  /// One badge per grade, index = grade - 1.
  std::vector<kx::Ref<kx::GameObject>> objGrade;
  /// Frame sprites (paths below images/) by weapon class and brand.
  std::string bulletFrame_KMD;
  std::string bulletFrame_IMT;
  std::string bulletFrame_288;
  std::string bulletFrame_SVH;
  std::string missileFrame_KMD;
  std::string missileFrame_IMT;
  std::string missileFrame_288;
  std::string missileFrame_SVH;
  std::string meleeFrame_KMD;
  std::string meleeFrame_IMT;
  std::string meleeFrame_288;
  std::string meleeFrame_SVH;
  kx::Ref<kx::GameObject> objEquipBtn;
  kx::Ref<kx::GameObject> objReleaseBtn;
  kx::Ref<kx::GameObject> objBlackFrame;
  kx::Ref<kx::GameObject> objStatusBtn;
  kx::Ref<kx::Text> attackText;
  kx::Ref<kx::Text> penetrateText;
  kx::Ref<kx::GameObject> objUpgradeParticle;
  kx::Ref<kx::GameObject> objNewCardFrame;
  kx::Ref<kx::Image> newCardAnim;
  /// Carries an image.
  kx::Ref<kx::GameObject> objUpIcon;
  /// Set once the frame of a shield is set: a combat power of 0 then shows "0".
  bool shieldCheck = false;

  using ItemBase::SetItem;
  /// The base copy, then the badge of the weapon display row's grade (clamped to the badges).
  void SetItem(const InvenItem& info) override;

  /// The frame by class (bullet, missile, melee) and brand; a shield always takes
  /// meleeFrame_288 and sets shieldCheck; another brand or a type above Shield changes nothing.
  void SetFrameImage(EWeaponType type, const std::string& brand);
  /// Fits the card's parts to a grid cell of wRate × hRate the reference cell.
  void SetFrameRate(float wRate, float hRate);
  /// The level label by the weapon display table.
  void SetLevel();
  /// `cp` in decimal; 0 shows "" unless shieldCheck, which shows "0".
  void SetCP(int cp);
  /// "x" and the piece count.
  void SetParts(int parts);
  /// The status face on or off, with the two values truncated to whole numbers.
  void SetStatusView(bool view, float attack, float penetrate);
  /// `equip` shows the release button and hides the equip button; otherwise the reverse.
  void SetEquipAndRelease(bool equip);
  void SetParticle(bool set);
  /// The new-card frame and the object of newCardAnim.
  void SetNewCardFrame(bool set);
  void SetUpIcon(bool set);
};
