// The dialogue player's effect rows on its fixture canvas, with two background pictures put into
// a copy of the content: faded backgrounds and cross-fades, cuts, a missing picture, the overlay
// fades by kind, the flash, the zoom, the end delays, sound and shake rows, and skip.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/image.h"
#include "foundation/boot/core.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/tables/resource_manager.h"
#include "stage_ui/dialogue_ui.h"
#include "tests/stage_ui/dialogue_fixture.h"

namespace {

using namespace dialogue_test;
using kx::GameObject;

// One effect row in flat form. The helpers below fill it positionally as {action, detail, end,
// value, fade, seconds}, so the field order is part of their contract: a new field belongs at the
// end, where rows that leave it out take its default.
struct EffectRow {
  EActionType action = EActionType::DisplayImage;
  EDetailType detail = EDetailType::Background;
  EEndDelayType end = EEndDelayType::None;
  std::string value;
  bool fade = false;
  float seconds = 0.0f;
};

// Spreads the flat row over the nested effect data and wraps it in a script entry of the row's
// action. A row that leaves out seconds gets an end delay time of 0.
DialogueDataSet Effect(const EffectRow& r) {
  EffectDialogue e;
  e.detailType = r.detail;
  e.endDelayType = r.end;
  e.strValue = r.value;
  e.fadeCheck = r.fade;
  e.endDelayTime = r.seconds;
  // Sound rows also carry their value as the sound's name. The mixer and the loop type are the
  // same for all of them, so the one-shot effect and the music-off row are marked as looping BGM
  // too, and only their detail type tells them apart.
  if (r.action == EActionType::SoundPlay) {
    e.soundObject = r.value;
    e.soundMixer = "BGM";
    e.loopType = EDialSoundPlayType::Loop;
  }
  DialogueDataSet set;
  set.eActionType = r.action;
  set.effectList = e;
  return set;
}

// The picture is a name under "BGImage/", except "End", which takes the shown picture away. With
// the default end the script goes on by itself; WaitInput holds the row until a tap.
DialogueDataSet Background(std::string picture, bool fade,
                           EEndDelayType end = EEndDelayType::None) {
  return Effect(
      {EActionType::DisplayImage, EDetailType::Background, end, std::move(picture), fade});
}

DialogueDataSet Screen(EDetailType detail, EEndDelayType end = EEndDelayType::None) {
  return Effect({EActionType::ScreenEffect, detail, end, ""});
}

/// A spoken row that waits for a tap: the script stays open so the end's hiding waits.
DialogueDataSet Hold() {
  return Spoken(EDialogueType::Dialogue, N, "");
}

class DialogueEffects : public DialogueUITest {
 protected:
  // Works on an editable copy of the content, so the added pictures stay out of the real one.
  // copy_file throws when its target exists, so the copy must not already hold a Room or a Street.
  void BeforeBoot() override {
    // Two pictures under "BGImage/", copied from an existing one.
    const std::filesystem::path root = EditableContent().root();
    const std::filesystem::path source = root / "images/ItemImage/GeneralItem/General_Duke_Big.png";
    std::filesystem::create_directories(root / "images/BGImage");
    for (const char* name : {"Room", "Street"})
      std::filesystem::copy_file(source, root / "images/BGImage" / (std::string(name) + ".png"));
  }

  kx::Image* Img(const kx::Ref<GameObject>& obj) { return obj->GetComponent<kx::Image>(); }
  // Reads through the component without a check, so the object must carry an Image.
  float Alpha(const kx::Ref<GameObject>& obj) { return Img(obj)->color.a; }
  /// Steps one frame at a time until `done`; the frames it took (max + 1 when never).
  int FramesUntil(const std::function<bool()>& done, int max = 200) {
    // Tests before it steps, so 0 means the condition already held on entry. A condition that
    // never holds costs max + 1 steps, 201 by default, and gives the same number, which no success
    // can return.
    for (int frames = 0; frames <= max; ++frames) {
      if (done()) return frames;
      harness->Step(1);
    }
    return max + 1;
  }
};

// A faded background picks its way by cutSequenceCheck. While it is false the picture rises
// together with its frame on the first image; once a faded row has finished and set it, the next
// one rises on the second image over the old picture.
TEST_F(DialogueEffects, AFirstFadedPictureRisesWithItsFrameTheNextCrossFades) {
  // An odd colour, so the test can tell a fade that touches only the frame's alpha from the
  // cross-fade, which paints the frame black.
  Img(ui->objBgFrame)->color = {0.2f, 0.3f, 0.4f, 1.0f};
  Play({Background("Room", true), Background("Street", true, EEndDelayType::WaitInput), Hold()});
  // Frame and picture rise together, the frame keeping its own colour: 20 steps of 0.05.
  EXPECT_TRUE(ui->objBgFrame->activeSelf());
  EXPECT_TRUE(ui->objBgImg1->activeSelf());
  EXPECT_EQ(Img(ui->objBgImg1)->sprite, "BGImage/Room");
  EXPECT_NEAR(Alpha(ui->objBgFrame), 0.05f, 1e-5f);
  EXPECT_NEAR(Alpha(ui->objBgImg1), 0.05f, 1e-5f);
  // The first step already ran inside Play, so 18 more give 0.05 + 18 * 0.05 = 0.95. That is one
  // short of the end, where the flag must still be false.
  harness->Step(18);
  EXPECT_NEAR(Alpha(ui->objBgImg1), 0.95f, 1e-5f);
  EXPECT_FALSE(ui->cutSequenceCheck);
  harness->Step(1);
  EXPECT_EQ(Alpha(ui->objBgImg1), 1.0f);
  EXPECT_EQ(Img(ui->objBgFrame)->color, kx::Color(0.2f, 0.3f, 0.4f, 1.0f));
  EXPECT_TRUE(ui->cutSequenceCheck);

  // Two frames on, the second picture cross-fades on the second image over a black frame.
  harness->Step(2);
  EXPECT_EQ(Img(ui->objBgFrame)->color, kx::Color(0, 0, 0, 1));
  EXPECT_TRUE(ui->objBgImg2->activeSelf());
  EXPECT_EQ(Img(ui->objBgImg2)->sprite, "BGImage/Street");
  EXPECT_NEAR(Alpha(ui->objBgImg2), 0.05f, 1e-5f);
  EXPECT_EQ(Alpha(ui->objBgImg1), 1.0f) << "the shown picture stays under the rising one";
  EXPECT_EQ(Img(ui->objBgImg1)->sprite, "BGImage/Room");
  // 0.05 + 19 * 0.05 = 1: on the last step the first image takes over the new picture at full
  // white and the second one is hidden, leaving it free for another cross-fade.
  harness->Step(19);
  EXPECT_EQ(Img(ui->objBgImg1)->sprite, "BGImage/Street");
  EXPECT_EQ(Img(ui->objBgImg1)->color, kx::Color::white());
  EXPECT_FALSE(ui->objBgImg2->activeSelf());
  EXPECT_TRUE(ui->checkBtn->enabled()) << "the row then waits for a tap";
  // This tap ends the background row and the next one ends the held row. Only then does the
  // dialogue close, hide its frame and clear the flag.
  Tap();
  harness->Step(3);
  Tap();
  harness->Step(3);
  EXPECT_FALSE(walk.running());
  EXPECT_FALSE(ui->cutSequenceCheck) << "cleared at the end of the dialogue";
  EXPECT_FALSE(ui->objBgFrame->activeSelf());
}

TEST_F(DialogueEffects, AFadedEndTakesThePictureAwayAndTheNextCrossFadesFromBlack) {
  Play({Background("Room", true), Background("End", true),
        Background("Street", true, EEndDelayType::WaitInput), Hold()});
  // 19 steps finish the rise begun in Play, and the End row's first step falls on the second frame
  // after it: 1 - 0.05 = 0.95. From there 19 more steps reach 0, where the picture and its frame
  // are hidden.
  harness->Step(19 + 2);  // faded in, two frames on
  EXPECT_NEAR(Alpha(ui->objBgImg1), 0.95f, 1e-5f) << "the End row falls";
  EXPECT_TRUE(ui->objBgFrame->activeSelf());
  const int frames = FramesUntil([&] { return !ui->objBgImg1->activeSelf(); });
  EXPECT_EQ(frames, 19);
  EXPECT_FALSE(ui->objBgFrame->activeSelf());
  EXPECT_TRUE(ui->cutSequenceCheck) << "a faded End counts as a faded background";
  harness->Step(2);
  // The flag survived the End row, so Street takes the cross-fade path even though no picture is
  // left under it. The frame has to be shown again, in black, while the first image stays hidden.
  EXPECT_TRUE(ui->objBgFrame->activeSelf());
  EXPECT_EQ(Img(ui->objBgFrame)->color, kx::Color(0, 0, 0, 1));
  EXPECT_TRUE(ui->objBgImg2->activeSelf());
  EXPECT_FALSE(ui->objBgImg1->activeSelf()) << "only the second image rises";
}

TEST_F(DialogueEffects, CutBackgroundsAndPicturesThatAreNotThere) {
  // A leftover alpha, as a broken-off fade would leave it: a cut has to reset the image to opaque
  // white, or the picture would show at 0.3.
  Img(ui->objBgImg1)->color = {1, 1, 1, 0.3f};
  // The third name climbs out of the picture folder with "..". It must end like a missing picture,
  // with an empty sprite, and the script must still go on to the next row.
  Play({Background("Room", false, EEndDelayType::WaitInput),
        Background("NoSuchPicture", false, EEndDelayType::WaitInput),
        Background("../../scenes/Title", false, EEndDelayType::WaitInput),
        Background("End", false, EEndDelayType::WaitInput), Hold()});
  EXPECT_TRUE(ui->objBgFrame->activeSelf());
  EXPECT_TRUE(ui->objBgImg1->activeSelf());
  EXPECT_EQ(Img(ui->objBgFrame)->color, kx::Color(0, 0, 0, 1));
  EXPECT_EQ(Img(ui->objBgImg1)->color, kx::Color::white());
  EXPECT_EQ(Img(ui->objBgImg1)->sprite, "BGImage/Room");
  for (const char* what : {"a missing picture", "a path out of the content"}) {
    Tap();
    harness->Step(2);
    EXPECT_EQ(Img(ui->objBgImg1)->sprite, "") << what << " shows nothing";
  }
  Tap();
  harness->Step(2);
  EXPECT_FALSE(ui->objBgFrame->activeSelf());
  EXPECT_FALSE(ui->objBgImg1->activeSelf());
  EXPECT_FALSE(ui->cutSequenceCheck) << "cuts never start a cross-fade";
}

TEST_F(DialogueEffects, OverlayFadesByKindWithoutShowingAHiddenOverlay) {
  struct Case {
    EDetailType detail;
    kx::Color rgb;
    bool rising;
  };
  for (const Case& c : {Case{EDetailType::BlackOut, {0, 0, 0, 1}, true},
                        Case{EDetailType::WhiteOut, {1, 1, 1, 1}, true},
                        Case{EDetailType::BloodOut, {0.8f, 0.1f, 0, 1}, true},
                        Case{EDetailType::BlackIn, {0, 0, 0, 1}, false},
                        Case{EDetailType::WhiteIn, {1, 1, 1, 1}, false},
                        Case{EDetailType::BloodIn, {0.8f, 0.1f, 0, 1}, false}}) {
    SCOPED_TRACE(static_cast<int>(c.detail));
    // Each case starts hidden, with a picture, a grey tint and the alpha its fade begins from, so
    // that the sprite, colour and visibility checked below must come from the row itself.
    ui->objScreenEffect->SetActive(false);
    Img(ui->objScreenEffect)->sprite = "UI/SomePicture";
    Img(ui->objScreenEffect)->color = {0.5f, 0.5f, 0.5f, c.rising ? 0.0f : 1.0f};
    Play({Screen(c.detail), Hold()});
    EXPECT_EQ(Img(ui->objScreenEffect)->sprite, "") << "a plain colour";
    EXPECT_EQ(ui->objScreenEffect->activeSelf(), c.rising) << "only the rising ones show it";
    const int frames =
        FramesUntil([&] { return Alpha(ui->objScreenEffect) == (c.rising ? 1 : 0); });
    EXPECT_EQ(frames, 19) << "20 steps, the first in the row's own frame";
    const kx::Color color = Img(ui->objScreenEffect)->color;
    // Alpha is replaced by 1 before comparing, because a falling fade ends at 0 while the expected
    // colours are all written opaque.
    EXPECT_EQ(kx::Color(color.r, color.g, color.b, 1), c.rgb);
    harness->Step(2);
    EXPECT_TRUE(ui->objDialogue->activeSelf()) << "then the next row";
    Tap();
    harness->Step(3);
    ASSERT_FALSE(walk.running());
  }
}

// Time scale 0 stops scaled time altogether, so a flash timed by it would never hide. At six
// frames the sum of the frame times may fall just under 0.1, hence the allowed seventh.
TEST_F(DialogueEffects, AFlashHidesAfterATenthOfASecondOfUnscaledTime) {
  kx::Time::SetTimeScale(0.0f);
  Play({Screen(EDetailType::Flash), Hold()});
  EXPECT_TRUE(ui->objScreenEffect->activeSelf());
  EXPECT_EQ(Img(ui->objScreenEffect)->color, kx::Color::white());
  // 60 frames a second: the tenth of a second is six frames.
  const int frames = FramesUntil([&] { return !ui->objScreenEffect->activeSelf(); });
  EXPECT_GE(frames, 6);
  EXPECT_LE(frames, 7);
}

TEST_F(DialogueEffects, ZoomOutShrinksFor31FramesThenSetsOne) {
  struct Case {
    bool zoomIn;
    kx::Vector3 start;
    float smallest;
  };
  // The scale drops by 0.05 a frame from wherever it stands. After a zoom-in that is 2.5 - 31 *
  // 0.05 = 0.95; from 1.2 it is 1.2 - 1.55 = -0.35, so the value passes below zero unclamped
  // before it is set to 1.
  for (const Case& c : {Case{true, {1, 1, 1}, 0.95f}, Case{false, {1.2f, 1.2f, 1}, -0.35f}}) {
    SCOPED_TRACE(c.zoomIn ? "after a zoom-in" : "from the current scale");
    ui->objBgImg1->transform()->SetLocalScale(c.start);
    // A first row that waits, so the zoom-out starts on a frame of the test's own.
    Play({c.zoomIn
              ? Screen(EDetailType::ZoomIn, EEndDelayType::WaitInput)
              : Effect({EActionType::SoundPlay, EDetailType::BgmOff, EEndDelayType::WaitInput, ""}),
          Screen(EDetailType::ZoomOut), Hold()});
    if (c.zoomIn) {
      EXPECT_EQ(ui->objBgImg1->transform()->localScale(), kx::Vector3(2.5f, 2.5f, 0));
    }
    Tap();
    int shrinking = 0;
    float last = ui->objBgImg1->transform()->localScale().x;
    // 40 frames leave room after the 31 shrinking ones for the final set to 1. That last change
    // goes upwards in both cases, so it is neither counted as shrinking nor compared with the
    // smallest value.
    for (int frame = 0; frame < 40; ++frame) {
      harness->Step(1);
      const float now = ui->objBgImg1->transform()->localScale().x;
      if (now < last - 1e-4f) ++shrinking;
      if (shrinking == 31 && now < last) {
        EXPECT_NEAR(now, c.smallest, 1e-4f);
      }
      last = now;
    }
    EXPECT_EQ(shrinking, 31);
    EXPECT_EQ(ui->objBgImg1->transform()->localScale(), kx::Vector3(1, 1, 0));
    Tap();
    harness->Step(3);
    ASSERT_FALSE(walk.running());
  }
}

TEST_F(DialogueEffects, EndDelaysOfBackgroundsAndOtherRows) {
  // A timed background row holds for its seconds of unscaled time, also while paused, and the
  // check button's tween is the timer.
  kx::Time::SetTimeScale(0.0f);
  // Half a second at 60 frames a second is 30 frames; the upper bound of 33 leaves a few frames
  // for the change of rows.
  Play({Effect({EActionType::DisplayImage, EDetailType::Background, EEndDelayType::WaitReactionEnd,
                "Room", false, 0.5f}),
        Hold()});
  const int held = FramesUntil([&] { return ui->objDialogue->activeSelf(); });
  EXPECT_GE(held, 30);
  EXPECT_LE(held, 33);
  EXPECT_FLOAT_EQ(ui->tweenCheck->duration, 0.5f);
  EXPECT_TRUE(ui->tweenCheck->isIndependentUpdate);
  harness->Step(2);  // past the empty line's typing
  Tap();
  harness->Step(3);
  ASSERT_FALSE(walk.running());

  // Overlay, sound and shake rows: a timed end goes on at once, no end delay one frame later; a
  // display row other than Background only waits.
  struct Case {
    EEndDelayType end;
    int frames;
  };
  // The 5 seconds on these rows must have no effect. With the timed end all three pass within
  // Play, so the held row is up after 0 frames; with None each costs one frame, which makes 3.
  for (const Case& c : {Case{EEndDelayType::WaitReactionEnd, 0}, Case{EEndDelayType::None, 3}}) {
    SCOPED_TRACE(static_cast<int>(c.end));
    Play({Effect({EActionType::ScreenEffect, EDetailType::ZoomIn, c.end, "", false, 5}),
          Effect({EActionType::SoundPlay, EDetailType::BgmOff, c.end, "", false, 5}),
          Effect({EActionType::Shake, EDetailType::CamShake, c.end, "", false, 5}), Hold()});
    EXPECT_EQ(FramesUntil([&] { return ui->objDialogue->activeSelf(); }), c.frames);
    harness->Step(2);
    Tap();
    harness->Step(3);
    ASSERT_FALSE(walk.running());
  }
  Play({Effect({EActionType::DisplayImage, EDetailType::Negative, EEndDelayType::None, ""}),
        Hold()});
  // Two frames, the same wait that a Background row with no end delay adds after its fade, against
  // one for the overlay, sound and shake rows.
  EXPECT_EQ(FramesUntil([&] { return ui->objDialogue->activeSelf(); }), 2);
  EXPECT_FALSE(ui->objBgFrame->activeSelf()) << "a negative row shows nothing";
}

TEST_F(DialogueEffects, SkipDropsTheEffectRowsByKind) {
  Play({Background("Room", false, EEndDelayType::WaitInput), Screen(EDetailType::BlackOut),
        Background("Street", true), Screen(EDetailType::Flash)});
  // The overlay and the second image are turned on by hand, since the rows that would show them
  // never run. Otherwise the checks that skipping hides them would pass without any hiding.
  ui->objScreenEffect->SetActive(true);
  ui->objBgImg2->SetActive(true);
  ui->SkipCheck();
  harness->Step(4);
  EXPECT_FALSE(walk.running()) << "the rest dropped within one frame";
  EXPECT_FALSE(ui->objScreenEffect->activeSelf());
  EXPECT_FALSE(ui->objBgFrame->activeSelf());
  EXPECT_FALSE(ui->objBgImg1->activeSelf());
  EXPECT_FALSE(ui->objBgImg2->activeSelf());
  // Hiding leaves the sprite alone, so it still names the last picture loaded. Street here would
  // mean that a skipped row had run.
  EXPECT_EQ(Img(ui->objBgImg1)->sprite, "BGImage/Room") << "the dropped picture never loads";
}

TEST_F(DialogueEffects, SoundRowsPlayMusicAndEffectsAndStopTheMusic) {
  SoundManager* sound = Core::SOUND();
  ASSERT_NE(sound, nullptr);
  kx::AudioSource* music = sound->bgmAudio.Get();
  ASSERT_NE(music, nullptr);
  Play({Effect({EActionType::SoundPlay, EDetailType::BSound, EEndDelayType::WaitInput, "Stage"}),
        Effect(
            {EActionType::SoundPlay, EDetailType::BSound, EEndDelayType::WaitInput, "NoSuchClip"}),
        Effect({EActionType::SoundPlay, EDetailType::ESound, EEndDelayType::WaitInput, "Button"}),
        Effect({EActionType::SoundPlay, EDetailType::BgmOff, EEndDelayType::WaitInput, ""}),
        Hold()});
  // Loaded again by name to compare with the playing clip, so the check needs the loader to give
  // an equal pointer for the same path and name.
  const kx::AudioClipPtr stage = Core::RSS()->LoadAudioClip(SoundManager::kMusicPath, "Stage");
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(music->clip, stage);
  EXPECT_TRUE(music->loop);
  EXPECT_TRUE(music->isPlaying());
  Tap();
  harness->Step(1);
  EXPECT_EQ(music->clip, stage) << "a missing clip plays nothing and leaves the music";
  EXPECT_TRUE(music->isPlaying());
  Tap();
  harness->Step(1);
  const kx::AudioSource* effects = ui->gameObject()->GetComponent<kx::AudioSource>();
  ASSERT_NE(effects, nullptr) << "one-shots play on the player's own source";
  EXPECT_TRUE(effects->isPlaying());
  EXPECT_TRUE(music->isPlaying());
  // Moves on to the music-off row. The music played on through the missing clip and the one-shot,
  // so this row alone stops it.
  Tap();
  harness->Step(1);
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(DialogueEffects, ShakesMoveCanvasAndCameraBrieflyAndComeBackToRest) {
  kx::Time::SetTimeScale(0.0f);
  GameObject* camera = GameObject::Create("Camera");
  // A rest position away from the origin, so that coming back to it differs from being reset to
  // zero.
  camera->transform()->SetLocalPosition({3, 4, -10});
  ui->cam = camera;
  const kx::Vector3 frame = ui->objDialogue->transform()->localPosition();
  Play({Effect({EActionType::Shake, EDetailType::AllShake, EEndDelayType::None, ""}),
        Spoken(EDialogueType::Dialogue, Megi, "가", {Megi, N, N})});
  // Five frames are inside the shake, and the next row has already placed its portrait. The 30
  // after them outlast the shake, though time scale 0 means it can only run on unscaled time.
  harness->Step(5);
  EXPECT_NE(camera->transform()->localPosition(), kx::Vector3(3, 4, -10));
  EXPECT_NE(ui->objDialogue->transform()->localPosition(), frame);
  EXPECT_TRUE(Portrait("Megi")->activeSelf()) << "a shake adds no wait";
  harness->Step(30);
  EXPECT_EQ(camera->transform()->localPosition(), kx::Vector3(3, 4, -10));
  EXPECT_EQ(ui->objDialogue->transform()->localPosition(), frame);
  // The slot's exact position shows that the portrait did not take a shaken offset as its resting
  // place.
  EXPECT_EQ(Portrait("Megi")->transform()->localPosition(), kx::Vector3(-450, -400, 0))
      << "placed during the shake, it comes to rest on its slot";
}

}  // namespace
