// The data service's loaders of built-in content (digit images, item images, templates), the
// stat tables' templates, the localised label and the visibility test of sprites.

#include <gtest/gtest.h>

#include <string>
#include <typeindex>

#include "engine/anim/particle_system.h"
#include "engine/anim/sprite_renderer.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/text/localized_text.h"
#include "tests/foundation/table_test_util.h"
#include "tests/support/harness.h"
#include "tests/support/scratch_content.h"

namespace {

// Backslashes here, forward slashes in other tests: both spellings have to lead to the same
// template.
constexpr const char* kRespawn = "Prefabs\\Effect\\Enemy\\Respawn\\FX_EnemyRespawn";

// Matches a part of a line, so a test depends on the file path in the report and not on its
// wording. Lines from earlier work match too, so callers clear the log first.
bool AnyLineContains(const std::string& part) {
  for (const std::string& line : kx::Debug::RecentLines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

// The look-up takes the digit as text and hands back a pointer, null when the key has no image.
// LoadAll has to run first, since its last step fills the images.
TEST(DigitImages, OnlyTheTenDigitsHaveAnImage) {
  ResourceManager rss;
  ASSERT_TRUE(rss.LoadAll());  // the finishing step loads them
  for (int d = 0; d <= 9; ++d) {
    const Sprite* image = rss.GetImageNumber(std::to_string(d));
    ASSERT_NE(image, nullptr) << d;
    EXPECT_EQ(image->path, "UI/Number/Number_" + std::to_string(d));
    EXPECT_GT(image->width, 0);
    EXPECT_GT(image->height, 0);
  }
  // Compares the sprites, not their addresses, so two keys filled with equal images would fail
  // here.
  EXPECT_NE(*rss.GetImageNumber("7"), *rss.GetImageNumber("1"));
  // Keys are matched whole: " 7" is not trimmed and "07" is not read as the number 7.
  for (const char* key : {"10", "-", "", " 7", "07"}) EXPECT_EQ(rss.GetImageNumber(key), nullptr);
}

TEST(DigitImages, AMissingDigitIsReportedAndLeftOut) {
  ResourceManager rss;
  // Calling LoadImageNumber directly, without LoadAll, lets the test change the folder before the
  // images are looked for.
  rss.imageNumberPath = "Nowhere/";
  kx::Debug::ClearRecent();
  rss.LoadImageNumber();
  EXPECT_TRUE(rss.dicNumberImage.empty());
  // The report names the file under the content root: "images/", then imageNumberPath, then
  // "Number_3.png".
  EXPECT_TRUE(AnyLineContains("images/Nowhere/Number_3.png"));
}

TEST(UIImages, PresentImagesCarryTheirPathAndSize) {
  ResourceManager rss;  // itemImagePath "ItemImage/", as the boot scene sets it
  // The item name uses backslashes; the sprite's path comes back with forward slashes,
  // itemImagePath in front and no extension.
  const auto reward = rss.GetUIImage("RewardItem\\IT_Nut_001");
  ASSERT_TRUE(reward.has_value());
  EXPECT_EQ(reward->path, "ItemImage/RewardItem/IT_Nut_001");
  EXPECT_EQ(reward->width, 64);
  EXPECT_EQ(reward->height, 64);
  EXPECT_TRUE(rss.GetUIImage("Body\\BD_KMD\\BD_KMD_01_001").has_value());
  EXPECT_TRUE(rss.GetUIImage("GeneralItem\\General_Megi_Big").has_value());

  EXPECT_FALSE(rss.GetUIImage("RewardItem\\IT_NoSuchItem_001").has_value());
  EXPECT_FALSE(rss.GetUIImage("RewardItem").has_value());         // a folder
  EXPECT_FALSE(rss.GetUIImage("..\\..\\tables\\x").has_value());  // never leaves the content
}

// The file is found by its name but its content cannot be decoded, which has to end like a missing
// file: no value, and no sprite without a size.
TEST(UIImages, AFileThatIsNotAPngGivesNothing) {
  kx::test::ScratchContent content;
  content.Write("images/ItemImage/RewardItem/Fake.png", "not an image at all, just text");
  ResourceManager rss;
  EXPECT_FALSE(rss.GetUIImage("RewardItem\\Fake").has_value());
}

// gtest builds a new fixture for each test, so the harness is in place before a test body loads or
// clones a template.
class Templates : public ::testing::Test {
 protected:
  kx::test::Harness h;
};

// A path is brought to one spelling before the look-up, so repeated loads share one template
// object. Clones are separate objects that take their own position.
TEST_F(Templates, EffectTemplatesCloneAndMissingPathsGiveNothing) {
  ResourceManager rss;
  const kx::Ref<kx::GameObject> respawn = rss.GetRSSObject(kRespawn);
  ASSERT_TRUE(respawn);
  // Compares addresses: an equal but separately loaded template would fail.
  EXPECT_EQ(rss.LoadGameObject("Prefabs/Effect/Enemy/Respawn/FX_EnemyRespawn").Get(),
            respawn.Get());  // one template per path, however it is written
  kx::GameObject* clone = kx::Object::Instantiate(respawn.Get(), kx::Vector3(3, 4, 0), 0.0f);
  ASSERT_NE(clone, nullptr);
  // The component is looked up on the clone, which shows that Instantiate copies components and
  // not just the bare object.
  auto* particles = clone->GetComponent<kx::ParticleSystem>();
  ASSERT_NE(particles, nullptr);
  EXPECT_GT(particles->main.startLifetimeMultiplier, 0.0f);
  EXPECT_EQ(clone->transform()->position(), kx::Vector3(3, 4, 0));

  // Cleared here so that the emptiness check below covers just the four failing look-ups.
  kx::Debug::ClearRecent();
  EXPECT_FALSE(rss.GetRSSObject("Prefabs\\Effect\\Not_Used\\NoSuchEffect"));
  EXPECT_FALSE(rss.LoadGameObject("Prefabs\\NoSuchFolder\\Thing"));
  EXPECT_FALSE(rss.GetRSSObject(""));
  EXPECT_FALSE(rss.GetRSSObject("..\\scenes\\Init"));
  EXPECT_TRUE(kx::Debug::RecentLines().empty());  // absence is not an error
}

// Differs from a missing template, which is silent: here the file exists but names an unknown
// component type, so the loader returns nothing and logs the file.
TEST_F(Templates, ABrokenTemplateGivesNothingAndIsReported) {
  // Declared before the resource manager, so it is destroyed after it and the written file is
  // there for the whole life of the loader.
  kx::test::ScratchContent content;
  content.Write(
      "prefabs/Prefabs/Effect/Broken.json",
      R"({ "object": { "name": "Broken", "components": [ { "type": "NoSuchType" } ] } })");
  ResourceManager rss;
  kx::Debug::ClearRecent();
  // Announced ahead of the load that logs it. The path shows the mapping: "Prefabs\Effect\Broken"
  // is looked for as "prefabs/", the path with forward slashes, then ".json".
  h.ExpectError("Template unusable: prefabs/Prefabs/Effect/Broken.json");
  EXPECT_FALSE(rss.GetRSSObject("Prefabs\\Effect\\Broken"));
  EXPECT_TRUE(AnyLineContains("prefabs/Prefabs/Effect/Broken.json"));
}

// Two kinds of absence are kept apart. A row whose template file is missing gives an empty
// reference, while a code without a row throws KeyNotFound.
TEST_F(Templates, StatRowsGiveTheirTemplateAndAMissingCodeFails) {
  ResourceManager rss;
  // Builds one table row as JSON; only the code and the template path vary, the other values are
  // fillers the parser needs or accepts.
  const auto body = [](const std::string& code, const std::string& prefab) {
    return R"({"itemCode":")" + code + R"(","eMechaAttribute":2,"prefabName":"p","objPrefab":")" +
           prefab + R"(","levelPresetKey":"KMD","healthPoint":1,"defensivePower":1,
      "movingSpeed":1,"RotationSpeed":1,"getMoney":1,"getExp":1,"eToolTypes":[7,8,9,10]})";
  };
  // Fills just the body table. The first row points to an existing template, the second to a path
  // that has no file.
  LoadFromText(rss.bodyDataInfo,
               R"({"prefabPath":"Prefabs/Mecha/Body/","bodyDataList":[)" +
                   body("BD_KMD_01_001", "Prefabs/Effect/Enemy/Respawn/FX_EnemyRespawn") + "," +
                   body("BD_KMD_02_001", "Prefabs/Mecha/Body/NotMadeYet") + "]}");
  // The table look-up, GetBodyObject and GetRSSObject have to end at the same template object,
  // although the row spells the path with forward slashes and kRespawn with backslashes.
  EXPECT_EQ(rss.bodyDataInfo.GetPrefabData("BD_KMD_01_001").Get(),
            rss.GetRSSObject(kRespawn).Get());
  EXPECT_EQ(rss.GetBodyObject("BD_KMD_01_001").Get(), rss.GetRSSObject(kRespawn).Get());
  EXPECT_FALSE(rss.GetBodyObject("BD_KMD_02_001"));  // the row is there, its template is not

  // The loader gives nothing for a missing path; the direct table look-up fails for a missing
  // code.
  EXPECT_FALSE(rss.GetRSSObject("Prefabs\\Mecha\\Body\\BD_NONE"));
  EXPECT_THROW(rss.bodyDataInfo.GetPrefabData("BD_NONE"), KeyNotFound);
  EXPECT_THROW(rss.GetBodyObject("BD_NONE"), KeyNotFound);
  // The wheel, weapon and enemy tables were not filled in this test, so these codes have no row to
  // be found.
  EXPECT_THROW(rss.GetWheelObject("WH_NONE"), KeyNotFound);
  EXPECT_THROW(rss.GetWeaponObject("WP_NONE"), KeyNotFound);
  EXPECT_THROW(rss.GetEnemyBodyObject("BD_NONE"), KeyNotFound);
}

// Guards the consistency of the content data: objPrefab repeats what prefabPath and prefabName
// already say, and the two must agree in all six tables.
TEST(ShippedStatRows, EveryRowNamesItsTemplateInItsTablesFolder) {
  ResourceManager rss;
  ASSERT_TRUE(rss.LoadAll());
  // Generic, because the tables have different row types. The parts are joined without a
  // separator, so the folder must end in a slash: "Prefabs/Mecha/Body/" and "p" give
  // "Prefabs/Mecha/Body/p". An empty table passes unchecked.
  const auto check = [](const std::string& folder, const auto& rows) {
    for (const auto& row : rows) EXPECT_EQ(row.objPrefab, folder + row.prefabName) << row.itemCode;
  };
  check(rss.bodyDataInfo.prefabPath, rss.bodyDataInfo.bodyDataList);
  check(rss.wheelDataInfo.prefabPath, rss.wheelDataInfo.wheelDataList);
  check(rss.weaponDataInfo.prefabPath, rss.weaponDataInfo.weaponDataList);
  check(rss.enemyBodyDatgaInfo.prefabPath, rss.enemyBodyDatgaInfo.bodyDataList);
  check(rss.enemyWheelDataInfo.prefabPath, rss.enemyWheelDataInfo.wheelDataList);
  check(rss.enemyWeaponDataInfo.prefabPath, rss.enemyWeaponDataInfo.weaponDataList);
}

// A label that starts before the data service is registered, as the boot scenes' labels do.
class LocalizedLabel : public ::testing::Test {
 protected:
  // The placeholder text shows whether the label has been filled. No frame runs here, so the key
  // is set before the label's first one.
  void SetUp() override {
    label = kx::GameObject::Create("Label");
    text = label->AddComponent<kx::Text>();
    text->text = "placeholder";
    localized = label->AddComponent<LocalizedText>();
    localized->key = "WarningTitle_Sell";
  }
  /// A Core with a loaded data service registered, as CoreInit leaves it.
  ResourceManager* RegisterDataService() {
    // Loads first and registers last, so a waiting label cannot find a service without its texts.
    // EXPECT_TRUE is used because gtest's ASSERT macros need a function that returns void.
    kx::GameObject* boot = kx::GameObject::Create("Core");
    Core* core = boot->AddComponent<Core>();
    auto* rss = boot->AddComponent<ResourceManager>();
    EXPECT_TRUE(rss->LoadAll());
    // Core::RSS() finds the service through this entry, whose key is the type itself.
    core->managerDic[std::type_index(typeid(ResourceManager))] = rss;
    return rss;
  }

  kx::test::Harness h;
  // Plain pointers to objects in the harness's world; the fixture never deletes them.
  kx::GameObject* label = nullptr;
  kx::Text* text = nullptr;
  LocalizedText* localized = nullptr;
};

// The label waits over several frames without a service, fills itself once one is registered, and
// afterwards changes at once when UpdateText is called.
TEST_F(LocalizedLabel, FillsOnceTheDataServiceIsReadyAndRefillsOnUpdateText) {
  h.Step(3);
  EXPECT_EQ(text->text, "placeholder");
  EXPECT_FALSE(localized->IsReady);

  ResourceManager* rss = RegisterDataService();
  h.Step(2);
  const std::string sell = rss->GetLocalUIText("WarningTitle_Sell");
  // Without this check, a missing text would let the comparison below pass with two empty strings.
  ASSERT_FALSE(sell.empty());
  EXPECT_EQ(text->text, sell);
  EXPECT_TRUE(localized->IsReady);
  EXPECT_TRUE(localized->IsTextMesh);

  // No frame is stepped before the checks: UpdateText itself stores the new key and rewrites the
  // text.
  localized->UpdateText("WarningTitle_Shop");
  EXPECT_EQ(localized->key, "WarningTitle_Shop");
  EXPECT_EQ(text->text, rss->GetLocalUIText("WarningTitle_Shop"));
  EXPECT_NE(text->text, sell);

  // The table text holds a backslash and an "n" as two characters, six in all; the label turns
  // each pair into a line break, which leaves four.
  rss->localData.uiText["Two_Lines"]["Korean"] = "A\\nB\\n";
  localized->UpdateText("Two_Lines");
  EXPECT_EQ(text->text, "A\nB\n");
  // An unknown key clears the label instead of leaving the previous text on it.
  localized->UpdateText("No_Such_Key");
  EXPECT_EQ(text->text, "");
}

// With the service registered beforehand, a single step has to be enough; there is no extra frame
// showing an unfilled label.
TEST_F(LocalizedLabel, ALabelStartingAfterTheServiceFillsBeforeItsFirstFrame) {
  RegisterDataService();
  kx::GameObject* late = kx::GameObject::Create("Late");
  auto* lateText = late->AddComponent<kx::Text>();
  auto* lateLabel = late->AddComponent<LocalizedText>();
  lateLabel->key = "WarningTitle_Shop";
  h.Step(1);
  EXPECT_TRUE(lateLabel->IsReady);
  EXPECT_EQ(lateText->text, Core::RSS()->GetLocalUIText("WarningTitle_Shop"));
  EXPECT_FALSE(lateText->text.empty());
}

// Covers the way from scene document to component field. The scene file has to be written before
// LoadScene reads it.
TEST(LocalizedLabelDocument, ScenesSetTheKey) {
  kx::test::ScratchContent content;
  content.Write("scenes/Label.json", R"({ "objects": [ { "name": "Title", "components": [
      { "type": "Text", "text": "" },
      { "type": "LocalizedText", "key": "Title_Start", "IsTextMesh": false } ] } ] })");
  kx::test::Harness h;
  ASSERT_TRUE(h.LoadScene("Label"));
  const auto* label = h.Find("Title")->GetComponent<LocalizedText>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->key, "Title_Start");
  EXPECT_FALSE(label->IsReady);  // no data service in this scene
}

// The camera looks at the plane z = 0 from ten units away. An orthographicSize of 5 is half the
// view's height, so the view covers y from -5 to 5 and x from -halfWidth to halfWidth.
class Visibility : public ::testing::Test {
 protected:
  void SetUp() override {
    kx::GameObject* eye = kx::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform()->SetPosition(kx::Vector3(0, 0, -10));
    camera = eye->AddComponent<kx::Camera>();
    camera->orthographicSize = 5.0f;
    h.Step(1);
    // Taken from the camera so that the cases hold for other window shapes: an aspect of 2 would
    // give 10.
    halfWidth = camera->orthographicSize * camera->aspect();
  }
  // The size is in world units before scaling and the rotation in degrees. Each call leaves its
  // sprite in the scene, which does no harm because IsVisible judges one sprite at a time.
  kx::SpriteRenderer* SpriteAt(float x, float y, kx::Vector2 size, float rotation = 0.0f,
                               float scale = 1.0f) {
    kx::GameObject* object = kx::GameObject::Create("Sprite");
    object->transform()->SetPosition(kx::Vector3(x, y, 0));
    object->transform()->SetRotation(rotation);
    object->transform()->SetLocalScale(kx::Vector3(scale, scale, 1));
    auto* sprite = object->AddComponent<kx::SpriteRenderer>();
    sprite->size = size;
    return sprite;
  }

  kx::test::Harness h;
  kx::Camera* camera = nullptr;
  float halfWidth = 0.0f;
};

TEST_F(Visibility, InsideOutsideAndPartlyInView) {
  // The text in `what` is printed when a case fails; `visible` is the expected answer.
  struct Case {
    const char* what;
    float x, y;
    kx::Vector2 size;
    float rotation, scale;
    bool visible;
  };
  const float w = halfWidth;
  // With w as the right edge, the left side of the sprite decides. Half over: w + 0.3 - 0.5 = w -
  // 0.2, in view. Wide: w + 0.5 - 1 = w - 0.5, in view; turned by 90 degrees its half width is
  // 0.1, so w + 0.4 is out. Scaled by 3: w + 1 - 1.5 = w - 0.5, in view. At the top, 5.6 - 0.5 =
  // 5.1 lies above 5. The covering sprite has all its corners outside, so testing corners alone
  // would miss it.
  const Case cases[] = {
      {"centred", 0, 0, {1, 1}, 0, 1, true},
      {"far right", w + 10, 0, {1, 1}, 0, 1, false},
      {"far below", 0, -20, {1, 1}, 0, 1, false},
      {"half over the right edge", w + 0.3f, 0, {1, 1}, 0, 1, true},
      {"just past the top edge", 0, 5.6f, {1, 1}, 0, 1, false},
      {"wide, reaching in", w + 0.5f, 0, {2, 0.2f}, 0, 1, true},
      {"same, turned upright", w + 0.5f, 0, {2, 0.2f}, 90, 1, false},
      {"small but scaled up", w + 1.0f, 0, {1, 1}, 0, 3, true},
      {"covering the whole view", 0, 0, {100, 100}, 0, 1, true},
  };
  for (const Case& c : cases) {
    const kx::SpriteRenderer* sprite = SpriteAt(c.x, c.y, c.size, c.rotation, c.scale);
    EXPECT_EQ(UtilFunction::IsVisible(*sprite, *camera), c.visible) << c.what;
  }
}

// The camera moves onto the sprite without a frame in between, so the test must use the camera's
// present position and not one kept from the last frame.
TEST_F(Visibility, FollowsTheCamera) {
  const kx::SpriteRenderer* sprite = SpriteAt(halfWidth + 10, 0, {1, 1});
  EXPECT_FALSE(UtilFunction::IsVisible(*sprite, *camera));
  camera->transform()->SetPosition(kx::Vector3(halfWidth + 10, 0, -10));
  EXPECT_TRUE(UtilFunction::IsVisible(*sprite, *camera));
}
