/*
 * Fills in what a general's card adds to the shared item card: its proportions, its action buttons
 * and marks, and its skill line. The setters act directly on the assigned parts and can be called
 * separately, but the action buttons depend on both SetStatusView and SetEquipAndRelease.
 */
#include "equipment/general_item.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "engine/core/component_registry.h"
#include "engine/ui/rect_transform.h"
#include "equipment/graded_card.h"

KX_COMPONENT(GeneralItem, objSelectMark, objEquipMark, objMaterialMark, item, uiItemImage, uiLevel,
             uiCP, uiBtn, brandName, isSelect, objEquipBtn, objReleaseBtn, objBlackFrame,
             objIllustBtn, objStatusBtn, skillDetailText, rectLevelFrame, objUpgradeParticle,
             objNewCardFrame);

using namespace equip::card;

namespace {

/// The skill line each general's card shows.
constexpr std::pair<std::string_view, std::string_view> kSkillTexts[] = {
    {"Amber", "일정 시간 동안 본체의 방어력이 상승합니다."},
    {"Mark", "은신 상태가 유지 되는 동안\n 적 시선을 분산키기고 이동 속도가 상승합니다."},
    {"Duke", "특정 거리 내 가장 체력이 높은\n적군 한 명에게 데미지를 줍니다."},
    {"Nino", "일정 시간 동안 공격형 포탑을\n생성하여 화력을 지원합니다."},
    {"Stella", "플레이어의 요새가 이동하는 방향으로\n돌진하며 적을 통과합니다."},
    {"Megi", "일정 범위 안에 들어온 적에게\n공중 폭격 데미지를 입힙니다."},
    {"Redeemer", "플레이어 요새를 중심으로 원형 모양의\n화염을 분출하여 적을 공격합니다."},
};

// Works on the current scale, so repeated calls compound: two calls with 0.5 leave a quarter of
// the width.
template <class C>
void MultiplyScale(const kx::Ref<C>& part, float wRate, float hRate) {
  if (!part) return;
  const kx::Vector3 s = part->transform()->localScale();
  part->transform()->SetLocalScale({s.x * wRate, s.y * hRate, 0.0f});
}

}  // namespace

void GeneralItem::SetItem(const InvenItem& info) {
  ItemBase::SetItem(info);
}

void GeneralItem::SetFrameRate(float wRate, float hRate, float size) {
  MultiplyScale(uiItemImage, wRate, hRate);
  MultiplyScale(rectLevelFrame, wRate, hRate);
  // Font and box are also changed from their current values, so the whole resize is meant to run
  // once per card. A font size of 30 with `size` 0.75 gives 22.5, cut to 22.
  if (skillDetailText) {
    // The engine's text has no best-fit range: its size is the largest size the fit may take.
    skillDetailText->fontSize =
        static_cast<int>(std::trunc(static_cast<float>(skillDetailText->fontSize) * size));
    if (auto* rect = skillDetailText->rectTransform()) {
      const kx::Vector2 current = rect->size();
      rect->SetSizeWithCurrentAnchors(kx::RectTransform::Axis::Horizontal, current.x * wRate);
      rect->SetSizeWithCurrentAnchors(kx::RectTransform::Axis::Vertical, current.y * hRate);
    }
  }
  Scale(objStatusBtn, wRate, 1.0f);
  Scale(objIllustBtn, wRate, 1.0f);
  Scale(objNewCardFrame, wRate, 1.0f);
  Scale(objEquipMark, wRate, 1.0f);
}

void GeneralItem::SetStatusView(bool view) {
  SetShown(objBlackFrame, view);
  SetShown(objIllustBtn, view);
  SetShown(objStatusBtn, view);
  // Opening the view for a complete item leaves both buttons as they were; SetEquipAndRelease
  // picks one. A card of pieces gets neither.
  if (!view || !item.isCompleteItem) {
    SetShown(objEquipBtn, false);
    SetShown(objReleaseBtn, false);
  }
}

void GeneralItem::SetEquipAndRelease(bool equip) {
  // One of the two shows at a time. Completeness is not checked here, so a call for a card of
  // pieces would bring a button back.
  SetShown(objEquipBtn, !equip);
  SetShown(objReleaseBtn, equip);
}

void GeneralItem::SetParticle(bool set) {
  SetShown(objUpgradeParticle, set);
}

void GeneralItem::SetNewCardFrame(bool set) {
  SetShown(objNewCardFrame, set);
}

void GeneralItem::SetSkillDetailText(const std::string& key, int /*level*/, float /*size*/) {
  // The key must equal a listed name exactly; for an unknown one the previous text stays.
  for (const auto& [general, text] : kSkillTexts)
    if (key == general) SetText(skillDetailText, std::string(text));
}
