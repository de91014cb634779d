// The weapons page's opening on a 2,000-item player (sort, the grid's places, the cards in view
// from the shipped card templates with their CP, level labels and upgrade arrows, the total CP),
// headless, in a scroll view shaped as the shipped page's, against the floor the page had when
// it built every card: instantiating 2,000 bare card templates under the same grid. The opening
// should stay within one 60 fps frame (16.7 ms); so should a frame that scrolls the grid by a
// row (the cards that leave the view are filled again for the row that enters it).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "equipment/card_grid.h"
#include "equipment/tools_page.h"
#include "equipment/weapons_page.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "state/state_manager.h"
#include "tests/support/stage_services.h"

namespace {

/// A page's grid as the lobby generators lay it out: a `view`-sized scroll view under `page`
/// ("Grid") with its content ("Cards") stretched across the top, `columns` cards a row, 16 of
/// padding and spacing.
kx::ScrollRect* ScrollGrid(kx::GameObject* page, kx::Vector2 view, int columns) {
  kx::GameObject* frame = kx::GameObject::Create("Grid");
  frame->transform()->SetParent(page->transform());
  frame->AddComponent<kx::RectTransform>()->sizeDelta = view;
  kx::GameObject* cards = kx::GameObject::Create("Cards");
  cards->transform()->SetParent(frame->transform());
  auto* content = cards->AddComponent<kx::RectTransform>();
  content->anchorMin = {0.0f, 1.0f};
  content->anchorMax = {1.0f, 1.0f};
  content->pivot = {0.5f, 1.0f};
  content->sizeDelta = {0.0f, view.y};
  auto* layout = cards->AddComponent<kx::GridLayoutGroup>();
  layout->padding = {16, 16, 16, 16};
  layout->spacing = {16.0f, 16.0f};
  layout->constraint = kx::GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = columns;
  auto* scroll = frame->AddComponent<kx::ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  return scroll;
}

constexpr int kWeapons = 1800;
constexpr int kStacks = 200;
constexpr int kCards = kWeapons + kStacks;
constexpr const char* kWeaponCard = "UI/Equipment/WeaponItem";
constexpr const char* kPartCard = "UI/Equipment/WeaponPartItem";

class PageBench {
 public:
  PageBench() {
    kx::EngineOptions options;
    engine_ = std::make_unique<kx::Engine>(options);
    kx::Debug::SetEcho(false);
    services_ = kx::test::BootStageServices();
    StateManager* state = services_.state;
    state->FirstRunUserSetting();
    UserData& u = state->user;
    u.level = 30;
    u.gold = 50'000;
    u.brandValue_KMD = u.brandValue_IMT = u.brandValue_288 = u.brandValue_SVH = 200;
    const char* brands[] = {"KMD", "IMT", "288", "SVH"};
    u.invenWeaponItems.clear();
    u.invenWeaponPartItems.clear();
    for (int i = 0; i < kWeapons; ++i) {
      InvenItem w;
      w.id = 1000 + i;
      w.itemcode = std::string("WP_") + brands[i % 4] + "_00" + std::to_string(1 + i % 3);
      w.level = 1 + i % 6;
      w.isCompleteItem = true;
      w.isNewCheck = i % 2 == 0;
      u.invenWeaponItems.push_back(w);
    }
    for (int i = 0; i < kStacks; ++i) {
      InvenItem p;
      p.id = 100'000 + i;
      p.itemcode = std::string("WP_") + brands[i % 4] + "_00" + std::to_string(1 + i % 3);
      p.parts = 30 + i;
      p.level = 1;
      u.invenWeaponPartItems.push_back(p);
    }
    root_ = kx::GameObject::Create("WeaponsPage");
    root_->SetActive(false);
    // As tools/lobby_ui/weapons.py lays the page out: a 980 x 660 scroll view, four cards a row.
    scroll_ = ScrollGrid(root_, {980.0f, 660.0f}, 4);
    grid_ = scroll_->content->gameObject();
    templates_ = kx::GameObject::Create("Templates");
    templates_->transform()->SetParent(root_->transform());
    templates_->SetActive(false);
    page_ = root_->AddComponent<WeaponsPage>();
    page_->key = "WeaponsPage";
    page_->contentsLayout = grid_;
    page_->objWeaponItem = kx::Object::Instantiate(kWeaponCard, templates_->transform());
    page_->objWeaponPartItem = kx::Object::Instantiate(kPartCard, templates_->transform());
    root_->SetActive(true);
    ok_ = services_.tablesLoaded && page_->objWeaponItem && page_->objWeaponPartItem;
  }

  bool ok() const { return ok_; }
  WeaponsPage& page() { return *page_; }

  /// One frame's scroll by a card row, wrapping to the top at the end.
  void ScrollOneRow() {
    auto* content = dynamic_cast<kx::RectTransform*>(grid_->transform());
    const kx::Vector2 cell = grid_->GetComponent<kx::GridLayoutGroup>()->cellSize;
    const float depth = content->size().y - 660.0f;
    content->anchoredPosition.y += cell.y + 16.0f;
    if (content->anchoredPosition.y > depth) content->anchoredPosition.y = 0.0f;
    grid_->GetComponent<CardGrid>()->UpdateView();
  }

  /// The floor: as many bare card templates under the grid, then gone again.
  void BareCards() {
    std::vector<kx::GameObject*> cards;
    cards.reserve(kCards);
    for (int i = 0; i < kCards; ++i)
      cards.push_back(kx::Object::Instantiate(
          i < kWeapons ? page_->objWeaponItem.Get() : page_->objWeaponPartItem.Get(),
          grid_->transform()));
    for (kx::GameObject* card : cards) kx::Object::Destroy(card);
  }

 private:
  std::unique_ptr<kx::Engine> engine_;
  kx::test::StageServices services_;
  kx::GameObject* root_ = nullptr;
  kx::GameObject* grid_ = nullptr;
  kx::GameObject* templates_ = nullptr;
  kx::ScrollRect* scroll_ = nullptr;
  WeaponsPage* page_ = nullptr;
  bool ok_ = false;
};

PageBench& Bench() {
  static PageBench bench;
  return bench;
}

void BM_WeaponsPage_OpenPage(benchmark::State& state) {
  PageBench& bench = Bench();
  if (!bench.ok()) {
    state.SkipWithError("no card templates or tables");
    return;
  }
  for (auto _ : state) bench.page().OpenPage();
  state.counters["cards"] = static_cast<double>(bench.page().dicItems.size());
}
BENCHMARK(BM_WeaponsPage_OpenPage)->Unit(benchmark::kMillisecond);

void BM_WeaponsPage_ScrollOneRow(benchmark::State& state) {
  PageBench& bench = Bench();
  if (!bench.ok()) {
    state.SkipWithError("no card templates or tables");
    return;
  }
  bench.page().OpenPage();
  for (auto _ : state) bench.ScrollOneRow();
  state.counters["cards"] = static_cast<double>(bench.page().dicItems.size());
}
BENCHMARK(BM_WeaponsPage_ScrollOneRow)->Unit(benchmark::kMicrosecond);

void BM_WeaponsPage_BareCardTemplates(benchmark::State& state) {
  PageBench& bench = Bench();
  if (!bench.ok()) {
    state.SkipWithError("no card templates or tables");
    return;
  }
  for (auto _ : state) bench.BareCards();
}
BENCHMARK(BM_WeaponsPage_BareCardTemplates)->Unit(benchmark::kMillisecond);

}  // namespace

// --- the tools page ------------------------------------------------------------------------------
// Its opening on a 2,000-tool player (the sort by grade, the grade lists, the grid of the
// shipped tool card template with stars and frames, built for the rows in view) against the floor
// of as many bare tool card templates under the same grid.

namespace {

constexpr int kTools = 2000;
constexpr const char* kToolCard = "UI/Equipment/ToolItem";

class ToolsBench {
 public:
  ToolsBench() {
    // The weapons page's bench set the engine and the services up; the tools share them.
    PageBench& shared = Bench();
    StateManager* state = Core::STATE();
    const ResourceManager* rss = Core::RSS();
    if (!shared.ok() || state == nullptr || rss == nullptr) return;
    const std::vector<ToolData>& rows = rss->toolDataInfo.toolDataList;
    UserData& u = state->user;
    u.invenToolItems.clear();
    for (int i = 0; i < kTools; ++i) {
      InvenItem t;
      t.id = 500'000 + i;
      t.itemcode = rows[static_cast<std::size_t>(i * 7) % rows.size()].itemCode;
      t.isNewCheck = i % 3 != 0;
      t.isLinkTool = i % 50 == 0;
      u.invenToolItems.push_back(t);
    }
    root_ = kx::GameObject::Create("ToolsPage");
    root_->SetActive(false);
    // As tools/lobby_ui/tools.py lays the page out: an 840 x 620 scroll view, five cards a row
    // (the page sizes the cells when it is first shown).
    grid_ = ScrollGrid(root_, {840.0f, 620.0f}, 5)->content->gameObject();
    kx::GameObject* templates = kx::GameObject::Create("Templates");
    templates->transform()->SetParent(root_->transform());
    templates->SetActive(false);
    kx::GameObject* check = kx::GameObject::Create("GradeCheck");
    check->transform()->SetParent(root_->transform());
    page_ = root_->AddComponent<ToolsPage>();
    page_->key = "ToolsPage";
    page_->contentsLayout = grid_;
    page_->gradeCheck = check;
    page_->objToolItem = kx::Object::Instantiate(kToolCard, templates->transform());
    root_->SetActive(true);
    ok_ = page_->objToolItem;
  }

  bool ok() const { return ok_; }
  ToolsPage& page() { return *page_; }

  void BareCards() {
    std::vector<kx::GameObject*> cards;
    cards.reserve(kTools);
    for (int i = 0; i < kTools; ++i)
      cards.push_back(kx::Object::Instantiate(page_->objToolItem.Get(), grid_->transform()));
    for (kx::GameObject* card : cards) kx::Object::Destroy(card);
  }

 private:
  kx::GameObject* root_ = nullptr;
  kx::GameObject* grid_ = nullptr;
  ToolsPage* page_ = nullptr;
  bool ok_ = false;
};

ToolsBench& Tools() {
  static ToolsBench bench;
  return bench;
}

void BM_ToolsPage_OpenPage(benchmark::State& state) {
  ToolsBench& bench = Tools();
  if (!bench.ok()) {
    state.SkipWithError("no card template or tables");
    return;
  }
  for (auto _ : state) bench.page().OpenPage();
  state.counters["cards"] = static_cast<double>(bench.page().dicItems.size());
}
BENCHMARK(BM_ToolsPage_OpenPage)->Unit(benchmark::kMillisecond);

void BM_ToolsPage_BareCardTemplates(benchmark::State& state) {
  ToolsBench& bench = Tools();
  if (!bench.ok()) {
    state.SkipWithError("no card template or tables");
    return;
  }
  for (auto _ : state) bench.BareCards();
}
BENCHMARK(BM_ToolsPage_BareCardTemplates)->Unit(benchmark::kMillisecond);

}  // namespace
