// Mounting weapons on a body's slots: sprites lifted by the slot's rendering offset, and a
// laser's beam or a sniper's aiming line drawn at the weapon's own height.

#include <gtest/gtest.h>

#include "engine/anim/line_renderer.h"
#include "engine/anim/sprite_renderer.h"
#include "tests/battle/machine_fixture.h"

namespace battle_test {
namespace {

// Prepares three weapon prefabs with known line orders, assembles one machine from them and
// compares the built weapons with values recorded beforehand. The cases, recorded orders, slots
// and offsets are matched by index, so all four lists must keep the same order.
class WeaponMounting : public MachineTest {};

TEST_F(WeaponMounting, LinesTakeTheOrderOfTheFirstLiftedSprite) {
  struct Case {
    const char* code;
    bool laser;
    bool sniper;
  };
  const Case cases[] = {
      {"WP_KMD_001", true, false}, {"WP_KMD_002", false, true}, {"WP_KMD_003", false, false}};
  std::vector<int> templateOrder;
  for (const Case& c : cases) {
    kx::GameObject* prefab = rss->GetWeaponObject(c.code).Get();
    ASSERT_NE(prefab, nullptr) << c.code;
    kx::SpriteRenderer* sprite = prefab->GetComponentInChildren<kx::SpriteRenderer>(true);
    ASSERT_NE(sprite, nullptr) << c.code;
    templateOrder.push_back(sprite->sortingOrder);
    // The -7 is a marker: a line still holding it after assembly was not reordered. It has to be
    // set on the prefab before the machine is assembled.
    prefab->AddComponent<kx::LineRenderer>()->sortingOrder = -7;
    kx::GameObject* impact = kx::GameObject::Create("Impact");
    impact->transform()->SetParent(prefab->transform());
    Weapon* weapon = prefab->GetComponent<Weapon>();
    // The third weapon gets an impact child but no reference to it, so its line is expected to
    // keep -7.
    if (c.laser) weapon->objLazerImpact = impact;
    if (c.sniper) {
      weapon->objSniperImpact = impact;
      kx::GameObject* aim = kx::GameObject::Create("Aim");
      aim->transform()->SetParent(prefab->transform());
      kx::LineRenderer* aimLine = aim->AddComponent<kx::LineRenderer>();
      aimLine->sortingOrder = -7;
      weapon->sniperLine = aimLine;
    }
  }
  const std::vector<ConnectKeyData> slots = {Slot("C", "WP_KMD_001"), Slot("B1L1", "WP_KMD_002"),
                                             Slot("F1L1", "WP_KMD_003")};
  const Machine m = AssemblePlayer("BD_KMD_05_001", "WH_KMD_001", slots);
  // Stops here on a mismatch, because a fourth weapon would index past the three-element arrays
  // below.
  ASSERT_EQ(m.weapons.size(), 3u);
  const int offsets[] = {1 * 5, 2 * 5, 2 * 5};  // slot "C" is lifted by 1, the others by 2
  for (std::size_t i = 0; i < m.weapons.size(); ++i) {
    SCOPED_TRACE(cases[i].code);
    const Weapon* w = m.weapons[i];
    // For example, a template order of 3 gives 3 + 5 = 8 in slot "C" and 3 + 10 = 13 in the
    // others.
    const int lifted = templateOrder[i] + offsets[i];
    EXPECT_EQ(w->gameObject()->GetComponentInChildren<kx::SpriteRenderer>()->sortingOrder, lifted);
    ASSERT_NE(w->line.Get(), nullptr);
    // The sniper's own line also stays at -7; only its separate aiming line is lifted.
    EXPECT_EQ(w->line->sortingOrder, cases[i].laser ? lifted : -7);
    if (cases[i].sniper) {
      EXPECT_EQ(w->sniperLine->sortingOrder, lifted);
    }
  }
}

}  // namespace
}  // namespace battle_test
