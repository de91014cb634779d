// The title's pop-ups as a player sees them on a 1280 x 720 screen, drawn headless: in the login,
// nickname and consent steps, in each of the four languages, no two visible widgets side by side
// touch, every widget lies inside its panel (a text inside its widget, as it is drawn), and each
// pop-up sits on a veil that dims the logo beneath it.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/rect.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_graphics.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/text/localized_text.h"
#include "tests/state/title_fixture.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
/// Pixels a drawn text may pass its rectangle by (the font's rounding).
constexpr float kSlack = 0.5f;

kx::Rect ScreenRect(const kx::GameObject& o) {
  const auto* rt = dynamic_cast<const kx::RectTransform*>(o.transform());
  return rt != nullptr ? rt->screenRect() : kx::Rect{};
}

bool Inside(const kx::Rect& inner, const kx::Rect& outer) {
  return inner.xMin() >= outer.xMin() - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
         inner.yMin() >= outer.yMin() - kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

/// Rectangles that share more than an edge.
bool Overlap(const kx::Rect& a, const kx::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

/// True when one of the object's own graphics puts something on the screen.
bool DrawsItself(const kx::GameObject& o) {
  for (const kx::Graphic* g : o.GetComponents<kx::Graphic>()) {
    if (!g->isActiveAndEnabled() || !(g->effectiveAlpha() > 0.0f)) continue;
    if (const auto* text = dynamic_cast<const kx::Text*>(g); text != nullptr && text->text.empty())
      continue;
    return true;
  }
  return false;
}

bool Visible(const kx::GameObject& o) {
  if (!o.activeInHierarchy()) return false;
  if (DrawsItself(o)) return true;
  const kx::Transform* t = o.transform();
  for (std::size_t i = 0; i < t->childCount(); ++i)
    if (Visible(*t->GetChild(i)->gameObject())) return true;
  return false;
}

std::vector<kx::GameObject*> VisibleChildren(const kx::GameObject& o) {
  std::vector<kx::GameObject*> out;
  const kx::Transform* t = o.transform();
  for (std::size_t i = 0; i < t->childCount(); ++i)
    if (kx::GameObject* child = t->GetChild(i)->gameObject(); Visible(*child)) out.push_back(child);
  return out;
}

class TitleLayout : public TitleTest {
 protected:
  void BootDrawn() {
    Boot(true);
    render_ = harness->engine().GetSystem<kx::RenderSystem>();
    ASSERT_NE(render_, nullptr);
    render_->SetHeadlessSize(kWidth, kHeight);
    render_->SetDrawHeadless(true);
    harness->Step();
    ASSERT_NE(render_->renderer(), nullptr);
    ASSERT_TRUE(render_->renderer()->text().available()) << "NanumGothic is missing (fonts-nanum)";
  }

  /// The size the label's text is drawn at (the render pass's font size and wrapping).
  kx::RenderPoint DrawnSize(const kx::Text& text, const kx::Rect& rect) {
    const float pixels =
        static_cast<float>(text.fontSize) * std::abs(text.rectTransform()->lossyScale().y);
    return render_->renderer()->text().Measure(text.text, pixels, text.supportRichText, rect.width);
  }

  /// The visible children of `o` lie inside it and apart from each other; its text fits.
  void ExpectContentFits(const kx::GameObject& o, const std::string& path,
                         const std::string& lang) {
    const kx::Rect box = ScreenRect(o);
    if (const kx::Text* text = o.GetComponent<kx::Text>(); text != nullptr && DrawsItself(o)) {
      const kx::RenderPoint drawn = DrawnSize(*text, box);
      EXPECT_LE(drawn.x, box.width + kSlack)
          << lang << " " << path << ": \"" << text->text << "\" is wider than its widget";
      EXPECT_LE(drawn.y, box.height + kSlack)
          << lang << " " << path << ": \"" << text->text << "\" is taller than its widget";
    }
    const std::vector<kx::GameObject*> children = VisibleChildren(o);
    ExpectApart(children, path, lang);
    for (const kx::GameObject* child : children) {
      const std::string at = path + "/" + child->name();
      EXPECT_TRUE(Inside(ScreenRect(*child), box)) << lang << " " << at << " leaves " << path;
      ExpectContentFits(*child, at, lang);
    }
  }

  void ExpectApart(const std::vector<kx::GameObject*>& widgets, const std::string& path,
                   const std::string& lang) {
    for (std::size_t i = 0; i < widgets.size(); ++i)
      for (std::size_t j = i + 1; j < widgets.size(); ++j)
        EXPECT_FALSE(Overlap(ScreenRect(*widgets[i]), ScreenRect(*widgets[j])))
            << lang << " " << path << ": " << widgets[i]->name() << " and " << widgets[j]->name()
            << " overlap";
  }

  /// A pop-up is a veil over the whole screen holding its Panel and, on it, its widgets.
  void ExpectPopUpLaidOut(const std::string& path, const std::string& lang) {
    const kx::GameObject* pop = harness->Find(path);
    ASSERT_NE(pop, nullptr) << path;
    ASSERT_TRUE(Visible(*pop)) << path;
    EXPECT_TRUE(Inside(kx::Rect{0, 0, kWidth, kHeight}, ScreenRect(*pop)))
        << path << ": the veil does not cover the screen";
    const kx::GameObject* panel = harness->Find(path + "/Panel");
    ASSERT_NE(panel, nullptr) << path;
    ASSERT_TRUE(DrawsItself(*panel)) << path;
    const kx::Rect panelRect = ScreenRect(*panel);
    std::vector<kx::GameObject*> widgets = VisibleChildren(*pop);
    std::erase(widgets, panel);
    ASSERT_FALSE(widgets.empty()) << path;
    ExpectApart(widgets, path, lang);
    for (const kx::GameObject* widget : widgets) {
      const std::string at = path + "/" + widget->name();
      EXPECT_TRUE(Inside(ScreenRect(*widget), panelRect))
          << lang << " " << at << " leaves the panel";
      ExpectContentFits(*widget, at, lang);
    }
  }

  /// The pop-up's layout in each language, then Korean again.
  void ExpectLaidOutInEveryLanguage(const std::string& path) {
    for (const char* lang : {"English", "Japanese", "Russian", "Korean"}) {
      SetLanguage(lang);
      ExpectPopUpLaidOut(path, lang);
    }
  }

  void SetLanguage(const std::string& lang) {
    Core::RSS()->localData.SetCurrentLanguage(lang);
    for (LocalizedText* label :
         harness->Find("Canvas")->GetComponentsInChildren<LocalizedText>(true))
      label->UpdateLanuageSetting();
    harness->Step();
  }

  /// The brightest red in the logo's rectangle as drawn in the last frame.
  int LogoBrightness() {
    const kx::Rect logo = ScreenRect(*harness->Find("Canvas/Logo"));
    int brightest = 0;
    for (int y = static_cast<int>(logo.yMin()); y < static_cast<int>(logo.yMax()); y += 2)
      for (int x = static_cast<int>(logo.xMin()); x < static_cast<int>(logo.xMax()); x += 2)
        brightest = std::max(
            brightest,
            static_cast<int>(kx::RenderColor::Byte(render_->renderer()->ReadPixel(x, y).r)));
    return brightest;
  }

  int DrawIndex(const std::string& path) {
    const kx::GameObject* o = harness->Find(path);
    for (const kx::UiDrawItem& item : kx::UiGraphics::InDrawOrder())
      if (o != nullptr && item.graphic->gameObject() == o) return item.drawIndex;
    return -1;
  }

  kx::RenderSystem* render_ = nullptr;
};

TEST_F(TitleLayout, LoginNicknameAndConsentStepsKeepEveryWidgetApartAndInsideItsPanel) {
  BootDrawn();
  ASSERT_TRUE(WaitShown("Canvas/LoginPop", 60));
  ExpectLaidOutInEveryLanguage("Canvas/LoginPop");

  Tap("Canvas/LoginPop/GoogleBt");
  ASSERT_TRUE(WaitShown("Canvas/NickNamePop", 120));
  EXPECT_TRUE(Shown("Canvas/NickNamePop/Input/Placeholder"));
  ExpectLaidOutInEveryLanguage("Canvas/NickNamePop");
  EnterNick(" Pilot");  // refused: it starts with a space
  ASSERT_TRUE(harness->RunUntil([&] { return !TextAt("Canvas/NickNamePop/Err").empty(); }, 60));
  Tap("Canvas/NickNamePop/Input");
  kx::Input::PushText("Pilot");
  harness->Step(2);
  ExpectLaidOutInEveryLanguage("Canvas/NickNamePop");  // the refusal and a typed name shown
  Tap("Canvas/NickNamePop/OkBt");

  ASSERT_TRUE(WaitShown("Canvas/TermsPop", 600));
  ExpectLaidOutInEveryLanguage("Canvas/TermsPop");
  Tap("Canvas/TermsPop/TermsOfService");
  Tap("Canvas/TermsPop/PrivacyPolicy");
  ASSERT_TRUE(Shown("Canvas/TermsPop/PrivacyPolicy/Box/Check"));
  ExpectLaidOutInEveryLanguage("Canvas/TermsPop");  // both ticks shown, before it closes
  // The gauge below the pop-up: its percentage over the bar, clear of the panel.
  ASSERT_TRUE(Shown("Canvas/Gage"));
  const kx::Rect panel = ScreenRect(*harness->Find("Canvas/TermsPop/Panel"));
  EXPECT_FALSE(Overlap(ScreenRect(*harness->Find("Canvas/Gage")), panel));
  EXPECT_FALSE(Overlap(ScreenRect(*harness->Find("Canvas/Gage/Ratio")), panel));
  EXPECT_FALSE(Overlap(ScreenRect(*harness->Find("Canvas/Gage/Ratio")),
                       ScreenRect(*harness->Find("Canvas/Gage"))));
}

TEST_F(TitleLayout, PopUpsLieOnAVeilThatDimsTheLogoAndTheNoticeStaysAboveIt) {
  BootDrawn();
  ASSERT_TRUE(WaitShown("Canvas/LoginPop", 60));
  kx::GameObject* pop = harness->Find("Canvas/LoginPop");
  harness->Step();
  const int dimmed = LogoBrightness();
  EXPECT_GT(DrawIndex("Canvas/LoginPop"), DrawIndex("Canvas/Logo"));
  // A message shown with a pop-up (a failed sign-in) is drawn over its veil and panel.
  harness->Find("Canvas/Notice/Text")->GetComponent<kx::Text>()->text = "notice";
  harness->Find("Canvas/Notice")->SetActive(true);
  EXPECT_GT(DrawIndex("Canvas/Notice/Text"), DrawIndex("Canvas/LoginPop/Panel"));
  const kx::Rect notice = ScreenRect(*harness->Find("Canvas/Notice/Text"));
  EXPECT_FALSE(Overlap(notice, ScreenRect(*harness->Find("Canvas/LoginPop/Panel"))));
  EXPECT_FALSE(Overlap(notice, ScreenRect(*harness->Find("Canvas/Gage"))));  // a server error
  EXPECT_FALSE(Overlap(notice, ScreenRect(*harness->Find("Canvas/Touch/Label"))));  // a save notice
  harness->Find("Canvas/Notice")->SetActive(false);

  pop->SetActive(false);
  harness->Step();
  const int bright = LogoBrightness();
  pop->SetActive(true);
  EXPECT_GT(bright, 150);              // the logo itself is drawn
  EXPECT_LT(dimmed * 10, bright * 4);  // and under the veil at most 40 % as bright
  EXPECT_GT(dimmed, 0);                // still there, only dimmed
}

}  // namespace
