// The story dialogue player on its fixture canvas: the pure rules (screen match, typing time),
// the spoken rows with their slots, highlight and taps, narration with skip, the scene table, a
// key without a script.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/in_game_core.h"
#include "engine/anim/sorting_group.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "stage_ui/dialogue_ui.h"
#include "state/state_manager.h"
#include "tests/stage_ui/dialogue_fixture.h"

namespace {

using namespace dialogue_test;
using kx::GameObject;

TEST(DialogueUIRules, ScreenMatchAndTypingTime) {
  struct Match {
    float w, h;
    kx::Vector2 base;
    float match;
  };
  // A base or screen height of zero gives no usable ratio and expects 1. Otherwise the screen
  // ratio is compared with the base ratio, 16/9 or about 1.78: 1280x1024 is 1.25, narrower, so 0;
  // 2400x1080 is about 2.22, wider, so 1; 1600x900 is equal and counts as 1.
  for (const Match& c :
       {Match{1920, 1080, {0, 0}, 1}, Match{1920, 0, {16, 9}, 1}, Match{1280, 1024, {16, 9}, 0},
        Match{2400, 1080, {16, 9}, 1}, Match{1600, 900, {16, 9}, 1}})
    EXPECT_EQ(DialogueUI::MatchFor(c.w, c.h, c.base), c.match) << c.w << "x" << c.h;
  // Code points of the raw line, tags included.
  EXPECT_FLOAT_EQ(DialogueUI::TypeSeconds(""), 0.0f);
  // Three syllables take nine bytes in UTF-8 but count as three, so 0.12 s; counting bytes would
  // give 0.36 s.
  EXPECT_FLOAT_EQ(DialogueUI::TypeSeconds("가나다"), 3 * 0.04f);
  // Three characters for the opening tag, one syllable and four for the closing tag make 8, so
  // 0.32 s.
  EXPECT_FLOAT_EQ(DialogueUI::TypeSeconds("<b>가</b>"), 8 * 0.04f);
}

TEST_F(DialogueUITest, SpokenRowsTypeUnscaledPlaceSlotsAndHighlightTheSpeaker) {
  kx::Time::SetTimeScale(0.0f);  // a paused stage: the typing runs on unscaled time
  // Has to be empty before the second row is shown, because that row is spoken by the user and is
  // expected to fall back to the default name.
  Core::STATE()->user.accountName = "";
  const std::string line = "가나다라마바사아자차카타";  // 12 characters: 0.48 s
  // The index in the appear array is the slot: Megi takes 0 and Didi 1, and the second row adds
  // Amber in 2 without clearing the others.
  Play({Spoken(EDialogueType::Dialogue, Megi, line, {Megi, Didi, N}),
        Spoken(EDialogueType::Dialogue, ECharacterName::User, "", {N, N, Amber})});
  // Three frames end well inside the 0.48 s of typing, so the text must be partly there.
  harness->Step(3);
  EXPECT_TRUE(ui->objDialogue->activeSelf());
  EXPECT_TRUE(ui->objDialogueWindow->activeSelf());
  EXPECT_GT(ui->txtDialogue->text.size(), 0u);
  // Both sizes are in bytes; the full line of 12 syllables is 36.
  EXPECT_LT(ui->txtDialogue->text.size(), line.size()) << "typed character by character";
  EXPECT_EQ(Portrait("Megi")->transform()->localPosition(), kx::Vector3(-450, -400, 0));
  EXPECT_EQ(Portrait("Didi")->transform()->localPosition(), kx::Vector3(0, -250, 0));
  EXPECT_EQ(Portrait("Didi")->GetComponent<kx::SortingGroup>()->sortingOrder, 633);
  // Megi speaks, so its portrait keeps full scale and white, while Didi is shrunk to 1.9 and
  // dimmed to 0.6.
  EXPECT_EQ(Portrait("Megi")->transform()->localScale(), kx::Vector3(2, 2, 1));
  EXPECT_EQ(Tint("Megi"), kx::Color::white());
  EXPECT_EQ(Portrait("Didi")->transform()->localScale(), kx::Vector3(1.9f, 1.9f, 1));
  EXPECT_EQ(Tint("Didi"), kx::Color(0.6f, 0.6f, 0.6f, 1));

  Tap();  // completes the line, stays on the row
  harness->Step(2);
  EXPECT_EQ(ui->txtDialogue->text, line);
  // Amber arrives only with the second row, so an empty slot 2 proves that the first tap did not
  // advance.
  EXPECT_EQ(ui->sequenceList[2], "");
  Tap();  // advances
  harness->Step(2);
  EXPECT_EQ(ui->sequenceList[2], "Amber");

  // The player's row: empty line, default nickname, every filled slot dimmed; still waits.
  EXPECT_FALSE(ui->objDialogueWindow->activeSelf());
  EXPECT_EQ(ui->txtName->text, DialogueUI::kDefaultUserName);
  // The user stands in none of the slots, so nobody is highlighted and Megi loses the highlight it
  // had in the first row.
  for (const char* name : {"Megi", "Didi", "Amber"})
    EXPECT_EQ(Tint(name), kx::Color(0.6f, 0.6f, 0.6f, 1)) << name;
  harness->Step(30);
  EXPECT_TRUE(walk.running()) << "an empty line waits for a tap";
  Tap();
  harness->Step(3);
  EXPECT_FALSE(walk.running());
  EXPECT_FALSE(ui->objDialogue->activeSelf());
  EXPECT_FALSE(ui->objCheckBtn->activeSelf());
  for (const char* name : {"Megi", "Didi", "Amber"})
    EXPECT_TRUE(Portrait(name)->activeSelf()) << "portraits stay after the end: " << name;
}

TEST_F(DialogueUITest, AppearAndExitInOneSlotLeavesItHidden) {
  // Slot 1 both receives Megi and is marked as an exit in the same row, and the exit wins. A row
  // of type None needs no tap, so the routine ends within three frames.
  Play({Spoken(EDialogueType::None, N, "", {N, Megi, N}, {false, true, false})});
  harness->Step(3);
  EXPECT_FALSE(walk.running());
  EXPECT_FALSE(Portrait("Megi")->activeSelf());
  EXPECT_EQ(ui->sequenceList[1], "Megi") << "the slot keeps its name";
}

TEST_F(DialogueUITest, SkipDuringNarrationFadesOutThenDropsTheRest) {
  // Only the second row would put Didi in slot 1, so that slot later shows whether dropped rows
  // still place portraits.
  Play({Spoken(EDialogueType::Narration, N, "옛날에", {Megi, N, N}),
        Spoken(EDialogueType::Dialogue, Megi, "안녕", {N, Didi, N}),
        Spoken(EDialogueType::Dialogue, Didi, "그래")});
  harness->Step(20);  // faded in
  EXPECT_TRUE(ui->objNarration->activeSelf());
  EXPECT_EQ(ui->txtNarration->text, "옛날에");
  // Both presses fall in the same frame, with no step between them, so the second meets a skip
  // that is already under way.
  ui->SkipCheck();
  ui->SkipCheck();  // a second press does nothing
  EXPECT_FALSE(ui->checkBtn->enabled());
  // Ten frames are fewer than the 17 of the fade-out, so the panel is still up; the 12 below bring
  // the total to 22, past its end.
  harness->Step(10);
  EXPECT_TRUE(ui->objNarration->activeSelf()) << "the fade-out runs its 17 frames";
  harness->Step(12);
  EXPECT_FALSE(walk.running());
  EXPECT_FALSE(ui->objNarration->activeSelf());
  EXPECT_FALSE(Portrait("Megi")->activeSelf()) << "dropped spoken rows hide the portraits";
  EXPECT_EQ(ui->sequenceList[1], "") << "dropped rows place nobody";
}

// Runs one script under four scene names on the same ui, so each round also depends on the
// previous one having cleaned up.
TEST_F(DialogueUITest, TheSceneDecidesPauseSkipAndFilm) {
  struct Case {
    const char* scene;
    bool paused, skip, film;
  };
  // Present in every round, so the differences between the cases come from the scene name alone.
  auto* core = GameObject::Create("InGameCore")->AddComponent<InGameCore>();
  // The line is empty, so the row waits for a tap and the state during the dialogue can be checked
  // at leisure.
  Core::RSS()->dialogueData.dialogueAsset.assetData["TestKey"] = {
      Spoken(EDialogueType::Dialogue, Megi, "", {Megi, N, N})};
  // Tutorial and stage scenes both pause, but only the stage offers the skip button; the prologue
  // shows the film and keeps time running; the lobby gets none of the three.
  for (const Case& c :
       {Case{"Tutorial_2", true, false, false}, Case{"Stage_1_1", true, true, false},
        Case{"Prolog", false, false, true}, Case{"Lobby", false, false, false}}) {
    SCOPED_TRACE(c.scene);
    Core::STATE()->currentPlayScene = c.scene;
    walk = ui->StartRoutine(ui->DialogueRootine("TestKey"));
    harness->Step(2);
    EXPECT_TRUE(ui->playingDialogue);
    EXPECT_EQ(kx::Time::timeScale() == 0.0f, c.paused);
    EXPECT_EQ(ui->objSkip->activeSelf(), c.skip);
    EXPECT_EQ(ui->objFilm->activeSelf(), c.film);
    Tap();
    harness->Step(3);
    EXPECT_FALSE(walk.running());
    EXPECT_FALSE(ui->playingDialogue);
    EXPECT_EQ(kx::Time::timeScale(), 1.0f) << "never a stage left paused";
    EXPECT_FALSE(ui->objSkip->activeSelf());
    EXPECT_FALSE(ui->objFilm->activeSelf());
  }
  (void)core;
}

TEST_F(DialogueUITest, ADialogueWhoseCallerGoesAwayEndsCleanly) {
  // The dialogue runs on its caller's object; a scene change takes that (and maybe the stage)
  // away mid-dialogue.
  struct Case {
    const char* scene;
    bool stageGoesToo;
  };
  // The narration comes first so that its panel is open when the caller is destroyed; the second
  // row is never reached.
  Core::RSS()->dialogueData.dialogueAsset.assetData["TestKey"] = {
      Spoken(EDialogueType::Narration, N, "옛날에"), Spoken(EDialogueType::Dialogue, Megi, "")};
  for (const Case& c :
       {Case{"Stage_1_1", false}, Case{"Tutorial_1", true}, Case{"Prolog", false}}) {
    SCOPED_TRACE(c.scene);
    // Created anew in each round because one case destroys it along with the caller.
    auto* core = GameObject::Create("InGameCore")->AddComponent<InGameCore>();
    Core::STATE()->currentPlayScene = c.scene;
    GameObject* caller = GameObject::Create("Caller");
    // The Button serves only as a component to own the routine: started on the caller rather than
    // on ui, the routine is dropped when the caller is destroyed.
    caller->AddComponent<kx::Button>()->StartRoutine(ui->DialogueRootine("TestKey"));
    harness->Step(5);
    ASSERT_TRUE(ui->playingDialogue);
    ASSERT_TRUE(ui->objNarration->activeSelf());
    // Sampled while the dialogue runs: true in the stage and tutorial scenes, false in the
    // prologue.
    EXPECT_EQ(DialogueUI::HoldsStage(), std::string(c.scene) != "Prolog");
    kx::Object::Destroy(caller);
    if (c.stageGoesToo) kx::Object::Destroy(core->gameObject());
    harness->Step(2);
    EXPECT_FALSE(ui->playingDialogue);
    EXPECT_FALSE(DialogueUI::HoldsStage());
    EXPECT_EQ(kx::Time::timeScale(), 1.0f) << "never a stage left paused";
    // With the stage destroyed, core no longer points to a live object, so gamePause is read only
    // in the other cases.
    if (!c.stageGoesToo) {
      EXPECT_FALSE(core->gamePause);
    }
    for (GameObject* panel : {ui->objNarration.Get(), ui->objDialogue.Get(), ui->objCheckBtn.Get(),
                              ui->objSkip.Get(), ui->objFilm.Get()})
      EXPECT_FALSE(panel->activeSelf()) << panel->name();
    EXPECT_FALSE(ui->checkBtn->enabled());
    // Removes the surviving stage, and the step after it gives the removal a frame before the next
    // round creates its own InGameCore.
    if (!c.stageGoesToo) kx::Object::Destroy(core->gameObject());
    harness->Step(1);
  }
}

// A lobby dialogue is cut by the load of the next scene, whose own dialogue starts before the
// old routine is seen dropped: the drop ends only its own dialogue, not the new one.
TEST_F(DialogueUITest, ADroppedDialogueLeavesTheNextOneRunning) {
  Core::RSS()->dialogueData.dialogueAsset.assetData["TestKey"] = {
      Spoken(EDialogueType::Narration, N, "옛날에"), Spoken(EDialogueType::Dialogue, Megi, "")};
  Core::STATE()->currentPlayScene = "Lobby";
  GameObject* lobbyCaller = GameObject::Create("LobbyCaller");
  lobbyCaller->AddComponent<kx::Button>()->StartRoutine(ui->DialogueRootine("TestKey"));
  harness->Step(2);
  ASSERT_TRUE(ui->playingDialogue);
  // No step follows before the second dialogue starts, so the first has not yet been seen as
  // dropped; a step here would remove the overlap under test.
  kx::Object::Destroy(lobbyCaller);
  Core::STATE()->currentPlayScene = "Prolog";
  GameObject* prologCaller = GameObject::Create("PrologCaller");
  prologCaller->AddComponent<kx::Button>()->StartRoutine(ui->DialogueRootine("TestKey"));
  harness->Step(2);
  EXPECT_TRUE(ui->playingDialogue);
  EXPECT_TRUE(ui->objNarration->activeSelf());
  // The second dialogue must still end with its own caller, which shows that the first drop did
  // not merely disable the clean-up.
  kx::Object::Destroy(prologCaller);
  harness->Step(2);
  EXPECT_FALSE(ui->playingDialogue);
}

TEST_F(DialogueUITest, AKeyWithoutAScriptEndsAtOnceAndResumesTheStage) {
  // Registered before the routine starts, because the unknown key is reported while it runs.
  harness->ExpectError("다이얼로그 키가 없거나 잘못 입력되었습니다.");
  GameObject::Create("InGameCore")->AddComponent<InGameCore>();
  Core::STATE()->currentPlayScene = "Chapter_1_3";
  walk = ui->StartRoutine(ui->DialogueRootine("NoSuchKey"));
  // Checked before any step: starting the routine already marks the dialogue as playing and pauses
  // the chapter scene, so the early end has a pause to undo.
  EXPECT_TRUE(ui->playingDialogue);
  EXPECT_EQ(kx::Time::timeScale(), 0.0f);
  harness->Step(2);
  // No tap was given, so a key without rows must end by itself and restore the time scale.
  EXPECT_FALSE(walk.running());
  EXPECT_FALSE(ui->playingDialogue);
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);
  EXPECT_FALSE(ui->objCheckBtn->activeSelf());
  EXPECT_FALSE(ui->objSkip->activeSelf());
}

}  // namespace
