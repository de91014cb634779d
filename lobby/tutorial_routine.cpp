#include "lobby/tutorial_routine.h"

#include "engine/core/component_registry.h"
#include "engine/ui/persistent_call.h"
#include "lobby/lobby_ui.h"

KX_COMPONENT(TutorialRoutine, contentsLayout, contentsLayout2, contentsLayout3, contentsLayout4,
             contentsLayout5, objPanel_1, objPanel_2, objPanel_3, objPanel_4, objPanel_5,
             objWP_ScrollViewFrame, objBD_ScrollViewFrame, objWH_ScrollViewFrame,
             objGE_ScrollViewFrame, objChapterBtn, objStageBtn, objStartBtn, objAdventureBtn,
             objWP_PageBtn, objWP_MakingItemBtn, objWP_MakingBtn, objWP_UpgradeItemBtn,
             objWP_UpgradeBtn, objWP_EquipBtn, objWP_ToggleBtn, objWP_ToolItemBtn,
             objWP_ToolPageBtn, objTO_ItemBtn, objTO_SelectBtn, objTO_AutoBtn, objTO_CombineBtn,
             objTool_PageBtn, objBD_PageBtn, objBD_MakingItemBtn, objBD_MakingBtn, objBD_SelectBtn,
             objBD_EquipBtn, objWH_PageBtn, objWH_UpgradeItemBtn, objWH_UpgradeBtn, objShop_PageBtn,
             objShop_GachaTapBtn, objShop_ToggleBtn, objShop_GachaStarBtn, objShop_BackBtn,
             objGE_PageBtn, objGE_ItemBtn, objGE_MakingBtn, objGE_ItemBtn2, objGE_EquipBtn,
             objGE_SlotBtn, objBackBtn, objMakingCancleBtn, objStatusCancleBtn, objWP_None,
             uiScrollRects);
KX_UI_METHOD(TutorialRoutine, ChapterBtn);
KX_UI_METHOD(TutorialRoutine, StageBtn);
KX_UI_METHOD(TutorialRoutine, StartBtn);
KX_UI_METHOD(TutorialRoutine, AdventureBtn);
KX_UI_METHOD_ARG(TutorialRoutine, PageBtn, std::string);
KX_UI_METHOD(TutorialRoutine, WeaponPartItemBtn);
KX_UI_METHOD(TutorialRoutine, WeaponMakingBtn);
KX_UI_METHOD(TutorialRoutine, MakingPopCancleBtn);
KX_UI_METHOD(TutorialRoutine, WeaponItemBtn);
KX_UI_METHOD(TutorialRoutine, WeaponUpgradeBtn);
KX_UI_METHOD(TutorialRoutine, StatusPopCancleBtn);
KX_UI_METHOD(TutorialRoutine, WeaponEquipBtn);
KX_UI_METHOD(TutorialRoutine, WeaponToggleBtn);
KX_UI_METHOD(TutorialRoutine, BodyPartItemBtn);
KX_UI_METHOD(TutorialRoutine, BodyMakingBtn);
KX_UI_METHOD(TutorialRoutine, BodyItemBtn);
KX_UI_METHOD(TutorialRoutine, BodyEquipBtn);
KX_UI_METHOD(TutorialRoutine, WheelItemBtn);
KX_UI_METHOD(TutorialRoutine, WheelUpgradeBtn);
KX_UI_METHOD(TutorialRoutine, GachaTapBtn);
KX_UI_METHOD(TutorialRoutine, GachaToggleBtn);
KX_UI_METHOD(TutorialRoutine, GachaStartBtn);
KX_UI_METHOD(TutorialRoutine, ShopBackBtn);
KX_UI_METHOD(TutorialRoutine, WeaponToolItemBtn);
KX_UI_METHOD(TutorialRoutine, WeaponToolPageBtn);
KX_UI_METHOD(TutorialRoutine, ToolItemBtn);
KX_UI_METHOD(TutorialRoutine, ToolSelectBtn);
KX_UI_METHOD(TutorialRoutine, ShopPageBtn);
KX_UI_METHOD(TutorialRoutine, ToolAutoBtn);
KX_UI_METHOD(TutorialRoutine, ToolCombineBtn);
KX_UI_METHOD(TutorialRoutine, GeneralItemBtn);
KX_UI_METHOD(TutorialRoutine, GeneralMakingItemBtn);
KX_UI_METHOD(TutorialRoutine, GeneralItemBtn2);
KX_UI_METHOD(TutorialRoutine, GeneralSlotBtn);
KX_UI_METHOD(TutorialRoutine, GeneralEquipBtn);

kx::Ref<TutorialRoutine> TutorialRoutine::Current() {
  if (!LobbyUI::instance || !LobbyUI::instance->objTutoralPanel) return {};
  return LobbyUI::instance->objTutoralPanel->GetComponent<TutorialRoutine>();
}

void TutorialRoutine::Tuto_Start() {}
void TutorialRoutine::Tuto_1_1_Clear() {}
void TutorialRoutine::Tuto_1_5_Clear() {}
void TutorialRoutine::Tuto_1_10_Clear() {}
void TutorialRoutine::Tuto_1_10_Clear2() {}
void TutorialRoutine::Tuto_1_10_Clear3() {}
void TutorialRoutine::Tuto_2_5_Clear() {}
void TutorialRoutine::Tuto_General() {}
void TutorialRoutine::GachaEndRoutine() {}
void TutorialRoutine::ChapterBtn() {}
void TutorialRoutine::StageBtn() {}
void TutorialRoutine::StartBtn() {}
void TutorialRoutine::AdventureBtn() {}
void TutorialRoutine::PageBtn(std::string /*key*/) {}
void TutorialRoutine::WeaponPartItemBtn() {}
void TutorialRoutine::WeaponMakingBtn() {}
void TutorialRoutine::MakingPopCancleBtn() {}
void TutorialRoutine::WeaponItemBtn() {}
void TutorialRoutine::WeaponUpgradeBtn() {}
void TutorialRoutine::StatusCancelPop() {}
void TutorialRoutine::StatusPopCancleBtn() {}
void TutorialRoutine::WeaponEquipBtn() {}
void TutorialRoutine::WeaponToggleBtn() {}
void TutorialRoutine::BodyPartItemBtn() {}
void TutorialRoutine::BodyMakingBtn() {}
void TutorialRoutine::BodyItemBtn() {}
void TutorialRoutine::BodyEquipBtn() {}
void TutorialRoutine::WheelItemBtn() {}
void TutorialRoutine::WheelUpgradeBtn() {}
void TutorialRoutine::GachaTapBtn() {}
void TutorialRoutine::GachaToggleBtn() {}
void TutorialRoutine::GachaStartBtn() {}
void TutorialRoutine::ShopBackBtn() {}
void TutorialRoutine::WeaponToolItemBtn() {}
void TutorialRoutine::WeaponToolPageBtn() {}
void TutorialRoutine::ToolItemBtn() {}
void TutorialRoutine::ToolSelectBtn() {}
void TutorialRoutine::ShopPageBtn() {}
void TutorialRoutine::ToolAutoBtn() {}
void TutorialRoutine::ToolCombineBtn() {}
void TutorialRoutine::GeneralItemBtn() {}
void TutorialRoutine::GeneralMakingItemBtn() {}
void TutorialRoutine::GeneralItemBtn2() {}
void TutorialRoutine::GeneralSlotBtn() {}
void TutorialRoutine::GeneralEquipBtn() {}
