/*
 * Runs the lobby screen: it registers the pages, switches between them, and keeps tabs, red dots,
 * money texts, sounds and the machine preview up to date. Awake claims the shared instance, fills
 * dicPageList and then initialises pages and pop-ups, which are found through both. Start waits
 * for the core before opening the main page and loads the sound packs alongside. After that
 * OpenPage is the centre: it leaves the old page, enters the new one, and sets the shared
 * furniture by key.
 */
#include "lobby/lobby_ui.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/text/format.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "foundation/sound/sound_links.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/can_fill_timer.h"
#include "lobby/chapter_page.h"
#include "lobby/info_pop.h"
#include "lobby/lobby_links.h"
#include "lobby/lobby_screen_links.h"
#include "lobby/player_total_cp.h"
#include "lobby/stage_select_pop.h"
#include "lobby/warning_pop.h"
#include "state/back_end_manager.h"
#include "state/google_ads_manager.h"
#include "state/in_app_manager.h"
#include "state/state_manager.h"

KX_COMPONENT(LobbyUI, infoPop, statusPop, makingPop, warningPop, starRewardPop, profilePage,
             objLobby_BackImg, objLeftSideBar, objBackground, objTutoralPanel, objWeaponTap,
             objBodyTap, objWheelTap, objShopTap, objToolTap, objGeneralTap, objAdventureTap,
             objPostTap, objEventTap, objWarhornPop, objNoneWeaponTap, objNoneBodyTap,
             objNoneWheelTap, objNoneShopTap, objNoneToolTap, objNoneGeneralTap,
             objNoneAdventureTap, objNonePostTap, objNoneEventTap, canFillTimer, stageSelectPop,
             bodyPath, wheelPath, weaponPath, ui_Upgrade, ui_Making, img288, imgIMT, imgSVH, imgKMD,
             imgPistol, imgMachinGun, imgSniper, imgMissile, imgGuidedMissile, imgHighAngleCannon,
             imgMelee, imgFlameThrower, imgLaser, imgTire, imgRail, imgLeg, uiGold, uiCash, uiCan,
             uiCanTimer, uiToken, CardMechName, CardTotalCP, objMoneyView, eStageLevel,
             objWeaponDot, objBodyDot, objWheelDot, objGeneralDot, objToolDot, objQuestDot,
             objNumPlus, objNumMinus, lobbyBGM, exPackList, lobbyAudio, levelGage_ExKey);

kx::Ref<LobbyUI> LobbyUI::instance;

namespace {

// Effect sounds look in the lobby's packs through these links (they may not include this layer).
class LobbySoundLinks final : public SoundLinks {
 public:
  // The lobby is held as a Ref and looked up at each call, so links still installed after the
  // lobby has gone answer null.
  explicit LobbySoundLinks(LobbyUI* lobby) : lobby_(lobby) {}
  const SoundExPack* LobbyPack(const std::string& name) override {
    const LobbyUI* lobby = lobby_.Get();
    if (lobby == nullptr) return nullptr;
    const auto it = lobby->dicExPack.find(name);
    return it == lobby->dicExPack.end() ? nullptr : &it->second;
  }

 private:
  kx::Ref<LobbyUI> lobby_;
};

void SetShown(kx::GameObject* obj, bool shown) {
  if (obj != nullptr) obj->SetActive(shown);
}

void SetText(kx::Text* text, const std::string& value) {
  if (text != nullptr) text->text = value;
}

/// The brand's stones of the player, or null for a code whose second "_" part is no brand.
const std::int64_t* BrandStones(const UserData& user, const std::string& itemCode) {
  const std::size_t first = itemCode.find('_');
  if (first == std::string::npos) return nullptr;
  const std::size_t second = itemCode.find('_', first + 1);
  // The brand is the text between the first two underscores, or everything after the first when
  // there is no second: a code starting "WP_KMD_" gives "KMD".
  const std::string brand = itemCode.substr(
      first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  if (brand == "KMD") return &user.brandValue_KMD;
  if (brand == "IMT") return &user.brandValue_IMT;
  if (brand == "288") return &user.brandValue_288;
  if (brand == "SVH") return &user.brandValue_SVH;
  return nullptr;
}

/// The equipped weapon (key, level) is ready for its next level: nuts, account level, not at its
/// last level, parts and stones strictly above the next row's. A missing row lights nothing.
bool WeaponUpgradable(const UserData& user, const ResourceManager& rss, const EquipData& weapon) {
  // The costs are those of the level to be reached, so a weapon at level 7 is measured against row
  // 8.
  const LevelWpExp* next = rss.GetWeaponExpPreset(weapon.level + 1);
  if (next == nullptr) return false;
  int grade = 0;
  try {
    // This look-up throws for an unknown key, unlike the preset look-up above, which answers null.
    grade = rss.GetWeaponInfo(weapon.key).itemGrade;
  } catch (const KeyNotFound&) {
    return false;
  }
  const std::int64_t* stones = BrandStones(user, weapon.key);
  if (stones == nullptr) return false;
  if (user.gold < next->nutValue || weapon.level >= user.level) return false;
  // Each grade gives five levels above the start level: with grade 3 and start level 10, level 25
  // is the last, because 15 == 25 - 10.
  if (grade * 5 == weapon.level - rss.GetStartLevel(weapon.key)) return false;
  bool parts = false;
  // One entry of the weapon's own code must hold enough parts by itself; entries are not added up.
  for (const InvenItem& p : user.invenWeaponPartItems)
    if (p.itemcode == weapon.key && p.parts > next->weaponParts) parts = true;
  return parts && *stones > next->brandValue;
}

/// The body or wheel rule: the equipped part below the account level, nuts, the item's parts and
/// the brand's stones at least the next row's (no stone test for a code of no brand).
bool PartUpgradable(const UserData& user, const LevelExp* next, const EquipData& equipped,
                    const InvenItem& item) {
  if (next == nullptr) return false;
  if (equipped.level >= user.level || user.gold < next->nutValue || item.parts < next->parts)
    return false;
  const std::int64_t* stones = BrandStones(user, item.itemcode);
  return stones == nullptr || *stones >= next->brandValue;
}

// Body and wheel share this walk and differ only in the preset table, which the caller passes as
// `next`.
template <class Next>
bool PartDot(const UserData& user, const std::vector<InvenItem>& items, const EquipData& equipped,
             Next next) {
  for (const InvenItem& item : items) {
    // An item not yet seen lights the dot at once, whether or not it is equipped.
    if (!item.isNewCheck) return true;
    // The costs are looked up only for the item that is equipped; its parts count comes from the
    // inventory entry, its level from the equipped data.
    if (item.itemcode == equipped.key &&
        PartUpgradable(user, next(equipped.level + 1), equipped, item))
      return true;
  }
  return false;
}

bool WeaponDot(const UserData& user, const ResourceManager& rss) {
  for (const InvenItem& item : user.invenWeaponItems) {
    if (!item.isNewCheck) return true;
    bool lit = false;
    for (const ConnectKeyData& slot : user.assembleData.weaponKeyList)
      if (slot.weaponData.id == item.id) lit = WeaponUpgradable(user, rss, slot.weaponData);
    if (lit) return true;
  }
  // Weapon parts light the dot only by being unseen; their amounts matter in WeaponUpgradable.
  for (const InvenItem& part : user.invenWeaponPartItems)
    if (!part.isNewCheck) return true;
  return false;
}

bool GeneralDot(const UserData& user, const ResourceManager& rss) {
  bool lit = false;
  for (const InvenItem& item : user.invenGeneralItems) {
    if (!item.isNewCheck) return true;
    for (const EquipData* g : {&user.assembleData.generalDataL, &user.assembleData.generalDataR}) {
      // A side with id 0 is skipped, so the level look-up is not made for it.
      if (g->id == 0 || g->key != item.itemcode) continue;
      try {
        const LevelGeneral& next = rss.GetLevelGeneral(g->key, g->level + 1);
        if (user.gold >= next.nutValue && item.parts >= next.generalParts) lit = true;
      } catch (const KeyNotFound&) {
        // No next level: nothing to invite to.
      }
    }
  }
  return lit;
}

bool AnyUnseen(const std::vector<InvenItem>& items) {
  for (const InvenItem& item : items)
    if (!item.isNewCheck) return true;
  return false;
}

}  // namespace

KX_UI_METHOD_ARG(LobbyUI, OpenPage, std::string);
KX_UI_METHOD_ARG(LobbyUI, ClosePage, std::string);
KX_UI_METHOD_ARG(LobbyUI, ShopQuickPage, int);
KX_UI_METHOD_ARG(LobbyUI, OpenWarningPop, int);
KX_UI_METHOD_ARG(LobbyUI, SoundEFXPlay, std::string);
KX_UI_METHOD(LobbyUI, CloseWarhornPop);
KX_UI_METHOD(LobbyUI, ClickTest);
KX_UI_METHOD_ARG(LobbyUI, GameStart_SelectStage, std::string);
KX_UI_METHOD(LobbyUI, GameStart_Adventure);

// --- set-up ------------------------------------------------------------------------------------

void LobbyUI::Awake() {
  // Only the first live lobby becomes the shared instance and installs its links. This comes
  // before the page set-up below, which reaches pages through LobbyUI::instance.
  if (instance.Get() == nullptr) {
    instance = this;
    SoundLinks::Install(std::make_unique<LobbySoundLinks>(this));
    ScreenLinks::Install(LobbyLinks::Current().MakeScreenLinks());
  }
  isGameStart = false;
  lobbyPages.clear();
  // Inactive pages are included, since a page may be hidden in the scene. lobbyPages keeps each
  // one found, dicPageList the first of each key.
  for (LobbyPage* page : gameObject()->GetComponentsInChildren<LobbyPage>(true)) {
    lobbyPages.emplace_back(page);
    if (!dicPageList.emplace(page->key, page).second)
      kx::Debug::LogError("Lobby page key \"" + page->key + "\" is used twice; the first kept");
  }
  kx::Time::SetTimeScale(1.0f);
  lobbyAudio = GetComponent<kx::AudioSource>();
  // CloseAll walks dicPageList, so it has to follow the registration above.
  CloseAll();
  SetShown(objLobby_BackImg.Get(), true);

  StateManager* state = Core::STATE();
  if (state != nullptr && state->serverSync().IsLoggedIn()) {
    const InAppManager* iap = Core::IAP();
    UserData& user = state->user;
    // Without the warhorn subscription the can maximum is level + 9, and this step only lowers it:
    // at level 5 a stored maximum of 20 becomes 14, while one of 12 stays. A missing InAppManager
    // counts as no subscription.
    if ((iap == nullptr || !iap->warhornSubscribe) && user.level + 9 < user.maxCan) {
      user.maxCan = user.level + 9;
      // The timer is synchronised after the new maximum is in place, and the player's assets are
      // sent last.
      if (CanFillTimer* timer = canFillTimer.Get()) timer->SyncCanTimer();
      state->serverSync().UpdateUserAsset(user);
    }
  }

  // These links may look pages up in dicPageList and pop-ups in this object's fields, so they can
  // run only once both are filled.
  LobbyLinks& links = LobbyLinks::Current();
  links.InitQuestPage();
  if (auto it = dicPageList.find("ChapterPage"); it != dicPageList.end())
    if (auto* chapter = dynamic_cast<ChapterPage*>(it->second.Get())) chapter->Init();
  links.InitCollectionsPage();
  links.InitEventPage();
  if (StageSelectPop* pop = stageSelectPop.Get()) pop->Init();
  if (InfoPop* pop = infoPop.Get()) pop->Init();
  links.InitStatusPop();
  links.InitMakingPop();
  if (WarningPop* pop = warningPop.Get()) pop->Init();
  links.InitStarRewardPop();
  links.InitProfilePage();

  // Everything starts locked, with the tab hidden and its cover shown. The adventure tab is not in
  // this list because UnlockAdventureTab changes it in place instead of showing it.
  for (kx::GameObject* tab :
       {objWeaponTap.Get(), objBodyTap.Get(), objWheelTap.Get(), objShopTap.Get(), objToolTap.Get(),
        objGeneralTap.Get(), objPostTap.Get(), objEventTap.Get()})
    SetShown(tab, false);
  for (kx::GameObject* cover :
       {objNoneWeaponTap.Get(), objNoneBodyTap.Get(), objNoneWheelTap.Get(), objNoneShopTap.Get(),
        objNoneToolTap.Get(), objNoneGeneralTap.Get(), objNoneAdventureTap.Get(),
        objNonePostTap.Get(), objNoneEventTap.Get()})
    SetShown(cover, true);
  // Must come after the locking above, which would otherwise hide the tabs the player has already
  // earned.
  TapOnCheck();
}

void LobbyUI::Start() {
  // The two routines run independently: sound loading does not wait for the core to be ready.
  StartRoutine(WaitCoreReady());
  StartRoutine(LoadSoundEx());
}

kx::Routine LobbyUI::WaitCoreReady() {
  // The instance is read anew at each check, so the wait also covers a core that does not exist
  // yet.
  co_await kx::WaitUntil{[] {
    const Core* core = Core::instance.Get();
    return core != nullptr && core->isCoreReady;
  }};
  if (auto* scaler = GetComponent<kx::CanvasScaler>(); scaler != nullptr && Core::instance)
    scaler->matchWidthOrHeight = Core::instance->uiScreenRatio;
  // OpenPage refreshes the money texts too, but returns early when no "MainLobby" page is
  // registered; the calls below fill them in either case.
  OpenPage("MainLobby");
  UpdateNut();
  UpdateStar();
  UpdateToken();
  if (GoogleAdsManager* ads = Core::ADS()) ads->AdsRequestCheck();
}

kx::Routine LobbyUI::LoadSoundEx() {
  const ResourceManager* rss = Core::RSS();
  SoundManager* sound = Core::SOUND();
  // Music starts only with both managers present and a clip named; the effect packs below are
  // loaded regardless.
  if (rss != nullptr && sound != nullptr && !lobbyBGM.audioClip.empty())
    sound->PlayBGM(
        rss->LoadAudioClip(SoundManager::kMusicPath, lobbyBGM.audioClip),
        rss->LoadAudioMixer(SoundManager::kMixerPath, SoundManager::kInGameMixer, lobbyBGM.mixer),
        false);
  SoundManager::LoadPackAssets(rss, exPackList);
  co_await kx::NextFrame{};
  // Packs are registered one frame after their assets were requested, so a sound asked for by key
  // before then does not find them.
  SoundManager::RegisterPacks(exPackList, dicExPack);
  co_await kx::NextFrame{};
}

// --- pages ---------------------------------------------------------------------------------------

void LobbyUI::OpenPage(std::string key) {
  const auto it = dicPageList.find(key);
  if (it == dicPageList.end() || it->second.Get() == nullptr) return;
  LobbyPage* next = it->second.Get();
  LobbyPage* current = currentPage.Get();
  // Reopening the current page is ignored, so its OpenPage does not run again and its furniture is
  // not reset.
  if (next == current) return;
  // A busy page refuses to be left. Nothing has been changed up to this point, so the refused
  // switch leaves no trace.
  if (current != nullptr && current->isProceeding) return;

  if (current != nullptr) {
    // Work tied to leaving a page is done before its object is deactivated.
    if (current->key == "ToolsPage") LobbyLinks::Current().LeaveToolsPage();
    if (current->key == "PostPage") {
      const StateManager* state = Core::STATE();
      if (BackEndManager* bm = Core::BM();
          bm != nullptr && state != nullptr && state->serverSync().IsLoggedIn())
        bm->GetPostListV2();
    }
    current->gameObject()->SetActive(false);
    SetShown(current->checkMaker.Get(), false);
  }
  // Set before the page is activated, so code run by the activation or by OpenPage already sees
  // the new page as current.
  currentPage = next;
  next->gameObject()->SetActive(true);
  // The page is active by now, so its own routine can rely on a live object.
  next->OpenPage();
  SetShown(next->checkMaker.Get(), true);

  // The page furniture by the new page's key.
  if (key == "MainLobby") {
    SetShown(objBackground.Get(), true);
    SetShown(objMoneyView.Get(), true);
    if (StateManager* state = Core::STATE()) state->AdsVideoIsComplete = false;
    // The dots, money texts and cycle checks run on each entry into the main page, so changes made
    // on other pages show up on return.
    RedDotCheck();
    UpdateNut();
    UpdateStar();
    UpdateToken();
    GameDateSync();
    AttendanceCycleSync();
    PackageCycleSync();
    QuestCycleSync();
    SetShown(objLobby_BackImg.Get(), true);
    SetShown(objLeftSideBar.Get(), true);
  } else if (key == "AdventurePage" || key == "ChapterPage" || key == "DefencePage" ||
             key == "ShopPage") {
    SetShown(objBackground.Get(), false);
    SetShown(objMoneyView.Get(), true);
    SetShown(objLobby_BackImg.Get(), false);
    SetShown(objLeftSideBar.Get(), false);
    // The defence and shop pages leave selectModeType alone, so a visit to the shop keeps the mode
    // chosen last.
    if (key == "AdventurePage") selectModeType = true;
    if (key == "ChapterPage") selectModeType = false;
  } else if (key == "CollectionsPage") {
    SetShown(objBackground.Get(), false);
    SetShown(objMoneyView.Get(), false);
    SetShown(objLobby_BackImg.Get(), false);
    SetShown(objLeftSideBar.Get(), false);
  } else if (key == "OptionPage" || key == "QuestPage" || key == "PostPage" || key == "EventPage") {
    // The left side bar is left as it was: opened from the main page it stays visible, opened from
    // the shop it stays hidden.
    SetShown(objBackground.Get(), true);
    SetShown(objMoneyView.Get(), true);
    SetShown(objLobby_BackImg.Get(), true);
  } else {
    // Every key not named above lands here, "ToolsPage" among them: the side bar stays for moving
    // between pages, the rest is hidden.
    SetShown(objBackground.Get(), false);
    SetShown(objMoneyView.Get(), false);
    SetShown(objLobby_BackImg.Get(), false);
    SetShown(objLeftSideBar.Get(), true);
  }
}

void LobbyUI::ClosePage(std::string key) {
  const auto it = dicPageList.find(key);
  if (it == dicPageList.end() || it->second.Get() == nullptr) return;
  // Only the object is hidden; currentPage and the page's tab mark are not changed.
  it->second->gameObject()->SetActive(false);
}

void LobbyUI::CloseAll() {
  for (auto& [key, page] : dicPageList)
    if (page.Get() != nullptr) page->gameObject()->SetActive(false);
}

std::string LobbyUI::CurrentPageName() const {
  const LobbyPage* page = currentPage.Get();
  // This is the scene object's name, which need not equal the page's key.
  return page != nullptr ? page->gameObject()->name() : std::string();
}

// --- tabs and red dots ---------------------------------------------------------------------------

void LobbyUI::TapOnCheck() {
  const StateManager* state = Core::STATE();
  if (state == nullptr) return;
  // Each tutorial flag opens its own tabs independently of the others, and nothing here locks a
  // tab again. The third flag opens four tabs at once.
  const FirstExample& f = state->user.firstExample;
  if (f.lobby_Tuto2) UnlockTab(objWeaponTap, objNoneWeaponTap);
  if (f.lobby_Tuto3) {
    UnlockTab(objBodyTap, objNoneBodyTap);
    UnlockTab(objWheelTap, objNoneWheelTap);
    UnlockTab(objPostTap, objNonePostTap);
    UnlockTab(objEventTap, objNoneEventTap);
  }
  if (f.lobby_Tuto4) UnlockTab(objShopTap, objNoneShopTap);
  if (f.lobby_Tuto5) UnlockTab(objToolTap, objNoneToolTap);
  if (f.lobby_Tuto7) UnlockAdventureTab();
  if (f.lobby_Tuto8) UnlockTab(objGeneralTap, objNoneGeneralTap);
}

void LobbyUI::UnlockTab(const kx::Ref<kx::GameObject>& tab, const kx::Ref<kx::GameObject>& cover) {
  SetShown(tab.Get(), true);
  SetShown(cover.Get(), false);
}

void LobbyUI::UnlockAdventureTab() {
  // This tab stays visible while locked, so unlocking means clearing the image's material and
  // letting the button take clicks.
  if (kx::GameObject* tab = objAdventureTap.Get()) {
    if (auto* image = tab->GetComponent<kx::Image>()) image->material.clear();
    if (auto* button = tab->GetComponent<kx::Button>()) button->interactable = true;
  }
  SetShown(objNoneAdventureTap.Get(), false);
}

void LobbyUI::RedDotCheck() {
  const StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  // Both the player's data and the tables are needed; without either the dots stay as they are.
  if (state == nullptr || rss == nullptr) return;
  const UserData& user = state->user;
  const MechaData& m = user.assembleData;
  // Dots are only ever switched on here. A check that finds nothing leaves its dot untouched, so
  // clearing it is up to other code.
  if (WeaponDot(user, *rss)) SetShown(objWeaponDot.Get(), true);
  if (PartDot(user, user.invenBodyItems, m.bodyData,
              [rss](int level) { return rss->GetBodyExpPreset(level); }))
    SetShown(objBodyDot.Get(), true);
  if (PartDot(user, user.invenWheelItems, m.wheelData,
              [rss](int level) { return rss->GetWheelExpPreset(level); }))
    SetShown(objWheelDot.Get(), true);
  if (AnyUnseen(user.invenToolItems)) SetShown(objToolDot.Get(), true);
  if (GeneralDot(user, *rss)) SetShown(objGeneralDot.Get(), true);
  LobbyLinks& links = LobbyLinks::Current();
  if (links.QuestClearDotCheck()) SetShown(objQuestDot.Get(), true);
  // The event page owns its dot, so it is shown through the links and not through a field of this
  // class.
  if (links.AttendanceDotCheck()) links.ShowAttendanceDot();
}

// --- money ---------------------------------------------------------------------------------------

void LobbyUI::UpdateNut() {
  // The pattern groups digits by three, so 1234567 reads "1,234,567".
  if (const StateManager* state = Core::STATE())
    SetText(uiGold.Get(), kx::Format("{0:#,###}", state->user.gold));
}

void LobbyUI::UpdateStar() {
  if (const StateManager* state = Core::STATE())
    SetText(uiCash.Get(), kx::Format("{0:#,###}", state->user.cash));
}

void LobbyUI::UpdateToken() {
  // Shown as stock over maximum, for example "3/5".
  if (const StateManager* state = Core::STATE())
    SetText(uiToken.Get(), std::to_string(state->user.challengerToken) + "/" +
                               std::to_string(state->user.maxChallengerToken));
}

// --- the machine preview -------------------------------------------------------------------------

kx::Routine LobbyUI::AssembleMecha(kx::GameObject* parent) {
  const StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  // Leaves before the old preview is removed, so a failed call keeps what is on display.
  if (parent == nullptr || state == nullptr || rss == nullptr) co_return;
  // Collected first: a destroy outside the frame's callbacks takes the child out at once.
  std::vector<kx::GameObject*> old;
  for (std::size_t i = 0; i < parent->transform()->childCount(); ++i)
    old.push_back(parent->transform()->GetChild(i)->gameObject());
  for (kx::GameObject* child : old) kx::Object::Destroy(child);
  const std::string& key = state->user.assembleData.bodyData.key;
  kx::GameObject* body = kx::Object::Instantiate(bodyPath + key, parent->transform());
  // Stored even when null, so objMechaBody does not keep pointing at the preview destroyed above.
  objMechaBody = body;
  if (body == nullptr) {
    kx::Debug::Log("AssembleMecha: no preview body \"" + bodyPath + key + "\"");
  } else {
    // The answer is not used: when nothing mounts, the body simply stands alone.
    LobbyLinks::Current().MountPreview(*body);
  }
  // The name and combat power are filled even when no body model was built; a missing row or text
  // gives an empty name.
  const ItemInfo* info = rss->GetBodyInfo(key);
  SetText(CardMechName.Get(),
          info != nullptr && !info->itemTexts.empty() ? info->itemTexts.front().itemName : "");
  const std::string cp = std::to_string(lobby::PlayerTotalCP());
  SetText(CardTotalCP.Get(), cp);
  // All the work above happens in the routine's first step; this only makes it finish a frame
  // later.
  co_await kx::NextFrame{};
}

// --- sounds --------------------------------------------------------------------------------------

void LobbyUI::SoundEFXPlay(std::string key) {
  const auto it = dicExPack.find(key);
  SoundManager* sound = Core::SOUND();
  // An unknown key, a missing manager or a missing audio source makes the call silent instead of
  // failing.
  if (it == dicExPack.end() || sound == nullptr || lobbyAudio.Get() == nullptr) return;
  sound->PlayEffectSound(lobbyAudio.Get(), it->second.exMixer, it->second.exClip, 1.0f);
}

kx::AudioClipPtr LobbyUI::GetClip(std::string key) const {
  const auto it = dicExPack.find(key);
  // An unknown key gives a null clip, so callers must be ready for one.
  return it == dicExPack.end() ? nullptr : it->second.exClip;
}

kx::AudioMixerGroup LobbyUI::GetMixer(std::string key) const {
  const auto it = dicExPack.find(key);
  // An unknown key gives a default-constructed mixer group, the counterpart of GetClip's null.
  return it == dicExPack.end() ? kx::AudioMixerGroup{} : it->second.exMixer;
}

// --- shortcuts and pop-ups -----------------------------------------------------------------------

void LobbyUI::ShopQuickPage(int num) {
  // With the shop already open the request is dropped before the link number is touched.
  if (const LobbyPage* page = currentPage.Get(); page != nullptr && page->key == "ShopPage") return;
  LobbyLinks& links = LobbyLinks::Current();
  if (num == 2 || num == 3) {
    const StateManager* state = Core::STATE();
    // Tabs 2 and 3 need the sixth tutorial flag. Without it the shop is not opened at all, while
    // tab 1 has no such condition.
    if (state == nullptr || !state->user.firstExample.lobby_Tuto6) return;
    links.SetShopLinkNum(num);
  } else if (num == 1) {
    links.SetShopLinkNum(1);
  }
  // The link number is set first, so it is in place when the shop page's own OpenPage runs. Any
  // number other than 1 to 3 opens the shop with its link unchanged.
  OpenPage("ShopPage");
}

void LobbyUI::OpenWarningPop(int num) {
  // The position in this array is the number passed in, so 0 means the weapon tab and 8 the
  // adventure tab. Reordering the entries changes which warning each number opens.
  static constexpr std::array<EWarningType, 9> kTabs = {
      EWarningType::WeaponTap, EWarningType::BodyTap,    EWarningType::WheelTap,
      EWarningType::ToolTap,   EWarningType::GeneralTap, EWarningType::ShopTap,
      EWarningType::PostTap,   EWarningType::EventTap,   EWarningType::AdventureTap};
  // Must precede the cast below, which would turn a negative number into a huge index.
  if (num < 0 || num >= static_cast<int>(kTabs.size())) return;
  if (WarningPop* pop = warningPop.Get()) pop->OpenWarningPop(kTabs[static_cast<std::size_t>(num)]);
}

void LobbyUI::OpenWarhornPop() {
  SetShown(objWarhornPop.Get(), true);
}

void LobbyUI::CloseWarhornPop() {
  // The cash text is refreshed before the pop-up disappears, so a balance changed while it was
  // open is shown.
  UpdateStar();
  SetShown(objWarhornPop.Get(), false);
}

void LobbyUI::ClickTest() {
  kx::Debug::LogError("Click");
}
