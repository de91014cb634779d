/*
 * Wires a DialogueUI by hand on a booted game, so tests drive its real routines and read its
 * panels, texts and portraits directly. SetUp boots, creates and links the objects and calls Init
 * last. A test then builds rows with Spoken, starts them through Play or DialogueRootine, steps
 * the harness frame by frame and answers waiting rows with Tap. The time scale and
 * DialogueUI::instance are global state, so TearDown resets both before the next test.
 */
#pragma once
// The story dialogue player on a small fixture canvas in a booted game: panels, texts, the check
// button with its tween animation, the background frame, both background images and the overlay
// (images), and three portraits with a sprite each. Scripts go straight into the loaded tables.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/anim/sorting_group.h"
#include "engine/anim/sprite_renderer.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "stage_ui/dialogue_ui.h"
#include "tests/foundation/boot_fixture.h"

namespace dialogue_test {

using kx::GameObject;

inline GameObject* ChildObject(GameObject* parent, const std::string& name) {
  GameObject* obj = GameObject::Create(name);
  obj->transform()->SetParent(parent->transform(), false);
  return obj;
}

// Builds one script row and derives its two check flags from the arrays: a flag is set once its
// array differs from the default. With exits {false, true, false}, exitCheck is true; with exits
// left out it is false.
inline DialogueDataSet Spoken(EDialogueType type, ECharacterName speaker, std::string line,
                              std::array<ECharacterName, 3> appear = {},
                              std::array<bool, 3> exits = {}) {
  Dialogue row;
  row.dialougeType = type;
  row.name = speaker;
  // The same line fills all four entries, so the expected text does not depend on which entry the
  // player reads.
  row.textList = {line, line, line, line};
  row.appearCharacterName = appear;
  row.appearCheck = appear != std::array<ECharacterName, 3>{};
  row.posCheck = exits;
  row.exitCheck = exits != std::array<bool, 3>{};
  DialogueDataSet set;
  set.eActionType = EActionType::Dialogue;
  set.dialogue = row;
  return set;
}

// None leaves a slot as it was: after {Megi, Didi, N} and then {N, N, Amber}, all three portraits
// are in place.
inline constexpr ECharacterName N = ECharacterName::None;
inline constexpr ECharacterName Megi = ECharacterName::Megi;
inline constexpr ECharacterName Didi = ECharacterName::Didi;
inline constexpr ECharacterName Amber = ECharacterName::Amber;

class DialogueUITest : public boot_test::BootTest {
 protected:
  DialogueUI* ui = nullptr;
  kx::RoutineHandle walk;

  void SetUp() override {
    BootTest::SetUp();
    BeforeBoot();
    // A failed boot leaves SetUp here with ui still null; the test body is then skipped but
    // TearDown still runs, which is why TearDown never touches ui.
    ASSERT_TRUE(BootToTitle());
    // Cleared before the new component is added, so no pointer from the boot or an earlier test is
    // still in place.
    DialogueUI::instance = nullptr;
    GameObject* canvas = GameObject::Create("DialogueUI");
    ui = canvas->AddComponent<DialogueUI>();
    ui->objBgFrame = ChildObject(canvas, "BgFrame");
    ui->objBgImg1 = ChildObject(canvas, "BgImg1");
    ui->objBgImg2 = ChildObject(canvas, "BgImg2");
    ui->objScreenEffect = ChildObject(canvas, "ScreenEffect");
    for (GameObject* image : {ui->objBgFrame.Get(), ui->objBgImg1.Get(), ui->objBgImg2.Get(),
                              ui->objScreenEffect.Get()})
      image->AddComponent<kx::Image>();
    ui->objDialogue = ChildObject(canvas, "Dialogue");
    ui->objDialogueWindow = ChildObject(ui->objDialogue.Get(), "Window");
    ui->objDialogueName = ChildObject(ui->objDialogue.Get(), "Name");
    ui->objNarration = ChildObject(canvas, "Narration");
    ui->objNarrationWindow = ChildObject(ui->objNarration.Get(), "NarrationWindow");
    ui->objNarrationWindow->AddComponent<kx::Image>();
    ui->objCheckBtn = ChildObject(canvas, "CheckBtn");
    ui->checkBtn = ui->objCheckBtn->AddComponent<kx::Button>();
    auto* pulse = ui->objCheckBtn->AddComponent<kx::TweenAnimation>();
    pulse->autoPlay = false;
    pulse->endValueV3 = {1.1f, 1.1f, 1.0f};
    ui->objFilm = ChildObject(canvas, "Film");
    ui->objSkip = ChildObject(canvas, "Skip");
    ui->txtDialogue = ChildObject(ui->objDialogueWindow.Get(), "Text")->AddComponent<kx::Text>();
    ui->txtName = ChildObject(ui->objDialogueName.Get(), "Text")->AddComponent<kx::Text>();
    ui->txtNarration = ChildObject(ui->objNarrationWindow.Get(), "Text")->AddComponent<kx::Text>();
    // Tests look portraits up by the short name, "Megi" for "Megi_Portrait". Nothing in the
    // fixture fills dicCharacter itself, so the portraits have to be in objCharacters before Init.
    for (const char* name : {"Megi_Portrait", "Didi_Portrait", "Amber_Portrait"}) {
      GameObject* portrait = ChildObject(canvas, name);
      portrait->AddComponent<kx::SortingGroup>();
      // A base scale other than 1 shows whether the player respects it: the speaker is expected at
      // 2, the others at 1.9.
      portrait->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
      // As shipped: a portrait on the canvas is an image.
      ChildObject(portrait, "Art")->AddComponent<kx::Image>();
      ui->objCharacters.push_back(portrait);
    }
    ui->Init();
  }
  void TearDown() override {
    kx::Time::SetTimeScale(1.0f);
    DialogueUI::instance = nullptr;
    BootTest::TearDown();
  }

  /// Runs before the boot (a test may switch to a copy of the content there).
  virtual void BeforeBoot() {}

  // Replaces the whole script under "TestKey" and enters at StoryLine; tests of the scene rules
  // start DialogueRootine instead. The handle stays in walk so that a test can ask whether the
  // script has ended.
  void Play(std::vector<DialogueDataSet> rows) {
    Core::RSS()->dialogueData.dialogueAsset.assetData["TestKey"] = std::move(rows);
    walk = ui->StartRoutine(ui->StoryLine("TestKey"));
  }
  GameObject* Portrait(const std::string& name) { return ui->dicCharacter.at(name).Get(); }
  // The colour comes from the Image on the "Art" child, since the portrait object carries none.
  kx::Color Tint(const std::string& name) {
    return Portrait(name)->GetComponentInChildren<kx::Image>(true)->color;
  }
  // Calls the handler directly, past the button, so the enabled state has to be checked here. A
  // failed check returns from Tap only: the story does not advance, but the test body goes on.
  void Tap() {
    ASSERT_TRUE(ui->checkBtn->enabled()) << "a tap only arrives while the button is enabled";
    ui->NextStoryBtn();
  }
};

}  // namespace dialogue_test
