#pragma once
// The story dialogue player: one for the whole run (the first created takes `instance`; a root
// object is kept across scene changes). It walks a dialogue script row by row: spoken rows with
// up to three portraits, a name plate and a typed line, narration rows with a fading panel.
// Stage scenes are paused while it plays; the prologue polls `playingDialogue`.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/text.h"
#include "foundation/tables/character_name_asset.h"
#include "foundation/text/dialogue_data_set.h"
#include "foundation/text/e_game_lanuage.h"

namespace kx {
class AudioSource;
class Image;
}  // namespace kx

class DialogueUI final : public kx::Component {
 public:
  /// Seconds per character of a typed line (tags included in the count).
  static constexpr float kTypeSecondsPerChar = 0.04f;
  /// Narration fade: alpha step per frame.
  static constexpr float kNarrationFadeStep = 0.06f;
  /// Background and overlay fades, and the zoom-out: step per frame.
  static constexpr float kEffectStep = 0.05f;
  /// The zoom-in scale of the shown background, and where the zoom-out's counter stops.
  static constexpr float kZoomInScale = 2.5f;
  static constexpr float kZoomOutSpan = 1.5f;
  /// How long a flash stays up (unscaled).
  static constexpr float kFlashSeconds = 0.1f;
  /// Shake rows: how long, and how far the canvas (units) and the camera (world units) move.
  static constexpr float kShakeSeconds = 0.3f;
  static constexpr float kCanvasShakeStrength = 20.0f;
  static constexpr float kCameraShakeStrength = 0.3f;
  /// Background pictures live under this resource folder.
  static constexpr const char* kBackgroundPath = "BGImage/";
  /// A background row's value that takes the background away.
  static constexpr const char* kBackgroundEnd = "End";
  /// The portrait slots: local x, y (y for `Didi`) and sorting order.
  struct Slot {
    float x;
    float y;
    float didiY;
    int sortingOrder;
  };
  static constexpr std::array<Slot, 3> kSlots{{{-450.0f, -400.0f, -250.0f, 630},
                                               {0.0f, -400.0f, -250.0f, 633},
                                               {450.0f, -400.0f, -250.0f, 630}}};
  /// The name shown for the player without an account name.
  static constexpr const char* kDefaultUserName = "닉네임";

  static kx::Ref<DialogueUI> instance;

  // --- fields, in the player's declaration order ------------------------------------------------
  kx::Ref<kx::GameObject> objBgFrame;
  kx::Ref<kx::GameObject> objBgImg1;
  kx::Ref<kx::GameObject> objBgImg2;
  kx::Ref<kx::GameObject> objScreenEffect;
  kx::Ref<kx::GameObject> objDialogue;
  kx::Ref<kx::GameObject> objDialogueWindow;
  kx::Ref<kx::GameObject> objDialogueName;
  kx::Ref<kx::GameObject> objNarration;
  kx::Ref<kx::GameObject> objNarrationWindow;
  kx::Ref<kx::GameObject> objCheckBtn;
  /// Shown only while a dialogue plays in the prologue.
  kx::Ref<kx::GameObject> objFilm;
  kx::Ref<kx::GameObject> objSkip;
  kx::Ref<kx::Text> txtDialogue;
  kx::Ref<kx::Text> txtName;
  kx::Ref<kx::Text> txtNarration;
  /// Enabled only while a tap is awaited.
  kx::Ref<kx::Button> checkBtn;
  /// One portrait per character, named "<Name>_...".
  std::vector<kx::Ref<kx::GameObject>> objCharacters;
  /// The camera object found by tag when a dialogue starts.
  kx::Ref<kx::GameObject> cam;
  EGameLanuage currentLanuage = EGameLanuage::Korean;
  /// A faded-in background is up: the next faded one cross-fades. Cleared at each end.
  bool cutSequenceCheck = false;
  /// Slot -> name of the character last placed there ("" = never filled).
  std::map<int, std::string> sequenceList;
  /// The check button's tween animation, the timer of waiting effect rows.
  kx::Ref<kx::TweenAnimation> tweenCheck;
  bool nextCheck = false;
  bool skipCheck = false;
  std::unordered_map<std::string, kx::Ref<kx::GameObject>> dicCharacter;
  std::unordered_map<std::string, float> dicCharacterScale;
  std::unordered_map<std::string, NameTextData> dicNameList;
  kx::Ref<kx::CanvasScaler> canvasScaler;
  kx::Vector2 baseScreenRaio;
  bool playingDialogue = false;

  // --- the player -------------------------------------------------------------------------------
  void Init();
  void ScreenCheck();
  /// The width-or-height match for a screen: 0 (width) when the screen is narrower than the
  /// base ratio, else 1; a zero base ratio or screen height gives 1.
  static float MatchFor(float screenWidth, float screenHeight, kx::Vector2 baseRatio);
  /// Seconds a line types for: its code points (tags included) x kTypeSecondsPerChar.
  static float TypeSeconds(const std::string& line);

  /// Plays `key` with the scene's set-up and tear-down; `playingDialogue` holds throughout.
  kx::Routine DialogueRootine(std::string key);
  /// The script walk of `key` (a key without a script plays nothing and ends).
  kx::Routine StoryLine(std::string key);
  /// The check button: a tap has arrived.
  void NextStoryBtn();
  /// Sets `nextCheck` for one frame's wait.
  kx::Routine ClickCheck();
  /// The skip button: once per dialogue, passes the current wait and drops the later rows.
  void SkipCheck();

  /// Appear then exit steps of a spoken row on the slot table.
  void AppearAndExit(const Dialogue& row);
  /// Full size and colour for the speaker's slot, dimmed for the others (all for `User`).
  void Highlight(ECharacterName speaker);

  /// A stage dialogue is playing and holds the stage paused: the hub's panels and pop-ups leave
  /// the resume to the dialogue's end.
  static bool HoldsStage();

  // --- effect rows (background, overlay, sound, shake) ----------------------------------------
  /// The effect row `row` of kind `action`, with its end delay.
  kx::Routine PlayEffectRow(EActionType action, EffectDialogue row);

 protected:
  void Awake() override;

 private:
  enum class SceneKind { Tutorial, Prolog, Lobby, Stage };
  static SceneKind KindOf(const std::string& scene);
  /// Ends the dialogue by the scene's tear-down; `early` when its routine was ended before the
  /// script was done (the caller's object went away): the panels are hidden here too.
  void EndDialogue(SceneKind kind, bool early);
  struct EndGuard;

  kx::Routine PlayDialogueRow(Dialogue row);
  kx::Routine PlayNarration(Dialogue row);
  kx::Routine PlaySpoken(Dialogue row);
  kx::Routine WaitTap();
  void DropRow(const DialogueDataSet& row);
  void SetNarrationAlpha(float alpha);
  void ShowSpeaker(ECharacterName speaker);
  const std::string& LineOf(const Dialogue& row) const;
  void HidePanels();

  kx::Routine PlayDisplayImage(EffectDialogue row);
  kx::Routine PlayScreenEffect(EffectDialogue row);
  /// The end delay of overlay, sound and shake rows.
  kx::Routine ScreenEndDelay(EEndDelayType type);
  kx::Routine WaitTimer(float seconds);
  kx::Routine BackgroundFade(bool rising);
  kx::Routine OverlayFade(bool rising, int kind);
  kx::Routine ZoomOut();
  kx::Routine Flash();
  void SetBackground(const kx::Ref<kx::GameObject>& image, const std::string& name);
  void PlaySound(const EffectDialogue& row);
  void Shake(EDetailType type);
  void ShakeCanvas();
  kx::AudioSource* EffectSource();

  /// The running dialogue paused the stage.
  bool holdsStage_ = false;
  /// Counts dialogues started, so that a routine dropped late ends only its own dialogue.
  std::uint64_t dialogueSerial_ = 0;
};
