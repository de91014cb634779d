#pragma once
// The data service: the game's 36 data tables, the localisation texts and the story data, loaded
// one table per step at start-up and read by key for the rest of the run.
//
// A service of Core (Core::RSS()): its init runs BeginLoad() and then LoadStep(i), one step per
// frame for i = 0 .. kStepCount - 1; tools and tests may call LoadAll() on a free-standing one. A
// table with bad data (a repeated key, a short level list, a missing file) is reported with its
// file and JSON path and loading goes on; LoadErrors() lists what went wrong.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_types.h"
#include "engine/routine/routine.h"
#include "foundation/boot/kx_manager.h"
#include "foundation/tables/body_data_info.h"
#include "foundation/tables/body_info.h"
#include "foundation/tables/boss_name_info.h"
#include "foundation/tables/brand_text_data.h"
#include "foundation/tables/enemy_drop_info.h"
#include "foundation/tables/enemy_get_exp_info.h"
#include "foundation/tables/gacha_rate_info.h"
#include "foundation/tables/general_info.h"
#include "foundation/tables/item_data_info.h"
#include "foundation/tables/item_desc_info.h"
#include "foundation/tables/level_account_info.h"
#include "foundation/tables/level_body_info.h"
#include "foundation/tables/level_general_info.h"
#include "foundation/tables/level_weapon_info.h"
#include "foundation/tables/level_wheel_info.h"
#include "foundation/tables/quest_info.h"
#include "foundation/tables/shop_item_info.h"
#include "foundation/tables/stage_get_item_text.h"
#include "foundation/tables/stage_select_info.h"
#include "foundation/tables/star_reward_info.h"
#include "foundation/tables/start_level_data_info.h"
#include "foundation/tables/template_loader.h"
#include "foundation/tables/tip_text_info.h"
#include "foundation/tables/tool_data_info.h"
#include "foundation/tables/tool_info.h"
#include "foundation/tables/treasure_box_info.h"
#include "foundation/tables/weapon_data_info.h"
#include "foundation/tables/weapon_info.h"
#include "foundation/tables/wheel_data_info.h"
#include "foundation/tables/wheel_info.h"
#include "foundation/text/dialogue_data.h"
#include "foundation/text/game_language.h"
#include "foundation/text/localized_data.h"
#include "foundation/ui/sprite.h"

class ResourceManager final : public KxManager {
 public:
  /// Tables 0..35 in loading order, then the finishing step (treasureReady, story data).
  static constexpr int kTableCount = 36;
  static constexpr int kStepCount = kTableCount + 1;

  // The table assets, in loading order.
  BodyInfo bodyInfo;
  WheelInfo wheelInfo;
  WeaponInfo weaponInfo;
  BodyDataInfo bodyDataInfo;
  WheelDataInfo wheelDataInfo;
  WeaponDataInfo weaponDataInfo;
  BodyInfo enemyBodyInfo;
  WheelInfo enemyWheelInfo;
  WeaponInfo enemyWeaponInfo;
  BodyDataInfo enemyBodyDatgaInfo;
  WheelDataInfo enemyWheelDataInfo;
  WeaponDataInfo enemyWeaponDataInfo;
  ItemDescInfo itemDescInfo;
  LevelBodyInfo levelBodyInfo;
  LevelWheelInfo levelWheelInfo;
  LevelWeaponInfo levelWeaponInfo;
  LevelAccountInfo levelAccountInfo;
  LevelGeneralInfo levelGeneralInfo;
  StartLevelDataInfo startLevelDataInfo;
  StarRewardInfo starRewardInfo;
  GachaRateInfo gachaRateInfo;
  TreasureBoxInfo treasureBoxInfo;
  EnemyDropInfo enemyDropInfo;
  EnemyGetExpInfo enemyGetExpInfo;
  BrandTextData brandTextInfo;
  GeneralInfo generalInfo;
  BossNameInfo bossNameInfo;
  LocalizedData localData;
  ItemDataInfo itemDataInfo;
  ToolInfo toolInfo;
  ToolDataInfo toolDataInfo;
  TipTextInfo tipTextInfo;
  StageSelectInfo stageSelectInfo;
  StageGetItemText stageGetItemText;
  QuestInfo questInfo;
  ShopItemInfo shopItemInfo;
  DialogueData dialogueData;
  std::string imageNumberPath = "UI/Number/";  // below images/
  std::string imageNumberNaming = "Number_";
  std::unordered_map<std::string, Sprite> dicNumberImage;  // "0" .. "9"
  std::string itemImagePath = "ItemImage/";
  bool treasureReady = false;

  ResourceManager() = default;
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // --- the service's init -----------------------------------------------------------------------
  /// The table load: steps 0..35 one frame each, then the finishing step and one more frame.
  kx::Routine InitManager() override;
  /// treasureReady false, the table load to its end, then the base (ready, " Init Complete").
  kx::Routine ManagerInitProcessing() override;

  // --- loading ----------------------------------------------------------------------------------
  /// The content file of table `index` (0..35), relative to the content root; "" otherwise.
  static const char* TableFile(int index);
  int TableCount() const { return kTableCount; }
  /// Starts a load: treasureReady false, no steps done, no errors.
  void BeginLoad();
  /// Runs step `index`: 0..35 load one table, 36 sets treasureReady and loads the story data.
  /// Returns false (and logs the file and JSON path) when that step met a data error; the table
  /// then holds the rows before the bad one. Never throws.
  bool LoadStep(int index);
  /// BeginLoad and every step in order; true when no step met an error.
  bool LoadAll();
  /// Steps run since BeginLoad, and that count over kStepCount (0 to 1) for a loading bar.
  int LoadedSteps() const { return loadedSteps_; }
  float Progress() const { return static_cast<float>(loadedSteps_) / kStepCount; }
  /// One line per failed step: "file: $.path: what".
  const std::vector<std::string>& LoadErrors() const { return loadErrors_; }

  // --- look-ups: guarded ones give nullptr, direct ones throw KeyNotFound --------------------
  const ItemInfo* GetBodyInfo(const std::string& itemcode) const;
  const ItemInfo& GetWheelInfo(const std::string& itemcode) const;
  const ItemInfo& GetWeaponInfo(const std::string& itemcode) const;
  const ItemInfo& GetToolInfo(const std::string& itemcode) const;
  const ItemInfo* GetItemDescInfo(const std::string& itemcode) const;
  const ItemInfo& GetEnemyBodyInfo(const std::string& itemcode) const;
  const ItemInfo& GetEnemyWheelInfo(const std::string& itemcode) const;
  const ItemInfo& GetEnemyWeaponInfo(const std::string& itemcode) const;
  const BodyData& GetBodyData(const std::string& key) const;
  const WheelData& GetWheelData(const std::string& key) const;
  const WeaponData& GetWeaponData(const std::string& key) const;
  const BodyData& GetEnemyBodyData(const std::string& key) const;
  const WheelData& GetEnemyWheelData(const std::string& key) const;
  const WeaponData& GetEnemyWeaponData(const std::string& key) const;
  const ToolData& GetToolData(const std::string& itemcode) const;
  const ItemData* GetItemData(const std::string& key) const;
  const GeneralData* GetGeneralInfo(const std::string& key) const;
  const BossNameData* GetBossNameData(const std::string& key) const;
  /// An unknown brand or class gives an all-zero row; a level the list lacks gives nullptr.
  const LevelBDInfo* GetBodyLevelPreset(int level, const std::string& brand) const;
  const LevelWHInfo* GetWheelLevelPreset(int level, const std::string& brand) const;
  const LevelWPInfo* GetWeaponLevelPreset(int level, const std::string& brand) const;
  const LevelExp* GetBodyExpPreset(int level) const;
  const LevelExp* GetWheelExpPreset(int level) const;
  const LevelWpExp* GetWeaponExpPreset(int level) const;
  int GetBodyMaxLevel() const { return levelBodyInfo.GetMaxLevel(); }
  int GetWheelMaxLevel() const { return levelWheelInfo.GetMaxLevel(); }
  int GetWeaponMaxLevel() const { return levelWeaponInfo.GetMaxLevel(); }
  const LevelAccount& GetAccountLevelEXP(int level) const;
  const LevelGeneral& GetLevelGeneral(const std::string& key, int level) const;
  /// The body start level, else the wheel's, else the weapon's, else 0.
  int GetStartLevel(const std::string& itemCode) const;
  const StarReward* GetStarReward(const std::string& key) const;
  const TreasureItems* GetTreasureBoxInfo(const std::string& key) const;
  const DropItemInfo* GetDropItemInfo(int level) const;
  const ::GetExpInfo* GetEnemyExpInfo(int level) const;
  const GachaItemRate* GetGachaItemRate(EGachaType type, const std::string& itemCode) const;
  const TipText* GetTipText(int num) const;
  const StageSelectData& GetStageSelectData(const std::string& key) const;
  const StageSelectText& GetStageSelectText(EStageQuestType key) const;
  const StageGetItemKeys& GetStageItemsKeys(const std::string& key) const;
  /// The daily row, else the weekly, else the main one, else nullptr.
  const QuestData* GetQuestData(const std::string& key) const;
  const QuestText* GetQuestText(EQuestType eKey) const;
  const ShopItemData* GetShopItem(const std::string& key) const;
  std::string GetLocalUIText(const std::string& key) const;
  const std::vector<DialogueDataSet>* GetDialogueKeyData(const std::string& key) const;
  const std::unordered_map<std::string, NameTextData>& GetNameText();

  // --- template objects and images of the built-in content ------------------------------------
  /// The template of a stat row (its `objPrefab`); throw KeyNotFound for a code the table lacks.
  kx::Ref<kx::GameObject> GetBodyObject(const std::string& key) const;
  kx::Ref<kx::GameObject> GetWheelObject(const std::string& key) const;
  kx::Ref<kx::GameObject> GetWeaponObject(const std::string& key) const;
  kx::Ref<kx::GameObject> GetEnemyBodyObject(const std::string& key) const;
  kx::Ref<kx::GameObject> GetEnemyWheelObject(const std::string& key) const;
  kx::Ref<kx::GameObject> GetEnemyWeaponObject(const std::string& key) const;
  /// Fills dicNumberImage with images/<imageNumberPath><imageNumberNaming><d> for d = 0 .. 9;
  /// a missing digit is logged and left out.
  void LoadImageNumber();
  /// The digit image of "0" .. "9"; nullptr for any other key ("10", "-").
  const Sprite* GetImageNumber(const std::string& key) const;
  /// The image at itemImagePath + imageName ("RewardItem\\IT_Nut_001"); nothing when absent.
  std::optional<Sprite> GetUIImage(const std::string& imageName) const;
  /// The template at that path ("Prefabs\\Effect\\" + key); empty when there is none.
  kx::Ref<kx::GameObject> GetRSSObject(const std::string& name) const;
  kx::Ref<kx::GameObject> LoadGameObject(const std::string& key) const;

  /// Sets the language in force, stores its name under the setting "Language" and logs
  /// "SetCurrentLanguage".
  void SetCurrentLanguage(EGameLanuage lan);

  // --- sound assets (below data/sounds/) ------------------------------------------------------
  /// The clip at path + name ("BGM\\" + "Stage"); null when absent (the engine logs it once).
  kx::AudioClipPtr LoadAudioClip(const std::string& path, const std::string& name) const;
  /// The first group of the mixer at path + mixer ("SoundMixer\\" + "InGame") whose path matches
  /// `name`; a default handle, with a logged line, when the mixer or the group is missing.
  kx::AudioMixerGroup LoadAudioMixer(const std::string& path, const std::string& mixer,
                                     const std::string& name) const;

 private:
  void LoadTable(int index, const TableNode& root);

  int loadedSteps_ = 0;
  std::vector<std::string> loadErrors_;
};
