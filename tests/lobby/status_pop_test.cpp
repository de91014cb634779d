// The item status pop-up on the shipped lobby scene: the rows and labels of each view, the level
// range and the next-level column at and below the maximum, the values of the level rules in the
// general number format, the generals' skill texts, codes it has no view for, the particles; and
// its content (label keys, rows, the generals' level rows and pictures).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/text/format.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/ui/sprite.h"
#include "lobby/lobby_ui.h"
#include "lobby/status_pop.h"
#include "tests/lobby/lobby_scene_fixture.h"

namespace {

// Each test gets a freshly loaded lobby and drives the scene's own pop-up: it calls OpenStatusPop
// with an item code and a level, then reads back the rows, labels and texts the pop-up filled in.
// Expected numbers are worked out again from the same tables and level rules, then turned into
// text, so a test compares what a player reads. The helpers depend on the order of the pop-up's
// lists: index i is the same row in the labels, the current column and the next-level column.
class StatusPopTest : public lobby_test::LobbySceneTest {
 protected:
  void SetUp() override {
    LobbySceneTest::SetUp();
    LoadLobby();
    // These are fatal checks: when one fails in SetUp, gtest skips the test body, so the tests can
    // use `pop` without a null check.
    ASSERT_TRUE(LobbyUI::instance->statusPop);
    pop = LobbyUI::instance->statusPop->GetComponent<StatusPop>();
    ASSERT_NE(pop, nullptr);
  }

  const ResourceManager& rss() { return *services.rss; }

  // Counts by each row's own flag. The count doesn't say which rows are on, so a test that cares
  // about their places must check those too.
  int ShownRows() {
    int n = 0;
    for (const auto& row : pop->objStatusList) n += row->activeSelf() ? 1 : 0;
    return n;
  }
  // Returns the label keys, not the shown words, so the result doesn't depend on the language in
  // force. `rows` must not exceed the list's size, as the index is unchecked.
  std::vector<std::string> Labels(int rows) {
    std::vector<std::string> out;
    for (int i = 0; i < rows; ++i) out.push_back(pop->localizedTexts[i]->key);
    return out;
  }
  std::vector<std::string> Column(const std::vector<kx::Ref<kx::Text>>& labels, int rows) {
    std::vector<std::string> out;
    for (int i = 0; i < rows; ++i) out.push_back(labels[i]->text);
    return out;
  }
  // The arrow stands for the whole next-level column. The other parts are expected to agree with
  // it, the value texts of unused rows included, so a half-hidden column fails here whichever
  // answer the caller wanted.
  bool NextColumnShown() {
    const bool shown = pop->objArrow->activeSelf();
    EXPECT_EQ(pop->objChangeText->activeSelf(), shown);
    EXPECT_EQ(pop->nextLevelText->gameObject()->activeSelf(), shown);
    for (const auto& t : pop->nextStatusTexts) EXPECT_EQ(t->gameObject()->activeSelf(), shown);
    return shown;
  }

  // Values are compared as exact text with no tolerance, so an expected value must come from the
  // same float calculation as the shown one.
  static std::vector<std::string> Numbers(const std::vector<float>& values) {
    std::vector<std::string> out;
    for (float v : values) out.push_back(kx::ToString(v));
    return out;
  }

  StatusPop* pop = nullptr;
};

TEST_F(StatusPopTest, TheLobbyRegistersItsPopUpOnceAndItStartsHidden) {
  EXPECT_EQ(StatusPop::instance.Get(), pop);
  EXPECT_FALSE(pop->gameObject()->activeSelf());
  // Six is the longest view: weapons and bodies fill all six rows, and shorter views hide the
  // rest.
  EXPECT_EQ(pop->objStatusList.size(), 6u);
  EXPECT_EQ(pop->localizedTexts.size(), 6u);
  EXPECT_EQ(pop->curStatusTexts.size(), 6u);
  EXPECT_EQ(pop->nextStatusTexts.size(), 6u);
  // The skill texts carry colour tags, which would show as plain characters without rich text.
  EXPECT_TRUE(pop->descriptionText->supportRichText);
  // A second component is initialised while the first is alive. It must not take over the
  // registration, or callers going through `instance` would reach a pop-up outside the lobby.
  auto* other = kx::GameObject::Create("Other")->AddComponent<StatusPop>();
  other->Init();
  EXPECT_EQ(StatusPop::instance.Get(), pop) << "a live pop-up stays registered";
}

TEST_F(StatusPopTest, EachViewShowsItsRowsWithTheirLabels) {
  // Generals don't share one set of rows: Duke and Stella have no duration row, and Megi has a
  // range in its place.
  const std::vector<std::string> skill3{"CoolTime_Text", "Duration_Text", "DamageCoefficient_Text"};
  const std::vector<std::string> skill2{"CoolTime_Text", "DamageCoefficient_Text"};
  const struct {
    const char* code;
    int level;
    std::vector<std::string> labels;
  } cases[] = {
      {"WP_KMD_007",
       12,
       {"AttackDamage_Text", "Penetration_Text", "FireInterval_Text", "FireDistance_Text",
        "ProjectileSpeed_Text", "ExplosionRange_Text"}},
      {"WH_IMT_002",
       6,
       {"HealthPoint_Text", "DefensivePower_Text", "MovingSpeed_Text", "RotationSpeed_Text"}},
      {"BD_SVH_03_001",
       5,
       {"HealthPoint_Text", "DefensivePower_Text", "MovingSpeed_Text", "RotationSpeed_Text",
        "GetPriceAmount", "GetExpAmount"}},
      {"Megi", 3, {"CoolTime_Text", "SkillRange_Text", "DamageCoefficient_Text"}},
      {"Redeemer", 3, skill3},
      {"Amber", 3, skill3},
      {"Duke", 3, skill2},
      {"Nino", 3, skill3},
      {"Stella", 3, skill2},
      {"Mark", 3, skill3},
  };
  // The pop-up isn't closed between cases, so each view must also undo the one before: the wheel's
  // four rows follow the weapon's six, and two must go dark.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    pop->OpenStatusPop(c.code, c.level);
    EXPECT_TRUE(pop->gameObject()->activeSelf());
    const int rows = static_cast<int>(c.labels.size());
    EXPECT_EQ(ShownRows(), rows);
    // Together with the count above, this proves that the shown rows are the first ones, without
    // gaps.
    for (int i = 0; i < rows; ++i) EXPECT_TRUE(pop->objStatusList[i]->activeSelf()) << i;
    EXPECT_EQ(Labels(rows), c.labels);
    EXPECT_EQ(pop->curLevelText->text, "Lv." + std::to_string(c.level));
    EXPECT_EQ(pop->nextLevelText->text, "Lv." + std::to_string(c.level + 1));
  }
}

TEST_F(StatusPopTest, AWeaponAtItsMaximumHidesTheNextLevelAndBelowItShowsItsValues) {
  // Start level 10, grade 3: maximum 25.
  ASSERT_EQ(rss().GetStartLevel("WP_KMD_007"), 10);
  // The levels 24 and 25 below rest on this data: 10 + 5 * 3 = 25. If the tables change, the test
  // stops here instead of failing on values further down.
  ASSERT_EQ(rss().GetWeaponInfo("WP_KMD_007").itemGrade, 3);
  const WeaponData& row = rss().GetWeaponData("WP_KMD_007");
  // Works out the levelled row from the base row. The fields must stay in the order of the weapon
  // view's labels, from attack damage to explosion range.
  const auto values = [&](int level) {
    const WeaponData d = UtilFunction::GetWeaponDataWithLevel(
        rss(), row, level, UtilFunction::GetWeaponTypeString(row));
    return Numbers({d.attackDamage, d.defensePenetration, d.fireInterval, d.fireDistance,
                    d.projectileSpeed, d.explosionRange});
  };
  pop->OpenStatusPop("WP_KMD_007", 25);
  EXPECT_EQ(pop->maxLevelText->text, "25");
  EXPECT_EQ(pop->startLevelText->text, "10");
  EXPECT_FALSE(NextColumnShown());
  EXPECT_EQ(Column(pop->curStatusTexts, 6), values(25));
  EXPECT_EQ(pop->weaponData.itemCode, "WP_KMD_007");

  pop->OpenStatusPop("WP_KMD_007", 24);
  EXPECT_TRUE(NextColumnShown());
  EXPECT_EQ(pop->curLevelText->text, "Lv.24");
  EXPECT_EQ(pop->nextLevelText->text, "Lv.25");
  EXPECT_EQ(Column(pop->curStatusTexts, 6), values(24));
  EXPECT_EQ(Column(pop->nextStatusTexts, 6), values(25));
  // Without a difference between the two levels, the column checks above would also pass with the
  // columns swapped.
  EXPECT_NE(values(24), values(25));
  const ItemInfo& info = rss().GetWeaponInfo("WP_KMD_007");
  EXPECT_EQ(pop->nameText->text, info.itemTexts[0].itemName);
  EXPECT_EQ(pop->descriptionText->text, info.itemTexts[0].itemDesc);
  EXPECT_EQ(pop->itemImage->sprite, "ItemImage/Weapon/WP_KMD/" + info.itemImage);
}

TEST_F(StatusPopTest, BodiesAndWheelsShowTheirLevelledRows) {
  const BodyData& body = rss().GetBodyData("BD_SVH_03_001");
  const int start = rss().GetStartLevel("BD_SVH_03_001");
  pop->OpenStatusPop("BD_SVH_03_001", start);
  const BodyData b = UtilFunction::GetBodyDataWithLevel(rss(), body, start, "SVH");
  // The last two values belong to the price and experience labels, which wheels don't have.
  EXPECT_EQ(Column(pop->curStatusTexts, 6), Numbers({b.healthPoint, b.defensivePower, b.movingSpeed,
                                                     b.RotationSpeed, b.getMoney, b.getExp}));
  EXPECT_TRUE(NextColumnShown());
  EXPECT_EQ(pop->startLevelText->text, std::to_string(start));
  const ItemInfo& bodyInfo = *rss().GetBodyInfo("BD_SVH_03_001");
  // The maximum is the start level plus five levels per grade, so at the start level the next
  // column is still expected.
  EXPECT_EQ(pop->maxLevelText->text, std::to_string(start + 5 * bodyInfo.itemGrade));
  EXPECT_EQ(pop->itemImage->sprite, "ItemImage/Body/BD_SVH/" + bodyInfo.itemImage);

  const WheelData& wheel = rss().GetWheelData("WH_IMT_002");
  const int top =
      rss().GetStartLevel("WH_IMT_002") + 5 * rss().GetWheelInfo("WH_IMT_002").itemGrade;
  pop->OpenStatusPop("WH_IMT_002", top);
  const WheelData w = UtilFunction::GetWheelDataWithLevel(rss(), wheel, top,
                                                          UtilFunction::GetRailTypeString(wheel));
  EXPECT_EQ(Column(pop->curStatusTexts, 4),
            Numbers({w.healthPoint, w.defensivePower, w.movingSpeed, w.RotationSpeed}));
  EXPECT_FALSE(NextColumnShown());
}

TEST_F(StatusPopTest, AGeneralRunsFromOneToFiftyNine) {
  // For Nino the rows are cool time, duration and damage coefficient, so value 1 is the duration
  // and value 2 the coefficient.
  const auto values = [&](int level) {
    const LevelGeneral& g = rss().GetLevelGeneral("Nino", level);
    return Numbers({g.skill_CoolTime, g.skill_Value1, g.skill_Value2});
  };
  pop->OpenStatusPop("Nino", 59);
  EXPECT_EQ(pop->curLevelText->text, "Lv.59");
  EXPECT_EQ(pop->maxLevelText->text, "59");
  EXPECT_EQ(pop->startLevelText->text, "1");
  EXPECT_FALSE(NextColumnShown());
  EXPECT_EQ(Column(pop->curStatusTexts, 3), values(59));
  EXPECT_EQ(pop->nameText->text, rss().GetGeneralInfo("Nino")->generalName[0]);
  EXPECT_EQ(pop->descriptionText->text,
            StatusPop::SkillText("Nino", rss().GetLevelGeneral("Nino", 59)));
  EXPECT_EQ(pop->itemImage->sprite, "ItemImage/Skill/Skill_Nino");

  // One below the maximum, the next column must hold the values of level 59, the last level a
  // general has.
  pop->OpenStatusPop("Nino", 58);
  EXPECT_TRUE(NextColumnShown());
  EXPECT_EQ(pop->nextLevelText->text, "Lv.59");
  EXPECT_EQ(Column(pop->curStatusTexts, 3), values(58));
  EXPECT_EQ(Column(pop->nextStatusTexts, 3), values(59));
}

TEST_F(StatusPopTest, SkillTextsCarryTheValuesInRed) {
  const auto row = [](float v1, float v2) {
    LevelGeneral g;
    g.skill_Value1 = v1;
    g.skill_Value2 = v2;
    return g;
  };
  // The texts of Stella and Duke use only value 1, so their second value is 0 and must not appear.
  // Megi has two cases because its radius in tiles follows value 1: 5 gives 2 and 6.25 gives 2.5.
  // Amber's third checks that a long fraction is cut to seven digits.
  const struct {
    const char* general;
    LevelGeneral row;
    const char* text;
  } cases[] = {
      {"Stella", row(4, 0),
       "플레이어의 요새가 이동하는 방향으로 돌진\n ( <color=red>4</color> [ 1.3 타일 ] ) 하며 적을 "
       "통과합니다."},
      {"Megi", row(5, 1.5f),
       "일정 범위 ( <color=red>5</color> [ 반경 2 타일 ] ) 안에 들어온\n적에게 공중 폭격 데미지 ( "
       "<color=red>1.5</color>배 ) 를 입힙니다."},
      {"Megi", row(6.25f, 120),
       "일정 범위 ( <color=red>6.25</color> [ 반경 2.5 타일 ] ) 안에 들어온\n적에게 공중 폭격 "
       "데미지 ( <color=red>120</color>배 ) 를 입힙니다."},
      {"Amber", row(8, 1.0f / 3.0f),
       "( <color=red>8</color> )초 동안\n본체의 방어력 ( <color=red>0.3333333</color>배 ) 이 "
       "상승합니다."},
      {"Mark", row(2.5f, 1.2f),
       "은신 상태가 유지 ( <color=red>2.5</color>초 ) 되는 동안 적 시선을 분산시키고 이동 속도 ( "
       "<color=red>1.2</color>배 ) 가 상승합니다."},
      {"Duke", row(3.75f, 0),
       "특정 거리 내 가장 체력이 높은 적군 한 명을\n지정하여 강력한 데미지 ( "
       "<color=red>3.75</color>배 ) 를 줍니다."},
      {"Nino", row(10, 0.8f),
       "( <color=red>10</color> )초 동안 공격형 포탑을 생성하여\n화력 ( <color=red>0.8</color>배 ) "
       "을 지원합니다."},
      {"Redeemer", row(4, 2),
       "플레이어 요새를 중심으로 원형 모양의\n화염을 ( <color=red>4</color>초 ) 동안 "
       "분출하여\n적을 "
       "공격 ( <color=red>2</color>배 ) 합니다."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StatusPop::SkillText(c.general, c.row), c.text) << c.general;
}

TEST_F(StatusPopTest, ACodeWithoutAViewOpensWithEveryRowHiddenAndTheLastTexts) {
  // Duke at level 7 leaves known texts behind, so the loop can tell texts that were kept from
  // texts that were written again.
  pop->OpenStatusPop("Duke", 7);
  const std::string name = pop->nameText->text;
  const std::string desc = pop->descriptionText->text;
  pop->CloseStatusPop();
  for (const char* code : {"TO_WP_019", "IT_StarCandy_001"}) {
    SCOPED_TRACE(code);
    pop->OpenStatusPop(code, 3);
    EXPECT_TRUE(pop->gameObject()->activeSelf());
    EXPECT_EQ(ShownRows(), 0);
    EXPECT_EQ(pop->nameText->text, name);
    EXPECT_EQ(pop->descriptionText->text, desc);
    // The level passed was 3: without a view, not even the level text is updated.
    EXPECT_EQ(pop->curLevelText->text, "Lv.7");
  }
}

TEST_F(StatusPopTest, TheUpgradeParticlesStayUntilTheCloseButton) {
  EXPECT_FALSE(pop->objParticle1->activeSelf());
  // The particles are switched on apart from opening, and OpenStatusPop must leave them as they
  // are.
  pop->SetParticle(true);
  pop->OpenStatusPop("WP_KMD_001", 2);
  EXPECT_TRUE(pop->objParticle1->activeSelf());
  EXPECT_TRUE(pop->objParticle2->activeSelf());
  pop->OpenStatusPop("WP_KMD_001", 3);  // from the status button: particles untouched
  EXPECT_TRUE(pop->objParticle1->activeSelf());
  h->Step();
  // Taps the button in the scene, so its link to the closing code is tested along with the
  // clearing of the particles.
  Tap("Lobby/Popups/StatusPop/Panel/Close");
  EXPECT_FALSE(pop->gameObject()->activeSelf());
  EXPECT_FALSE(pop->objParticle1->activeSelf());
  EXPECT_FALSE(pop->objParticle2->activeSelf());
  pop->OpenStatusPop("WP_KMD_001", 3);
  // Closing clears the particles for good: the next opening must not bring them back.
  EXPECT_FALSE(pop->objParticle1->activeSelf());
}

TEST_F(StatusPopTest, AMissingRowLeavesThePopUpHidden) {
  // The prefix is a weapon's but the row doesn't exist. Unlike a code without a view, which still
  // opens, this must leave the pop-up hidden, and the call must return normally.
  pop->OpenStatusPop("WP_KMD_999", 1);
  EXPECT_FALSE(pop->gameObject()->activeSelf());
  pop->OpenStatusPop("Megi", 99);  // beyond the general's level rows
  EXPECT_FALSE(pop->gameObject()->activeSelf());
}

TEST_F(StatusPopTest, ContentEveryLabelHasItsTextAndEveryGeneralItsLevelsAndPicture) {
  // These are the label keys of all the views tested above; a view with a new label needs its key
  // added here too.
  for (const char* key :
       {"AttackDamage_Text", "Penetration_Text", "FireInterval_Text", "FireDistance_Text",
        "ProjectileSpeed_Text", "ExplosionRange_Text", "HealthPoint_Text", "DefensivePower_Text",
        "MovingSpeed_Text", "RotationSpeed_Text", "GetPriceAmount", "GetExpAmount", "CoolTime_Text",
        "SkillRange_Text", "DamageCoefficient_Text", "Duration_Text"})
    EXPECT_FALSE(rss().GetLocalUIText(key).empty()) << key;
  // Goes through the table instead of a fixed list, so a general added to the data is checked as
  // well.
  for (const GeneralData& general : rss().generalInfo.generalDataList) {
    SCOPED_TRACE(general.key);
    EXPECT_GE(StatusPop::ViewType(general.key), 3);
    EXPECT_FALSE(StatusPop::SkillText(general.key, LevelGeneral{}).empty());
    // Both ends count: opening level 58 also needs the row of 59, and a gap would leave the pop-up
    // hidden at that level.
    for (int level = 1; level <= StatusPop::kGeneralMaxLevel; ++level)
      EXPECT_NO_THROW(rss().GetLevelGeneral(general.key, level)) << level;
    EXPECT_TRUE(rss().GetUIImage("Skill\\Skill_" + general.key).has_value());
  }
  // The labels are filled in the language in force once the pop-up has shown a view.
  pop->OpenStatusPop("WP_KMD_001", 1);
  // A frame must pass before the label's text is read.
  h->Step();
  EXPECT_EQ(pop->localizedTexts[0]->GetComponent<kx::Text>()->text,
            rss().GetLocalUIText("AttackDamage_Text"));
}

}  // namespace
