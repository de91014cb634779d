/*
 * Compares an offered weapon with the one on a chosen machine slot. Init stores the offered code,
 * picks the first slot the preview body has, fills both sides and sets the toggles;
 * ManualSelectWeaponItem refills the chosen side for another slot. Both sides go through Fill,
 * which gets its widgets as a Side and writes stats, pictures and tool bonuses from the tables.
 * The slot checks depend on the hub's preview body, so that must exist before Init.
 */
#include "stage_ui/in_game_get_weapon_pop.h"

#include <optional>

#include "battle/mecha_factory.h"
#include "battle/owned_tools.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/text/format.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/ui/sprite.h"
#include "stage_ui/game_ui.h"
#include "stage_ui/game_ui_links.h"
#include "stage_ui/name_parts.h"

kx::Ref<InGameGetWeaponPop> InGameGetWeaponPop::instance;

KX_COMPONENT(InGameGetWeaponPop, selecterGroup, uiSelectWeapon, uiPickWeapon, uiName, uiLevel, uiCP,
             uiAttackPoint, uiAttackPiercing, uiAttackSpeed, uiHealthPoint, uiPickName, uiPickLevel,
             uiPickCP, uiPickAttackPoint, uiPickAttackPiercing, uiPickAttackSpeed,
             uiPickHealthPoint, objToolImg, uiToolImg, objPickToolImg, uiPickToolImg, imgKnife,
             imgFuel, imgBomb, imgRocket, imgBullet, imgEnergy, objUpgradeBrtn, pickCode);

namespace {

void SetText(kx::Text* text, std::string value) {
  // Widgets are optional: these helpers skip a null target, so callers need no checks of their
  // own.
  if (text != nullptr) text->text = std::move(value);
}

void SetShown(kx::GameObject* obj, bool shown) {
  if (obj != nullptr) obj->SetActive(shown);
}

/// The UI picture of that name (below the item-image folder); an empty image when none.
void SetUIImage(kx::Image* target, const ResourceManager& rss, const std::string& name) {
  if (target == nullptr) return;
  const std::optional<Sprite> sprite = rss.GetUIImage(name);
  // A missing picture clears the sprite, so the previous weapon's picture does not stay beside the
  // new name.
  target->sprite = sprite ? sprite->path : std::string();
}

}  // namespace

void InGameGetWeaponPop::Awake() {
  if (!instance) instance = this;
}

bool InGameGetWeaponPop::IsCorrectSlot(std::string slot) const {
  // The preview body built by the hub knows its slots (a later layer answers for it).
  const GameUI* ui = GameUI::instance.Get();
  const kx::GameObject* body = ui != nullptr ? ui->objMechaBody.Get() : nullptr;
  // Without a hub or a preview body each slot is refused. Init then fills the offered side only,
  // and IsToggleImageChange disables the toggles.
  return body != nullptr && GameUILinks::Current().IsCorrectWeaponSlot(*body, std::move(slot));
}

void InGameGetWeaponPop::Init(std::string code, int level) {
  // Stored before the slot search because ManualSelectWeaponItem compares against pickCode to
  // decide on the upgrade button.
  pickCode = std::move(code);
  // Stops at the first slot the body has, even if it carries no weapon. A body with B2 and F1L1
  // but no C starts at B2.
  for (const char* slot : kSlotKeys) {
    if (!IsCorrectSlot(slot)) continue;
    if (ToggleSelecterGroup* group = selecterGroup.Get()) group->ManualSelectToggle(slot);
    // Called directly, so the chosen side is filled even when there is no toggle group.
    ManualSelectWeaponItem(slot, true);
    break;
  }
  // The offered weapon is shown without a linked tool, so its tool mark gets the kind icon.
  SetInfoPick(pickCode, level, false, 0);
  IsToggleImageChange();
}

void InGameGetWeaponPop::ManualSelect(std::string slot) {
  if (ToggleSelecterGroup* group = selecterGroup.Get()) group->ManualSelectToggle(std::move(slot));
}

void InGameGetWeaponPop::ManualSelectWeaponItem(std::string slot, bool on) {
  if (!IsCorrectSlot(slot)) return;
  const MechaFactory* factory = MechaFactory::instance.Get();
  const EquipData* weapon = nullptr;
  if (factory != nullptr)
    for (const ConnectKeyData& entry : factory->inGamePlayer.weaponKeyList)
      if (entry.slotKey == slot) {
        weapon = &entry.weaponData;
        break;
      }
  // An absent factory, a slot without an entry and an entry with an empty key are treated alike.
  // The side is cleared even when `on` is false.
  if (weapon == nullptr || weapon->key.empty()) {
    ClearChosenSide();
    return;
  }
  // Only the item codes are compared; the same weapon at a different level still shows the button.
  SetShown(objUpgradeBrtn.Get(), pickCode == weapon->key);
  // Only the first linked tool is passed on, so the sums cover one tool.
  if (on) SetInfo(weapon->key, weapon->level, weapon->hasTool, weapon->linkTool[0]);
}

InGameGetWeaponPop::Side InGameGetWeaponPop::ChosenSide() {
  // The values follow the field order of Side. Several neighbours share a type, so a reordered
  // field would compile and put texts in the wrong widgets; PickSide has to match as well.
  return {&clickData,          uiSelectWeapon.Get(), uiName.Get(),           uiLevel.Get(),
          uiCP.Get(),          uiAttackPoint.Get(),  uiAttackPiercing.Get(), uiAttackSpeed.Get(),
          uiHealthPoint.Get(), objToolImg.Get(),     uiToolImg.Get()};
}

InGameGetWeaponPop::Side InGameGetWeaponPop::PickSide() {
  return {&pickData,
          uiPickWeapon.Get(),
          uiPickName.Get(),
          uiPickLevel.Get(),
          uiPickCP.Get(),
          uiPickAttackPoint.Get(),
          uiPickAttackPiercing.Get(),
          uiPickAttackSpeed.Get(),
          uiPickHealthPoint.Get(),
          objPickToolImg.Get(),
          uiPickToolImg.Get()};
}

void InGameGetWeaponPop::SetInfo(std::string itemCode, int level, bool link, std::int64_t linkid) {
  Fill(ChosenSide(), itemCode, level, link, linkid);
}

void InGameGetWeaponPop::SetInfoPick(std::string itemCode, int level, bool link,
                                     std::int64_t linkid) {
  Fill(PickSide(), itemCode, level, link, linkid);
}

void InGameGetWeaponPop::Fill(const Side& side, const std::string& itemCode, int level, bool link,
                              std::int64_t linkid) {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return;
  // Direct look-ups: every code the pop-up shows has its rows.
  *side.data = rss->GetWeaponData(itemCode);
  const ItemInfo& info = rss->GetWeaponInfo(itemCode);
  SetUIImage(side.icon, *rss,
             "Weapon\\" + stage_ui::NamePart(side.data->itemCode, 0) + "_" +
                 stage_ui::NamePart(side.data->itemCode, 1) + "\\" + info.itemImage);
  // ClearChosenSide switches this icon off, so a weapon shown after an empty slot has to switch it
  // on again.
  if (side.icon != nullptr) side.icon->gameObject()->SetActive(true);
  // Both sides share levelUpdata. After Init it holds the offered weapon's values, because that
  // side is filled last.
  levelUpdata = UtilFunction::GetWeaponDataWithLevel(*rss, *side.data, level,
                                                     UtilFunction::GetWeaponTypeString(*side.data));
  SetText(side.name, info.itemTexts.empty() ? std::string() : info.itemTexts[0].itemName);
  SetText(side.level, "Lv." + std::to_string(level));
  // The CP comes from the weapon at its level alone; the tool branch below rewrites the four stat
  // texts but not this one.
  SetText(side.cp, std::to_string(UtilFunction::GetWeaponCP(levelUpdata, 1)));
  SetText(side.attack, kx::ToString(levelUpdata.attackDamage));
  SetText(side.piercing, kx::ToString(levelUpdata.defensePenetration));
  SetText(side.speed, kx::ToString(levelUpdata.fireInterval));
  SetText(side.health, kx::ToString(levelUpdata.healthPoint));

  // An empty toolCode stands for both an unlinked weapon and a linked tool that is not owned, so
  // the code below tests only this string.
  const std::string toolCode =
      link ? UtilFunction::GetToolItemCodeByID(linkid, OwnedTools::Lookup()) : std::string();
  if (link && toolCode.empty())
    kx::Debug::Log("InGameGetWeaponPop: linked tool " + std::to_string(linkid) +
                   " is not owned; shown as unlinked");
  // Switched on with or without a tool, since the mark shows either the tool's picture or the kind
  // icon. ClearChosenSide is what hides it.
  SetShown(side.toolMark, true);
  if (!toolCode.empty()) {
    SetUIImage(side.toolImage, *rss, "ToolItem\\" + rss->GetToolInfo(toolCode).itemImage);
    const ToolData& tool = rss->GetToolData(toolCode);
    // Replaces the plain text written above with the sum. The bonus is added to the value at the
    // weapon's level, not to the table's base value.
    MakeSumText(side.attack, levelUpdata.attackDamage, tool.attackDamage);
    MakeSumText(side.piercing, levelUpdata.defensePenetration, tool.defensePenetration);
    MakeSumText(side.speed, levelUpdata.fireInterval, tool.fireInterval);
    MakeSumText(side.health, levelUpdata.healthPoint, tool.healthPoint);
  } else if (const std::string* kind = ToolKindImage(side.data->eToolType)) {
    // The kind icons are already sprite paths, so they are assigned without a table look-up.
    if (side.toolImage != nullptr) side.toolImage->sprite = *kind;
  }
}

void InGameGetWeaponPop::ClearChosenSide() {
  // Empties the widgets only; clickData keeps the last weapon's row.
  if (kx::Image* icon = uiSelectWeapon.Get()) {
    icon->sprite.clear();
    icon->gameObject()->SetActive(false);
  }
  for (kx::Text* text : {uiName.Get(), uiLevel.Get(), uiCP.Get(), uiAttackPoint.Get(),
                         uiAttackPiercing.Get(), uiAttackSpeed.Get(), uiHealthPoint.Get()})
    SetText(text, "");
  SetShown(objToolImg.Get(), false);
  SetShown(objUpgradeBrtn.Get(), false);
}

const std::string* InGameGetWeaponPop::ToolKindImage(EToolType kind) const {
  // The pointers lead to this component's own strings, so they are valid only while it exists.
  switch (kind) {
    case EToolType::Knife:
      return &imgKnife;
    case EToolType::Fuel:
      return &imgFuel;
    case EToolType::Bomb:
      return &imgBomb;
    case EToolType::Rocket:
      return &imgRocket;
    case EToolType::Bullet:
      return &imgBullet;
    case EToolType::Energy:
      return &imgEnergy;
    default:
      return nullptr;
  }
}

void InGameGetWeaponPop::MakeSumText(kx::Text* text, float value, float addValue) {
  std::string out = kx::ToString(value + addValue);
  // Compared with exact zero: a base of 12 with no bonus reads "12", without brackets.
  if (addValue != 0.0f) out += "(+" + kx::ToString(addValue) + ")";
  SetText(text, std::move(out));
}

void InGameGetWeaponPop::IsToggleImageChange() {
  const ToggleSelecterGroup* group = selecterGroup.Get();
  if (group == nullptr) return;
  // The preview body is asked at the time of the call, so this must run again after AssembleMecha
  // builds a different machine.
  for (const kx::Ref<ToggleSelecter>& selecter : group->toggleSelecters) {
    if (!selecter) continue;
    const bool exists = IsCorrectSlot(selecter->slotKey);
    SetShown(selecter->objBackground.Get(), !exists);
    SetShown(selecter->objEnableMark.Get(), exists);
    if (kx::Toggle* toggle = selecter->toggle.Get()) {
      // The check graphic goes with the toggle, so a slot the body lacks shows no tick even if its
      // toggle was on.
      if (kx::Graphic* check = toggle->graphic.Get()) check->SetEnabled(exists);
      toggle->SetEnabled(exists);
    }
  }
}
