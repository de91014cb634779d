/*
 * Fits wheels into the part page that PartPage runs: kKind names the lists, tables and sizes to
 * work with, and the overrides create, fill and mark WheelItem cards. Buttons for selecting,
 * upgrading and equipping pass straight to the base. For the selected wheel, LevelStats stores the
 * table row and levelled stats in clickData and levelUpdata, and ShowToolArea reads them, so
 * LevelStats must have run for the same entry first. A failed table lookup is caught here and not
 * passed on to the caller.
 */
#include "equipment/wheels_page.h"

#include <optional>
#include "engine/core/component_registry.h"
#include "engine/ui/persistent_call.h"

#include "engine/core/debug.h"
#include "equipment/equip_rules.h"
#include "equipment/tool_link_page.h"
#include "equipment/weapons_page_support.h"
#include "equipment/wheel_item.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/tables/table_enums.h"
#include "lobby/lobby_ui.h"
#include "state/state_manager.h"

using weapons_page::SetShown;

KX_COMPONENT(WheelsPage, key, canvasGroup, checkMaker, contentsLayout, objWheelItem,
             objWheelPartItem, objLimitFrame, objMaterialFrame, objActionBtn, upgradeText,
             uiPriceNut, uiPriceStone, uiPricePiece, uiLimitLevel, uiNameText, uiStoneSprite,
             uiButton, objPlayerPoint, uiTotalCP, objWheelEquipPage, objToolEquipPage, objToolImg,
             uiToolImg, objToolText, objBrandPopup, objWheelPopup, brandText, brandImage, WheelText,
             wheelImage, imgRoller, imgGear, imgHydraulic, firstPopUp);
KX_UI_METHOD(WheelsPage, UpgradeWheel);
KX_UI_METHOD(WheelsPage, EquipWheel);
KX_UI_METHOD(WheelsPage, OpenToolEquipPage);
KX_UI_METHOD(WheelsPage, CloseToolEquipPage);
KX_UI_METHOD(WheelsPage, BrandDataPop);
KX_UI_METHOD(WheelsPage, BrandDataClose);
KX_UI_METHOD(WheelsPage, WheelTypePop);
KX_UI_METHOD(WheelsPage, WheelTypeClose);
KX_UI_METHOD(WheelsPage, StatusBtnClick);

kx::Ref<WheelsPage> WheelsPage::instance;

// Holds what sets wheels apart for the shared page code. The values are matched by position, so
// their order must stay that of PartKind's fields.
const PartKind WheelsPage::kKind{"WheelsPage",
                                 {"WeaponsPage", "BodiesPage"},
                                 &UserData::invenWheelItems,
                                 &MechaData::wheelData,
                                 1,
                                 ETableName::WheelItem_table,
                                 "Wheel\\",
                                 108.0f,
                                 168.0f,
                                 4,
                                 1.55f,
                                 &LobbyUI::objWheelDot,
                                 &StateManager::UpdateUserWheelEquipData,
                                 &StateManager::AddWheelUpCount,
                                 "expop_wheelA",
                                 &FirstExample::wh_FirstPiece,
                                 false,
                                 false};

namespace {

// Yields null for a null card or one of another kind. The card methods below test for that, so a
// wrong card is skipped.
WheelItem* AsWheel(ItemBase* card) {
  return dynamic_cast<WheelItem*>(card);
}

/// The stat row of the code at that level, scaled by the linked tool when it has one.
bool WheelStats(const InvenItem& entry, WheelData* out) {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return false;
  try {
    const WheelData& row = rss->GetWheelData(entry.itemcode);
    *out = UtilFunction::GetWheelDataWithLevel(*rss, row, entry.level,
                                               UtilFunction::GetRailTypeString(row));
    // The tool is applied to the levelled stats, not to the table row, so this has to follow the
    // level step. Only the first linked tool counts.
    if (entry.isLinkTool)
      *out = UtilFunction::GetWheelDataWithTool(*rss, *out, entry.linkTools[0],
                                                weapons_page::ToolCodeOfPlayer());
  } catch (const KeyNotFound& e) {
    kx::Debug::Log(std::string("WheelsPage: ") + e.what());
    // If the tool lookup failed, the output already holds the levelled stats without the tool, so
    // callers may use it only when the result is true.
    return false;
  }
  return true;
}

/// The wheel-type area of a type: its text key and the lobby's picture.
struct WheelType {
  const char* key;
  std::string LobbyUI::*picture;
};

// The two-unit and four-unit forms of a type share one label and picture.
std::optional<WheelType> TypeOf(EWheelType type) {
  switch (type) {
    case EWheelType::Tire2:
    case EWheelType::Tire4:
      return WheelType{"Wheel_Text", &LobbyUI::imgTire};
    case EWheelType::Rail2:
    case EWheelType::Rail4:
      return WheelType{"Rail_Text", &LobbyUI::imgRail};
    case EWheelType::Leg2:
    case EWheelType::Leg4:
      return WheelType{"Leg_Text", &LobbyUI::imgLeg};
  }
  // Reached by a value outside the cases above; BrandDataUpdate then leaves label and picture as
  // they are.
  return std::nullopt;
}

}  // namespace

void WheelsPage::Awake() {
  // The first page to wake keeps the instance and a later one doesn't replace it. It is set before
  // the base wakes, so code called from there can already find it.
  if (!instance) instance = this;
  PartPage::Awake();
}

ETutoResult WheelsPage::WheelBtnClick(std::int64_t id) {
  return ItemBtnClick(id);
}

ETutoResult WheelsPage::UpgradeWheel() {
  return UpgradeItem();
}

kx::Routine WheelsPage::UpgradeWheelReaction() {
  return UpgradeItemReaction();
}

void WheelsPage::EquipWheel() {
  EquipItem();
}

void WheelsPage::OpenToolEquipPage() {
  // The tool page stays shut while an action is running or when no wheel is selected.
  if (isProceeding || !hasSelection_) return;
  ItemBase* card = GetSelectItem();
  if (card == nullptr) return;
  kx::GameObject* sub = objToolEquipPage.Get();
  // The tool page is switched on before InitPage fills it with the card and the wheel's id. A
  // missing page object is harmless, since both steps test for null.
  SetShown(sub, true);
  if (auto* tools = sub != nullptr ? sub->GetComponent<WheelToolPage>() : nullptr)
    tools->InitPage(card, card->item.id);
}

void WheelsPage::EquipToolFrameHide() {
  PlayTween(1);
}

void WheelsPage::BrandDataUpdate(std::string brand, std::string itemCode) {
  // The brand is updated before any table is read, so it changes even when the wheel's type can't
  // be found.
  UpdateBrand(brand);
  const ResourceManager* rss = Core::RSS();
  const LobbyUI* lobby = LobbyUI::instance.Get();
  if (rss == nullptr) return;
  try {
    const std::optional<WheelType> type = TypeOf(rss->GetWheelData(itemCode).eWheelType);
    if (!type) return;
    if (LocalizedText* label = WheelText.Get()) label->UpdateText(type->key);
    // Without a lobby the label still changes, but the picture stays, because its path is read
    // from the lobby object.
    if (kx::Image* image = wheelImage.Get(); image != nullptr && lobby != nullptr)
      image->sprite = lobby->*(type->picture);
  } catch (const KeyNotFound& e) {
    kx::Debug::Log(std::string("WheelsPage: BrandDataUpdate: ") + e.what());
  }
}

std::string WheelsPage::GetRailTypeString(const WheelData& data) {
  return UtilFunction::GetRailTypeString(data);
}

void WheelsPage::WheelTypePop() {
  // Opening is refused during a running action, while WheelTypeClose has no such check, so an open
  // popup can always be closed.
  if (!isProceeding) SetShown(objWheelPopup.Get(), true);
}

void WheelsPage::WheelTypeClose() {
  SetShown(objWheelPopup.Get(), false);
}

// Hides the tool picture and its text until ShowToolArea turns them on for a wheel.
void WheelsPage::OpenPanels() {
  SetShown(objToolImg.Get(), false);
  SetShown(objToolText.Get(), false);
}

// The card must not be null, as it is read without a test.
void WheelsPage::SelectBrand(ItemBase* card) {
  BrandDataUpdate(card->brandName, card->item.itemcode);
}

std::string WheelsPage::ItemName(const std::string& code) {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return {};
  try {
    // The namespace is needed: inside the class, plain ItemName would find this method instead of
    // the shared helper.
    return weapons_page::ItemName(rss->GetWheelInfo(code));
  } catch (const KeyNotFound&) {
    return {};
  }
}

kx::GameObject* WheelsPage::CardTemplate(bool complete) {
  return complete ? objWheelItem.Get() : objWheelPartItem.Get();
}

ItemBase* WheelsPage::CardOf(kx::GameObject* object) {
  return object != nullptr ? object->GetComponent<WheelItem>() : nullptr;
}

// This CP includes the linked tool, since WheelStats applies it. On failure the output is left
// unwritten.
bool WheelsPage::CardCP(const InvenItem& entry, int* cp) {
  WheelData stats;
  if (!WheelStats(entry, &stats)) return false;
  *cp = UtilFunction::GetWheelCP(stats, 1);
  return true;
}

void WheelsPage::FillCard(ItemBase* base, const InvenItem& entry, bool complete, int cp) {
  WheelItem* card = AsWheel(base);
  if (card == nullptr) return;
  // A complete wheel shows its brand frame and CP; a part stack shows its piece count in the same
  // text.
  if (complete) {
    card->SetFrameImage(equip::BrandOf(entry.itemcode));
    card->SetCP(cp);
  } else {
    card->SetFrameImage("");
    card->SetPart(entry.parts);
  }
  // The card is scaled from its design size to the grid cell: a cell 162 wide against a card width
  // of 108 gives 1.5.
  card->SetFrameRate(cellWidth / kKind.cardWidth, cellHeight / kKind.cardHeight);
  card->SetLevel();
}

void WheelsPage::SetCardUpIcon(ItemBase* card, bool set) {
  if (WheelItem* wheel = AsWheel(card)) wheel->SetUpIcon(set);
}

void WheelsPage::SetCardNewFrame(ItemBase* card, bool set) {
  if (WheelItem* wheel = AsWheel(card)) wheel->SetNewCardFrame(set);
}

// The two numbers are the moving speed and the rotation speed, in the order LevelStats returns
// them.
void WheelsPage::SetCardStatusView(ItemBase* card, bool view, float a, float b) {
  if (WheelItem* wheel = AsWheel(card)) wheel->SetStatusView(view, a, b);
}

kx::GameObject* WheelsPage::CardSetButton(ItemBase* card) {
  WheelItem* wheel = AsWheel(card);
  return wheel != nullptr ? wheel->objWheelSetBtn.Get() : nullptr;
}

kx::GameObject* WheelsPage::CardStatusButton(ItemBase* card) {
  WheelItem* wheel = AsWheel(card);
  return wheel != nullptr ? wheel->objStatusBtn.Get() : nullptr;
}

kx::GameObject* WheelsPage::CardUpgradeParticle(ItemBase* card) {
  WheelItem* wheel = AsWheel(card);
  return wheel != nullptr ? wheel->objUpgradeParticle.Get() : nullptr;
}

// Returns the levelled speeds without the linked tool, unlike WheelStats, because ShowToolArea
// adds the tool's share to the texts itself. On failure neither output is written.
bool WheelsPage::LevelStats(const InvenItem& entry, float* first, float* second) {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return false;
  try {
    clickData = rss->GetWheelData(entry.itemcode);
    levelUpdata = UtilFunction::GetWheelDataWithLevel(*rss, clickData, entry.level,
                                                      GetRailTypeString(clickData));
  } catch (const KeyNotFound& e) {
    kx::Debug::Log(std::string("WheelsPage: SetInfo: ") + e.what());
    return false;
  }
  *first = levelUpdata.movingSpeed;
  *second = levelUpdata.RotationSpeed;
  return true;
}

void WheelsPage::ShowToolArea(ItemBase* card, const InvenItem& entry, bool complete) {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return;
  // An id of 0 counts as no tool, so a wheel marked as linked but holding 0 falls through to the
  // empty slot below.
  if (complete && entry.isLinkTool && entry.linkTools[0] != 0) {
    SetShown(objToolImg.Get(), true);
    SetShown(objToolText.Get(), false);
    const std::string code =
        UtilFunction::GetToolItemCodeByID(entry.linkTools[0], weapons_page::ToolCodeOfPlayer());
    try {
      const ItemInfo& info = rss->GetToolInfo(code);
      const ToolData& row = rss->GetToolData(code);
      if (kx::Image* image = uiToolImg.Get()) {
        const auto sprite = rss->GetUIImage("ToolItem\\" + info.itemImage);
        // An image that can't be found clears the path, so the previous tool's picture doesn't
        // stay on show.
        image->sprite = sprite ? sprite->path : std::string();
      }
      if (WheelItem* wheel = AsWheel(card)) {
        // The levelled speed and the tool's factor go in separately. Passing stats already scaled
        // by WheelStats would count the tool twice.
        MakeMultiplyText(wheel->moveSpeedText.Get(), levelUpdata.movingSpeed, row.moveSpeed);
        MakeMultiplyText(wheel->RotationSpeedText.Get(), levelUpdata.RotationSpeed,
                         row.rotationSpeed);
      }
    } catch (const KeyNotFound& e) {
      // The tool area has been switched on by now, so after a failed lookup it stays visible with
      // whatever picture it had.
      kx::Debug::Log(std::string("WheelsPage: linked tool: ") + e.what());
    }
    // Leaves before the empty-slot part, which would show the text again and replace the tool's
    // picture.
    return;
  }
  SetShown(objToolImg.Get(), true);
  SetShown(objToolText.Get(), true);
  // An empty slot shows the kind of tool this wheel takes. A type outside the three leaves the
  // pointer null and the present picture in place.
  const std::string* picture = nullptr;
  if (clickData.eToolType == EToolType::Gear) picture = &imgGear;
  if (clickData.eToolType == EToolType::Roller) picture = &imgRoller;
  if (clickData.eToolType == EToolType::Hydraulic) picture = &imgHydraulic;
  if (picture != nullptr)
    if (kx::Image* image = uiToolImg.Get()) image->sprite = *picture;
}
