/*
 * Announces one drop on a reused reward card. Opening looks up the display row first, then stops a
 * visible over-time text, pauses the stage, fills the card and shows the panel. Closing resumes
 * the stage, hides the panel and restarts the over-time text if the opening stopped it.
 * overtimeCheck carries that fact from one call to the other.
 */
#include "stage_ui/get_boss_item_pop.h"

#include <string>

#include "battle/in_game_core.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "stage_ui/dialogue_ui.h"
#include "stage_ui/game_ui.h"
#include "stage_ui/name_parts.h"

KX_COMPONENT(GetBossItemPop, objGetBossPop, boxItem, overtimeCheck);
KX_UI_METHOD(GetBossItemPop, ClosePop);

namespace {

/// The display row of a body or wheel piece; nullptr when the tables have none.
const ItemInfo* PieceInfo(const std::string& kind, const std::string& code) {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return nullptr;
  if (kind == "BD") return rss->GetBodyInfo(code);
  // The body look-up hands back a pointer, while the wheel look-up returns a reference and throws
  // for an unknown code. The catch gives callers one way to see a miss. The result points at a row
  // of the tables and must not be deleted.
  try {
    return &rss->GetWheelInfo(code);
  } catch (const KeyNotFound&) {
    return nullptr;
  }
}

}  // namespace

void GetBossItemPop::OpenGetBossItemPop(InvenItem item) {
  const std::string kind = stage_ui::NamePart(item.itemcode, 0);
  const ItemInfo* info = nullptr;
  // This runs before anything is paused or hidden, so the early return leaves the stage running.
  // Other kinds keep info null, which later selects the general-piece branch.
  if (kind == "BD" || kind == "WH") {
    info = PieceInfo(kind, item.itemcode);
    if (info == nullptr) {
      kx::Debug::Log("GetBossItemPop: no display row for " + item.itemcode + ", not shown");
      return;
    }
  }
  GameUI* ui = GameUI::instance.Get();
  kx::TweenAnimation* overTime = ui != nullptr ? ui->overTimeText.Get() : nullptr;
  // Only a visible countdown is suspended; otherwise overtimeCheck stays as it was and closing
  // starts nothing new.
  if (overTime != nullptr && overTime->gameObject()->activeSelf()) {
    overTime->DOKill();
    overTime->gameObject()->SetActive(false);
    if (ui->objOverTimeFrame) ui->objOverTimeFrame->SetActive(false);
    overtimeCheck = true;
  }
  if (InGameCore* core = InGameCore::instance.Get()) core->GamePause();
  if (ui != nullptr) ui->LowPass();

  if (BoxItem* card = boxItem.Get()) {
    // The card still carries the last drop's grade, and the general-piece branch sets none, so the
    // grade is reset here.
    card->ShowGrade(0);
    const std::string count = "x" + std::to_string(item.parts);
    if (info != nullptr) {
      if (card->uiName)
        card->uiName->text = info->itemTexts.empty() ? "" : info->itemTexts[0].itemName;
      if (card->frame) card->frame->sprite = card->bossFrame;
      if (card->uiCount) card->uiCount->text = count;
      if (card->uiImage) {
        // An earlier general drop may have switched the picture off.
        card->uiImage->gameObject()->SetActive(true);
        BoxItem::SetSprite(card->uiImage.Get(),
                           BoxItem::PiecePath(kind == "BD" ? 1 : 2, info->itemImage));
      }
      card->ShowGrade(info->itemGrade);
    } else if (const std::string* general = card->GeneralFrame(item.itemcode)) {
      if (card->uiName) card->uiName->text = item.itemcode;
      if (card->frame) card->frame->sprite = *general;
      if (card->uiCount) card->uiCount->text = count;
      if (card->uiImage) card->uiImage->gameObject()->SetActive(false);
    }
  }
  if (objGetBossPop) objGetBossPop->SetActive(true);
}

void GetBossItemPop::ClosePop() {
  // Under a stage dialogue the dialogue's end resumes the stage.
  if (InGameCore* core = InGameCore::instance.Get(); core != nullptr && !DialogueUI::HoldsStage())
    core->GameResume();
  GameUI* ui = GameUI::instance.Get();
  if (ui != nullptr) ui->LowPass();
  if (objGetBossPop) objGetBossPop->SetActive(false);
  if (!overtimeCheck) return;
  if (ui != nullptr) {
    // The opening killed the tween, so it is created again before the countdown goes on.
    if (kx::TweenAnimation* overTime = ui->overTimeText.Get()) overTime->CreateTween(false);
    ui->OverTimeOn();
  }
  // Cleared even without a hub, so a later closing does not restart a countdown it never stopped.
  overtimeCheck = false;
}
