/*
 * Reads the JSON tables one step at a time, then serves their rows, templates, images and sounds
 * by key. A load starts with BeginLoad, runs the table steps in order and ends with the finishing
 * step. For a table step, LoadStep gets the file from TableFile, parses it and hands the root to
 * LoadTable, which picks the member to fill. Data errors are collected in loadErrors_ instead of
 * ending the load, so a look-up may meet a table that is empty or only partly filled.
 */
#include "foundation/tables/resource_manager.h"

#include <array>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/io/resources.h"
#include "engine/io/settings.h"
#include "foundation/tables/direct_lookup.h"
#include "foundation/tables/table_data_error.h"
#include "foundation/tables/table_node.h"

namespace {

// The position is the table index: entry i is parsed and handed to case i of LoadTable, so both
// must change together. The array size is fixed by kTableCount; an extra entry does not compile,
// but a missing one leaves a null pointer at the end.
constexpr std::array<const char*, ResourceManager::kTableCount> kTableFiles{
    "tables/body_info.json",
    "tables/wheel_info.json",
    "tables/weapon_info.json",
    "tables/body_data_info.json",
    "tables/wheel_data_info.json",
    "tables/weapon_data_info.json",
    "tables/enemy_body_info.json",
    "tables/enemy_wheel_info.json",
    "tables/enemy_weapon_info.json",
    "tables/enemy_body_data_info.json",
    "tables/enemy_wheel_data_info.json",
    "tables/enemy_weapon_data_info.json",
    "tables/item_desc_info.json",
    "tables/level_body_info.json",
    "tables/level_wheel_info.json",
    "tables/level_weapon_info.json",
    "tables/level_account_info.json",
    "tables/level_general_info.json",
    "tables/start_level_data_info.json",
    "tables/star_reward_info.json",
    "tables/gacha_rate_info.json",
    "tables/treasure_box_info.json",
    "tables/enemy_drop_info.json",
    "tables/enemy_get_exp_info.json",
    "tables/brand_text_info.json",
    "tables/general_info.json",
    "tables/boss_name_info.json",
    "localisation/localized_data.json",
    "tables/item_data_info.json",
    "tables/tool_info.json",
    "tables/tool_data_info.json",
    "tables/tip_text_info.json",
    "tables/stage_select_info.json",
    "tables/stage_get_item_text.json",
    "tables/quest_info.json",
    "tables/shop_item_info.json",
};

}  // namespace

KX_COMPONENT(ResourceManager, imageNumberPath, imageNumberNaming, itemImagePath);

kx::Routine ResourceManager::InitManager() {
  BeginLoad();
  for (int step = 0; step < kTableCount; ++step) {
    // The result is dropped on purpose of the loop: a failed step has already been recorded in
    // loadErrors_, and the remaining tables still get their turn.
    LoadStep(step);
    co_await kx::NextFrame{};
  }
  // Index 36 has no file and no case in LoadTable. It comes after the loop so that treasureReady
  // turns true only once the table steps have run.
  LoadStep(kTableCount);
  co_await KxManager::InitManager();
}

kx::Routine ResourceManager::ManagerInitProcessing() {
  treasureReady = false;
  // Awaited to its end before the base processing starts, so the service is not reported ready
  // while tables are still loading. Failed tables do not hold it back.
  co_await InitManager();
  co_await KxManager::ManagerInitProcessing();
}

const char* ResourceManager::TableFile(int index) {
  // The range test comes before the cast and the array access. The finishing step, 36, is outside
  // the range and gives "" like -1 does.
  return index >= 0 && index < kTableCount ? kTableFiles[static_cast<std::size_t>(index)] : "";
}

// Resets only the progress, the flag and the error list. The tables keep their present rows until
// their own step runs again.
void ResourceManager::BeginLoad() {
  treasureReady = false;
  loadedSteps_ = 0;
  loadErrors_.clear();
}

// Case numbers follow kTableFiles: index 15 brings the root of "tables/level_weapon_info.json" to
// levelWeaponInfo. A TableDataError from an InitData is not handled here; it passes up to
// LoadStep, which reports it.
void ResourceManager::LoadTable(int index, const TableNode& root) {
  switch (index) {
    case 0:
      bodyInfo.InitData(root);
      break;
    case 1:
      wheelInfo.InitData(root);
      break;
    case 2:
      weaponInfo.InitData(root);
      break;
    case 3:
      bodyDataInfo.InitData(root);
      break;
    case 4:
      wheelDataInfo.InitData(root);
      break;
    case 5:
      weaponDataInfo.InitData(root);
      break;
    // Cases 6 to 11 fill second instances of the classes used by cases 0 to 5, so enemy rows stay
    // in dictionaries of their own and the same code may occur in both sets.
    case 6:
      enemyBodyInfo.InitData(root);
      break;
    case 7:
      enemyWheelInfo.InitData(root);
      break;
    case 8:
      enemyWeaponInfo.InitData(root);
      break;
    case 9:
      enemyBodyDatgaInfo.InitData(root);
      break;
    case 10:
      enemyWheelDataInfo.InitData(root);
      break;
    case 11:
      enemyWeaponDataInfo.InitData(root);
      break;
    case 12:
      itemDescInfo.InitData(root);
      break;
    case 13:
      levelBodyInfo.InitData(root);
      break;
    case 14:
      levelWheelInfo.InitData(root);
      break;
    case 15:
      levelWeaponInfo.InitData(root);
      break;
    case 16:
      levelAccountInfo.InitData(root);
      break;
    case 17:
      levelGeneralInfo.InitData(root);
      break;
    case 18:
      startLevelDataInfo.InitData(root);
      break;
    case 19:
      starRewardInfo.InitData(root);
      break;
    case 20:
      gachaRateInfo.InitData(root);
      break;
    case 21:
      treasureBoxInfo.InitData(root);
      break;
    case 22:
      enemyDropInfo.InitData(root);
      break;
    case 23:
      enemyGetExpInfo.InitData(root);
      break;
    case 24:
      brandTextInfo.InitData(root);
      break;
    case 25:
      generalInfo.InitData(root);
      break;
    case 26:
      bossNameInfo.InitData(root);
      break;
    case 27:
      localData.InitData(root);
      break;
    case 28:
      itemDataInfo.InitData(root);
      break;
    case 29:
      toolInfo.InitData(root);
      break;
    case 30:
      toolDataInfo.InitData(root);
      break;
    case 31:
      tipTextInfo.InitData(root);
      break;
    case 32:
      stageSelectInfo.InitData(root);
      break;
    case 33:
      stageGetItemText.InitData(root);
      break;
    case 34:
      questInfo.InitData(root);
      break;
    case 35:
      shopItemInfo.InitData(root);
      break;
    // LoadStep does not get here: it handles 36 itself and rejects other indexes outside 0 to 35
    // before it reads a file.
    default:
      break;
  }
}

bool ResourceManager::LoadStep(int index) {
  // Counted before the work, so a failed step moves the loading bar too. After the 37 steps of one
  // load Progress() is 37 / 37 = 1, even if some of them reported errors.
  ++loadedSteps_;
  try {
    if (index == kTableCount) {
      // Set without looking at loadErrors_: after a load in which table 21 failed the flag is true
      // all the same. It tells that the finishing step was reached, while LoadErrors() tells how
      // the steps went.
      treasureReady = true;
      LoadImageNumber();
      dialogueData.LoadDialouge();
      return true;
    }
    // Thrown inside the try block, so a wrong index such as -1 or 37 is logged and listed like bad
    // data and the caller gets false.
    if (index < 0 || index > kTableCount)
      throw TableDataError("no load step " + std::to_string(index));
    const std::string file = TableFile(index);
    const auto text = kx::Resources::ReadText(file);
    // A file that cannot be read becomes the same exception type as bad content, so one handler
    // covers both and the message starts with the file name.
    if (!text) throw TableDataError(file + ": missing or unreadable");
    const nlohmann::json document = TableNode::Parse(*text, file);
    // The file name goes along with the document so that an error found deep in a table can still
    // name its file.
    LoadTable(index, TableNode(document, file));
    return true;
  } catch (const TableDataError& error) {
    // A bad table must not stall start-up: report it and let the next step run.
    loadErrors_.push_back(error.what());
    kx::Debug::LogError(std::string("Table load error: ") + error.what());
    return false;
  }
}

bool ResourceManager::LoadAll() {
  BeginLoad();
  bool ok = true;
  // LoadStep stands on the left of && so that it runs even when ok is already false. The other way
  // round, the first failure would skip the remaining steps, the finishing one included.
  for (int i = 0; i < kStepCount; ++i) ok = LoadStep(i) && ok;
  return ok;
}

// Body codes may be unknown, and the caller must test for nullptr. The wheel, weapon and tool
// look-ups below return references and throw instead.
const ItemInfo* ResourceManager::GetBodyInfo(const std::string& itemcode) const {
  return bodyInfo.GetBodyInfo(itemcode);
}
const ItemInfo& ResourceManager::GetWheelInfo(const std::string& itemcode) const {
  return GetRowOrThrow(wheelInfo.dicWheelList, itemcode, "wheelInfo");
}
const ItemInfo& ResourceManager::GetWeaponInfo(const std::string& itemcode) const {
  return GetRowOrThrow(weaponInfo.dicWeaponList, itemcode, "weaponInfo");
}
const ItemInfo& ResourceManager::GetToolInfo(const std::string& itemcode) const {
  return GetRowOrThrow(toolInfo.dicToolList, itemcode, "toolInfo");
}
const ItemInfo* ResourceManager::GetItemDescInfo(const std::string& itemcode) const {
  return itemDescInfo.GetItemDescInfo(itemcode);
}
// Searches the enemy table alone. A code that only bodyInfo holds throws here, as there is no
// fallback between the two sets.
const ItemInfo& ResourceManager::GetEnemyBodyInfo(const std::string& itemcode) const {
  return GetRowOrThrow(enemyBodyInfo.dicBodyList, itemcode, "enemyBodyInfo");
}
const ItemInfo& ResourceManager::GetEnemyWheelInfo(const std::string& itemcode) const {
  return GetRowOrThrow(enemyWheelInfo.dicWheelList, itemcode, "enemyWheelInfo");
}
const ItemInfo& ResourceManager::GetEnemyWeaponInfo(const std::string& itemcode) const {
  return GetRowOrThrow(enemyWeaponInfo.dicWeaponList, itemcode, "enemyWeaponInfo");
}
const BodyData& ResourceManager::GetBodyData(const std::string& key) const {
  return bodyDataInfo.GetBodyData(key);
}
const WheelData& ResourceManager::GetWheelData(const std::string& key) const {
  return wheelDataInfo.GetWheelData(key);
}
const WeaponData& ResourceManager::GetWeaponData(const std::string& key) const {
  return weaponDataInfo.GetWeaponData(key);
}
const BodyData& ResourceManager::GetEnemyBodyData(const std::string& key) const {
  return enemyBodyDatgaInfo.GetBodyData(key);
}
const WheelData& ResourceManager::GetEnemyWheelData(const std::string& key) const {
  return enemyWheelDataInfo.GetWheelData(key);
}
const WeaponData& ResourceManager::GetEnemyWeaponData(const std::string& key) const {
  return enemyWeaponDataInfo.GetWeaponData(key);
}
const ToolData& ResourceManager::GetToolData(const std::string& itemcode) const {
  return toolDataInfo.GetToolData(itemcode);
}
const ItemData* ResourceManager::GetItemData(const std::string& key) const {
  return itemDataInfo.GetItemData(key);
}
const GeneralData* ResourceManager::GetGeneralInfo(const std::string& key) const {
  return generalInfo.GetGeneralData(key);
}
const BossNameData* ResourceManager::GetBossNameData(const std::string& key) const {
  return bossNameInfo.GetBossName(key);
}
const LevelBDInfo* ResourceManager::GetBodyLevelPreset(int level, const std::string& brand) const {
  return levelBodyInfo.GetBodyLevelData(level, brand);
}
const LevelWHInfo* ResourceManager::GetWheelLevelPreset(int level, const std::string& brand) const {
  return levelWheelInfo.GetWheelLevelData(level, brand);
}
// The row lies in a vector of levelWeaponInfo, so running step 15 again makes the pointer invalid.
// The zero row given for an unknown brand is static and outlives a reload.
const LevelWPInfo* ResourceManager::GetWeaponLevelPreset(int level,
                                                         const std::string& brand) const {
  return levelWeaponInfo.GetWeaponLevelData(level, brand);
}
// A row holds the cost of reaching its level, so an item going from level 4 to 5 needs the row of
// 5. Asking for one level past the last row gives nullptr.
const LevelExp* ResourceManager::GetBodyExpPreset(int level) const {
  return levelBodyInfo.GetLevelExpData(level);
}
const LevelExp* ResourceManager::GetWheelExpPreset(int level) const {
  return levelWheelInfo.GetLevelExpData(level);
}
// Weapons have a cost row type of their own: it has no levelExp, counts weaponParts and adds a
// sellPrice.
const LevelWpExp* ResourceManager::GetWeaponExpPreset(int level) const {
  return levelWeaponInfo.GetLevelExpData(level);
}
const LevelAccount& ResourceManager::GetAccountLevelEXP(int level) const {
  return levelAccountInfo.GetLevelExpData(level);
}
const LevelGeneral& ResourceManager::GetLevelGeneral(const std::string& key, int level) const {
  return levelGeneralInfo.GetGeneralLevelData(key, level);
}
int ResourceManager::GetStartLevel(const std::string& itemCode) const {
  return startLevelDataInfo.GetStarLevel(itemCode);
}
const StarReward* ResourceManager::GetStarReward(const std::string& key) const {
  return starRewardInfo.GetStarReward(key);
}
const TreasureItems* ResourceManager::GetTreasureBoxInfo(const std::string& key) const {
  return treasureBoxInfo.GetTreasureItems(key);
}
const DropItemInfo* ResourceManager::GetDropItemInfo(int level) const {
  return enemyDropInfo.GetDropItem(level);
}
const GetExpInfo* ResourceManager::GetEnemyExpInfo(int level) const {
  return enemyGetExpInfo.GetExpInfo(level);
}
const GachaItemRate* ResourceManager::GetGachaItemRate(EGachaType type,
                                                       const std::string& itemCode) const {
  return gachaRateInfo.GetGachaRate(type, itemCode);
}
const TipText* ResourceManager::GetTipText(int num) const {
  return tipTextInfo.GetTipText(num);
}
const StageSelectData& ResourceManager::GetStageSelectData(const std::string& key) const {
  return GetRowOrThrow(stageSelectInfo.dicStageSelectData, key, "stageSelectInfo");
}
// Reads the second dictionary of the table used by GetStageSelectData, keyed by quest type instead
// of a string. Step 32 fills the table for both.
const StageSelectText& ResourceManager::GetStageSelectText(EStageQuestType key) const {
  return GetRowOrThrow(stageSelectInfo.dicStageSelectText, key, "stageSelectInfo");
}
const StageGetItemKeys& ResourceManager::GetStageItemsKeys(const std::string& key) const {
  return GetRowOrThrow(stageGetItemText.dicGetItemKeys, key, "stageGetItemText");
}
// Loading refuses a repeated key only within one list. If a daily and a main quest share a key,
// the daily row is returned and the main one cannot be reached through this method.
const QuestData* ResourceManager::GetQuestData(const std::string& key) const {
  return questInfo.GetQuestData(key);
}
const QuestText* ResourceManager::GetQuestText(EQuestType eKey) const {
  return questInfo.GetQuestText(eKey);
}
const ShopItemData* ResourceManager::GetShopItem(const std::string& key) const {
  return shopItemInfo.GetShopItems(key);
}
std::string ResourceManager::GetLocalUIText(const std::string& key) const {
  return localData.GetUITextData(key);
}
const std::vector<DialogueDataSet>* ResourceManager::GetDialogueKeyData(
    const std::string& key) const {
  return dialogueData.GetDialogueKeyData(key);
}
const std::unordered_map<std::string, NameTextData>& ResourceManager::GetNameText() {
  return dialogueData.GetNameData();
}

// ----- template objects and images -------------------------------------------------------------

kx::Ref<kx::GameObject> ResourceManager::GetBodyObject(const std::string& key) const {
  // The template comes from the stat table, not from bodyInfo, so a code needs a row in
  // bodyDataInfo to have one. The wheel and weapon versions follow the same rule with their own
  // stat tables.
  return bodyDataInfo.GetPrefabData(key);
}
kx::Ref<kx::GameObject> ResourceManager::GetWheelObject(const std::string& key) const {
  return wheelDataInfo.GetPrefabData(key);
}
kx::Ref<kx::GameObject> ResourceManager::GetWeaponObject(const std::string& key) const {
  return weaponDataInfo.GetPrefabData(key);
}
// Uses the enemy stat rows, so an enemy part can have a different template from the part with the
// same code in bodyDataInfo.
kx::Ref<kx::GameObject> ResourceManager::GetEnemyBodyObject(const std::string& key) const {
  return enemyBodyDatgaInfo.GetPrefabData(key);
}
kx::Ref<kx::GameObject> ResourceManager::GetEnemyWheelObject(const std::string& key) const {
  return enemyWheelDataInfo.GetPrefabData(key);
}
kx::Ref<kx::GameObject> ResourceManager::GetEnemyWeaponObject(const std::string& key) const {
  return enemyWeaponDataInfo.GetPrefabData(key);
}

void ResourceManager::LoadImageNumber() {
  for (int d = 0; d <= 9; ++d) {
    const std::string digit = std::to_string(d);
    // With the default fields, digit 7 gives "UI/Number/Number_7" and is stored under the key "7".
    // Changes to the two path fields count only if made before this runs.
    const std::string path = imageNumberPath + imageNumberNaming + digit;
    if (auto image = Sprite::Load(path)) {
      // On a repeated load the new image replaces the old one in its place, so pointers from
      // GetImageNumber stay valid. A digit that fails to load this time keeps its earlier image.
      dicNumberImage.insert_or_assign(digit, std::move(*image));
    } else {
      kx::Debug::LogWarning("Digit image missing: images/" + path + ".png");
    }
  }
}

const Sprite* ResourceManager::GetImageNumber(const std::string& key) const {
  // A find rather than operator[], which would insert an empty image for an unknown key. Keys are
  // single digits, so a caller showing 42 asks for "4" and then "2".
  const auto it = dicNumberImage.find(key);
  return it == dicNumberImage.end() ? nullptr : &it->second;
}

std::optional<Sprite> ResourceManager::GetUIImage(const std::string& imageName) const {
  // Nothing is stored in this class: each call goes to Sprite::Load, and the caller owns the
  // result. Code that needs an image often should keep it.
  return Sprite::Load(itemImagePath + imageName);
}

kx::Ref<kx::GameObject> ResourceManager::GetRSSObject(const std::string& name) const {
  // The name is passed on unchanged, so the caller gives the whole template path. GetUIImage, in
  // contrast, puts its own folder in front.
  return TemplateLoader::Load(name);
}
kx::Ref<kx::GameObject> ResourceManager::LoadGameObject(const std::string& key) const {
  return TemplateLoader::Load(key);
}

void ResourceManager::SetCurrentLanguage(EGameLanuage lan) {
  const std::string name = GameLanguageName(lan);
  // Only the name of the language changes here; no table is read again. The same string goes into
  // the settings, so the stored value and the one in use agree.
  localData.currentLanguage = name;
  kx::Settings::SetString("Language", name);
  kx::Debug::Log("SetCurrentLanguage");
}

kx::AudioClipPtr ResourceManager::LoadAudioClip(const std::string& path,
                                                const std::string& name) const {
  // The two parts are joined without a separator, so path has to end with one: "BGM" and "Stage"
  // would give "BGMStage".
  return kx::Audio::LoadClip(path + name);
}

kx::AudioMixerGroup ResourceManager::LoadAudioMixer(const std::string& path,
                                                    const std::string& mixer,
                                                    const std::string& name) const {
  kx::AudioMixer* asset = kx::Audio::LoadMixer(path + mixer);
  // Leaves before asset is used below. The caller gets a default handle and no second log line.
  if (asset == nullptr) return {};  // the engine has logged the missing mixer
  kx::AudioMixerGroup group = asset->FindGroup(name);
  // The warning does not change the result: the invalid handle is still returned, so callers can
  // test valid() for a missing group just as for a missing mixer.
  if (!group.valid())
    kx::Debug::LogWarning("AudioMixer \"" + path + mixer + "\" has no group \"" + name + "\"");
  return group;
}
