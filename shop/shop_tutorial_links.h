#pragma once
// The tutorial's links to the pages it drives, reaching each page through its static instance.
// A page that is not open (its object inactive) is not driven: the operation is refused, so a
// step never acts on a page the player cannot see.

#include <cstdint>
#include <string>

#include "lobby/tutorial_links.h"

class ShopTutorialLinks : public TutorialLinks {
 public:
  std::int64_t PickWeaponPartsId() override;
  std::int64_t PickMadeWeaponId() override;
  std::int64_t PickBodyId(const std::string& code) override;
  std::int64_t PickWheelId() override;
  std::int64_t PickGeneralId(const std::string& code) override;

  int CardIndex(const std::string& pageKey, std::int64_t id) override;
  float ScrollCardGrid(const std::string& pageKey, float depth) override;

  /// A card already selected stays selected (Done): the tutorial selects, it never deselects.
  ETutoResult WeaponBtnClick(std::int64_t id) override;
  /// After a making, remembers the weapon it produced (PickMadeWeaponId).
  ETutoResult UpgradeWeapon() override;
  ETutoResult EquipWeapon() override;
  ETutoResult EquipWeaponSlot(const std::string& slot) override;
  std::int64_t FirstSelectEquipItemID() override;
  ETutoResult OpenWeaponToolPage() override;
  std::int64_t WeaponToolFirstId() override;
  ETutoResult WeaponToolBtnClick(std::int64_t id) override;
  ETutoResult WeaponEquipTool() override;

  ETutoResult BodyBtnClick(std::int64_t id) override;
  ETutoResult UpgradeBody() override;
  ETutoResult EquipBody() override;

  ETutoResult WheelBtnClick(std::int64_t id) override;
  ETutoResult UpgradeWheel() override;

  ETutoResult GeneralBtnClick(std::int64_t id) override;
  ETutoResult UpgradeGeneral() override;
  ETutoResult EquipGeneral() override;
  ETutoResult GeneralEquipCheck(int slot) override;

  ETutoResult ToolsAutoRegist() override;
  ETutoResult ToolsCombine() override;

  ETutoResult ShopSetListButtonValue(int num) override;
  ETutoResult ShopSwitchGachaToggle() override;
  ETutoResult ShopClickGacha(int type) override;

  ETutoResult CloseMakingPop() override;
  ETutoResult ClosePageFirstPopUp(const std::string& pageKey) override;

 private:
  /// The weapon the last making through these links produced.
  std::int64_t madeWeaponId_ = kNoItem;
};
