/*
 * Fits the shared grid page of PartPage to bodies: the button methods forward to the base class,
 * which works through the kKind table and calls the overrides here to create, fill and decorate
 * BodyItem cards. Card power comes from stats computed per entry, with linked tools included. The
 * selected body takes another path: LevelStats leaves its levelled row without tools in
 * levelUpdata, and ShowToolArea multiplies the tool factors onto that, so levelUpdata must already
 * belong to the same entry when ShowToolArea runs.
 */
#include "equipment/bodies_page.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/ui/persistent_call.h"
#include "equipment/body_item.h"
#include "equipment/equip_rules.h"
#include "equipment/tool_link_page.h"
#include "equipment/weapons_page_support.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/lobby_ui.h"
#include "state/state_manager.h"

using weapons_page::SetShown;

KX_COMPONENT(BodiesPage, key, canvasGroup, checkMaker, contentsLayout, objBodyItem, objBodyPartItem,
             objLimitFrame, objMaterialFrame, objActionBtn, upgradeText, uiPriceNut, uiPriceStone,
             uiPricePiece, uiLimitLevel, uiNameText, uiStoneSprite, uiButton, objPlayerPoint,
             uiTotalCP, objBodyEquipPage, objToolEquipPage, objBrandPopup, brandText, brandImage,
             objEngine, objShield, objTrans, objCollecter, uiEngine, uiShield, uiTrans, uiCollecter,
             firstPopUp);
KX_UI_METHOD(BodiesPage, UpgradeBody);
KX_UI_METHOD(BodiesPage, EquipBody);
KX_UI_METHOD_ARG(BodiesPage, OpenToolEquipPage, int);
KX_UI_METHOD(BodiesPage, CloseToolEquipPage);
KX_UI_METHOD(BodiesPage, BrandDataPop);
KX_UI_METHOD(BodiesPage, BrandDataClose);
KX_UI_METHOD(BodiesPage, StatusBtnClick);

kx::Ref<BodiesPage> BodiesPage::instance;

// The values are matched by position alone, so swapping two of the same type, such as 131 and 203,
// still compiles and silently changes the page. The member pointers let the shared code reach the
// body lists, the lobby dot and the state calls without naming them.
const PartKind BodiesPage::kKind{"BodiesPage",
                                 {"WeaponsPage", "WheelsPage"},
                                 &UserData::invenBodyItems,
                                 &MechaData::bodyData,
                                 4,
                                 ETableName::BodyItem_table,
                                 "Body\\",
                                 131.0f,
                                 203.0f,
                                 3,
                                 1.54f,
                                 &LobbyUI::objBodyDot,
                                 &StateManager::UpdateUserBodyEquipData,
                                 &StateManager::AddBodyUpCount,
                                 "expop_bodyA",
                                 &FirstExample::bd_FirstPiece,
                                 true,
                                 true};

namespace {

// Gives null for a null card as well as for a card of another type, so the hooks below need just
// one test before they touch body-only fields.
BodyItem* AsBody(ItemBase* card) {
  return dynamic_cast<BodyItem*>(card);
}

/// The stat row of the code at that level, scaled by the linked tools when it has any.
bool BodyStats(const InvenItem& entry, BodyData* out) {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return false;
  try {
    *out = UtilFunction::GetBodyDataWithLevel(*rss, rss->GetBodyData(entry.itemcode), entry.level,
                                              UtilFunction::GetBodyBrandString(entry.itemcode));
    // Tool factors apply to the row already raised to the entry's level, so this step comes
    // second. If it throws, *out may hold the levelled row without tools, and callers must not use
    // it after a false result.
    if (entry.isLinkTool)
      *out = UtilFunction::GetBodyDataWithTool(*rss, *out, entry.linkTools,
                                               weapons_page::ToolCodeOfPlayer());
  } catch (const KeyNotFound& e) {
    kx::Debug::Log(std::string("BodiesPage: ") + e.what());
    return false;
  }
  return true;
}

}  // namespace

void BodiesPage::Awake() {
  // Set ahead of the base Awake, so code reached from there can already find the page. A second
  // page that wakes while the first is alive leaves the reference alone.
  if (!instance) instance = this;
  PartPage::Awake();
}

ETutoResult BodiesPage::BodyBtnClick(std::int64_t id) {
  return ItemBtnClick(id);
}

ETutoResult BodiesPage::UpgradeBody() {
  return UpgradeItem();
}

kx::Routine BodiesPage::UpgradeBodyReaction() {
  return UpgradeItemReaction();
}

ETutoResult BodiesPage::EquipBody() {
  return EquipItem();
}

void BodiesPage::OpenToolEquipPage(int num) {
  if (isProceeding || !hasSelection_) return;
  ItemBase* card = GetSelectItem();
  // All checks come before the sub-page is shown, so a lost card or a slot outside 0 to 3 leaves
  // the screen as it was.
  if (card == nullptr || num < 0 || num > 3) return;
  kx::GameObject* sub = objToolEquipPage.Get();
  SetShown(sub, true);
  if (auto* tools = sub != nullptr ? sub->GetComponent<BodyToolPage>() : nullptr)
    tools->InitPage(card, card->item.id, num);
}

void BodiesPage::BrandDataUpdate(std::string brand) {
  UpdateBrand(brand);
}

void BodiesPage::OpenPanels() {
  SetShown(objBodyEquipPage.Get(), true);
  SetShown(objLimitFrame.Get(), false);
  // Clears the slots until ShowToolArea fills them, so the tools of an earlier selection are not
  // shown for the next one.
  EmptyToolSlots();
}

void BodiesPage::SelectBrand(ItemBase* card) {
  BrandDataUpdate(card->brandName);
}

std::string BodiesPage::ItemName(const std::string& code) {
  const ResourceManager* rss = Core::RSS();
  const ItemInfo* info = rss != nullptr ? rss->GetBodyInfo(code) : nullptr;
  return info != nullptr ? weapons_page::ItemName(*info) : std::string();
}

// Complete bodies and part stacks use different templates, but both must carry a BodyItem, because
// CardOf looks for nothing else.
kx::GameObject* BodiesPage::CardTemplate(bool complete) {
  return complete ? objBodyItem.Get() : objBodyPartItem.Get();
}

ItemBase* BodiesPage::CardOf(kx::GameObject* object) {
  return object != nullptr ? object->GetComponent<BodyItem>() : nullptr;
}

// *cp is written only when the stats resolve; on false it keeps the caller's value.
bool BodiesPage::CardCP(const InvenItem& entry, int* cp) {
  BodyData stats;
  if (!BodyStats(entry, &stats)) return false;
  *cp = UtilFunction::GetBodyCP(stats, 1);
  return true;
}

void BodiesPage::FillCard(ItemBase* base, const InvenItem& entry, bool complete, int cp) {
  BodyItem* card = AsBody(base);
  if (card == nullptr) return;
  // Both branches write the same label, combat power for a body or the piece count for parts, so
  // cp is ignored for a part card.
  if (complete) {
    card->SetFrameImage(equip::BrandOf(entry.itemcode));
    card->SetCP(cp);
  } else {
    card->SetFrameImage("");
    card->SetParts(entry.parts);
  }
  // Ratios of the grid's cell to the card's base size: a cell one and a half times kKind.cardWidth
  // gives a width rate of 1.5.
  card->SetFrameRate(cellWidth / kKind.cardWidth, cellHeight / kKind.cardHeight);
  card->SetLevel();
}

void BodiesPage::SetCardUpIcon(ItemBase* card, bool set) {
  if (BodyItem* body = AsBody(card)) body->SetUpIcon(set);
}

void BodiesPage::SetCardNewFrame(ItemBase* card, bool set) {
  if (BodyItem* body = AsBody(card)) body->SetNewCardFrame(set);
}

void BodiesPage::SetCardStatusView(ItemBase* card, bool view, float a, float b) {
  if (BodyItem* body = AsBody(card)) body->SetStatusView(view, a, b);
}

kx::GameObject* BodiesPage::CardSetButton(ItemBase* card) {
  BodyItem* body = AsBody(card);
  return body != nullptr ? body->objBodySetBtn.Get() : nullptr;
}

kx::GameObject* BodiesPage::CardStatusButton(ItemBase* card) {
  BodyItem* body = AsBody(card);
  return body != nullptr ? body->objStatusBtn.Get() : nullptr;
}

kx::GameObject* BodiesPage::CardUpgradeParticle(ItemBase* card) {
  BodyItem* body = AsBody(card);
  return body != nullptr ? body->objUpgradeParticle.Get() : nullptr;
}

bool BodiesPage::LevelStats(const InvenItem& entry, float* first, float* second) {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return false;
  // Both lookups must succeed before the outputs are written, so on false the caller's two values
  // are unchanged.
  try {
    clickData = rss->GetBodyData(entry.itemcode);
    levelUpdata = UtilFunction::GetBodyDataWithLevel(
        *rss, clickData, entry.level, UtilFunction::GetBodyBrandString(entry.itemcode));
  } catch (const KeyNotFound& e) {
    kx::Debug::Log(std::string("BodiesPage: SetInfo: ") + e.what());
    return false;
  }
  *first = levelUpdata.healthPoint;
  *second = levelUpdata.defensivePower;
  return true;
}

void BodiesPage::EmptyToolSlots() {
  for (kx::Image* icon : {uiEngine.Get(), uiShield.Get(), uiTrans.Get(), uiCollecter.Get()})
    if (icon != nullptr) icon->gameObject()->SetActive(false);
  for (kx::GameObject* marker :
       {objEngine.Get(), objShield.Get(), objTrans.Get(), objCollecter.Get()})
    SetShown(marker, true);
}

void BodiesPage::ShowToolArea(ItemBase* card, const InvenItem& entry, bool complete) {
  const ResourceManager* rss = Core::RSS();
  // Returning here also leaves the card's hpText and defText alone; this method writes them only
  // for a complete body with linked tools.
  if (!complete || !entry.isLinkTool || rss == nullptr) {
    EmptyToolSlots();
    return;
  }
  // The order is the slot number used by entry.linkTools and by OpenToolEquipPage, so icons,
  // markers and ids must stay in step.
  const kx::Ref<kx::Image> icons[4] = {uiEngine, uiShield, uiTrans, uiCollecter};
  kx::GameObject* markers[4] = {objEngine.Get(), objShield.Get(), objTrans.Get(),
                                objCollecter.Get()};
  // The machine multiplies the factors above 0 of every linked tool; the panel shows the same.
  float health = 1.0f;
  float defence = 1.0f;
  // A product of 1 cannot tell "no tool affects this stat" from "the factors multiply to 1", so a
  // flag records whether any factor was applied.
  bool healthScaled = false;
  bool defenceScaled = false;
  const UtilFunction::ToolCodeLookup codes = weapons_page::ToolCodeOfPlayer();
  for (std::size_t k = 0; k < 4; ++k) {
    kx::Image* icon = icons[k].Get();
    const std::int64_t id = entry.linkTools[k];
    // An id of 0 marks an empty slot. Icon and marker are opposites: with only slot 2 linked,
    // uiTrans shows and objTrans hides, while the other three slots show their markers.
    const bool linked = id != 0;
    if (icon != nullptr) icon->gameObject()->SetActive(linked);
    SetShown(markers[k], !linked);
    if (!linked) continue;
    const std::string code = UtilFunction::GetToolItemCodeByID(id, codes);
    // The try sits inside the loop so that one unknown tool is logged and the remaining slots
    // still count. Both rows are fetched before either is used, so a tool missing from one table
    // contributes no factor.
    try {
      const ItemInfo& info = rss->GetToolInfo(code);
      const ToolData& row = rss->GetToolData(code);
      if (icon != nullptr) {
        const auto sprite = rss->GetUIImage("ToolItem\\" + info.itemImage);
        // A missing image clears the path, so the slot does not keep the picture of the tool it
        // showed before.
        icon->sprite = sprite ? sprite->path : std::string();
      }
      // Factors of 0 are skipped because multiplying by one would wipe out the product: 1.2, 0 and
      // 1.5 give 1.8.
      if (row.healthPoint > 0.0f) {
        health *= row.healthPoint;
        healthScaled = true;
      }
      if (row.defensivePower > 0.0f) {
        defence *= row.defensivePower;
        defenceScaled = true;
      }
    } catch (const KeyNotFound& e) {
      kx::Debug::Log(std::string("BodiesPage: linked tool: ") + e.what());
    }
  }
  BodyItem* body = AsBody(card);
  if (body == nullptr) return;
  // levelUpdata is the base without tools, so the factors are not applied twice. A 0 passes on
  // that no linked tool had a factor for the stat.
  MakeMultiplyText(body->hpText.Get(), levelUpdata.healthPoint, healthScaled ? health : 0.0f);
  MakeMultiplyText(body->defText.Get(), levelUpdata.defensivePower, defenceScaled ? defence : 0.0f);
}
