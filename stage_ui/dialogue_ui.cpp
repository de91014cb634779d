/*
 * Plays a keyed dialogue script row by row over the current scene. Init must have run first: it
 * maps portrait names to objects and resting scales and loads the speaker names. DialogueRootine
 * sets the scene up by its kind, StoryLine walks the rows and hands text to PlayDialogueRow and
 * the other kinds to PlayEffectRow, and EndDialogue gives the scene back. The buttons and the
 * running row meet in two flags: nextCheck, which WaitTap waits for and clears, and skipCheck,
 * which StoryLine reads between rows.
 */
#include "stage_ui/dialogue_ui.h"

#include <algorithm>

#include "battle/in_game_core.h"
#include "engine/anim/sorting_group.h"
#include "engine/anim/sprite_renderer.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/text/utf8.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "foundation/input/joystick.h"
#include "foundation/tables/resource_manager.h"
#include "stage_ui/game_ui.h"
#include "state/state_manager.h"

kx::Ref<DialogueUI> DialogueUI::instance;

KX_COMPONENT(DialogueUI, objBgFrame, objBgImg1, objBgImg2, objScreenEffect, objDialogue,
             objDialogueWindow, objDialogueName, objNarration, objNarrationWindow, objCheckBtn,
             objFilm, objSkip, txtDialogue, txtName, txtNarration, checkBtn, objCharacters,
             baseScreenRaio);
KX_UI_METHOD(DialogueUI, NextStoryBtn);
KX_UI_METHOD(DialogueUI, SkipCheck);

namespace {

void SetShown(const kx::Ref<kx::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}

constexpr kx::Color kDimmed{0.6f, 0.6f, 0.6f, 1.0f};
constexpr float kDimmedScale = 0.95f;

}  // namespace

// The first player to wake becomes the instance and later ones do not replace it, though they
// still run Init. Only a player at the root of the hierarchy asks to outlive scene changes.
void DialogueUI::Awake() {
  if (!instance) instance = this;
  if (gameObject()->transform()->parent() == nullptr) DontDestroyOnLoad(gameObject());
  Init();
}

// Returns 0 (match width) for a screen narrower than the base ratio, else 1 (match height). With a
// base of 16 by 9 (1.78), a 1024 x 768 screen (1.33) gives 0 and a 2400 x 1080 one (2.22) gives 1.
float DialogueUI::MatchFor(float screenWidth, float screenHeight, kx::Vector2 baseRatio) {
  // Without a base ratio (or a screen) there is nothing to compare: match the height.
  if (baseRatio.y == 0.0f || screenHeight == 0.0f) return 1.0f;
  return screenWidth / screenHeight < baseRatio.x / baseRatio.y ? 0.0f : 1.0f;
}

// Counts characters, not bytes, so multi-byte scripts type at the same pace as ASCII.
float DialogueUI::TypeSeconds(const std::string& line) {
  return static_cast<float>(kx::Utf8::CountChars(line)) * kTypeSecondsPerChar;
}

void DialogueUI::ScreenCheck() {
  canvasScaler = gameObject()->GetComponent<kx::CanvasScaler>();
  if (!canvasScaler) return;
  canvasScaler->matchWidthOrHeight =
      MatchFor(static_cast<float>(kx::Screen::width()), static_cast<float>(kx::Screen::height()),
               baseScreenRaio);
}

void DialogueUI::Init() {
  ScreenCheck();
  for (auto* obj : {&objBgFrame, &objScreenEffect, &objDialogue, &objNarration, &objFilm, &objSkip})
    SetShown(*obj, false);
  sequenceList.clear();
  // Slots 0 to 2 hold the name of the character standing there; an empty name marks a free slot,
  // which Highlight passes over.
  for (int slot = 0; slot < 3; ++slot) sequenceList[slot] = "";
  dicCharacter.clear();
  dicCharacterScale.clear();
  for (const auto& portrait : objCharacters) {
    if (!portrait) continue;
    const std::string& objName = portrait->name();
    // The key is the part before the first underscore, so "Didi_x" is filed under "Didi"; a name
    // without an underscore is used whole. It has to equal CharacterNameText for AppearAndExit to
    // find the portrait.
    const std::string name = objName.substr(0, objName.find('_'));
    dicCharacter[name] = portrait;
    // The resting scale must be read before Highlight changes it, since each later highlight is
    // worked out from this value and not from the portrait's current scale.
    dicCharacterScale[name] = portrait->transform()->localScale().x;
  }
  dicNameList.clear();
  if (ResourceManager* rss = Core::RSS()) dicNameList = rss->GetNameText();
  SetShown(objCheckBtn, false);
  if (checkBtn) checkBtn->SetEnabled(false);
  nextCheck = false;
  skipCheck = false;
  playingDialogue = false;
  for (const auto& portrait : objCharacters) SetShown(portrait, false);
  if (objCheckBtn) tweenCheck = objCheckBtn->GetComponent<kx::TweenAnimation>();
}

void DialogueUI::NextStoryBtn() {
  nextCheck = true;
}

kx::Routine DialogueUI::ClickCheck() {
  nextCheck = true;
  co_await kx::NextFrame{};
}

// Setting nextCheck releases the WaitTap the current row may be in; skipCheck then makes StoryLine
// drop the rows that follow. Further presses do nothing until StoryLine clears the flag for the
// next script.
void DialogueUI::SkipCheck() {
  if (skipCheck) return;
  nextCheck = true;
  skipCheck = true;
  if (checkBtn) checkBtn->SetEnabled(false);
}

// The reference points into `row`, so the row must live as long as the line is used. The routines
// that call this keep their own copy of the row for that reason.
const std::string& DialogueUI::LineOf(const Dialogue& row) const {
  return row.textList[static_cast<std::size_t>(currentLanuage)];
}

// Entrances come before exits, and an exit looks up the name now in the slot. A row that fills
// slot 1 and also marks slot 1 for exit therefore hides the newcomer. An exit hides the portrait
// but leaves its name in sequenceList.
void DialogueUI::AppearAndExit(const Dialogue& row) {
  if (row.appearCheck) {
    for (int slot = 0; slot < 3; ++slot) {
      const ECharacterName who = row.appearCharacterName[static_cast<std::size_t>(slot)];
      if (who == ECharacterName::None) continue;
      const std::string name(CharacterNameText(who));
      sequenceList[slot] = name;
      const auto it = dicCharacter.find(name);
      // A character without a portrait leaves the slot empty on screen.
      if (it == dicCharacter.end() || !it->second) continue;
      kx::GameObject* portrait = it->second.Get();
      portrait->SetActive(true);
      const Slot& at = kSlots[static_cast<std::size_t>(slot)];
      if (auto* group = portrait->GetComponent<kx::SortingGroup>())
        group->sortingOrder = at.sortingOrder;
      portrait->transform()->SetLocalPosition(
          {at.x, who == ECharacterName::Didi ? at.didiY : at.y, 0.0f});
    }
  }
  if (row.exitCheck) {
    for (int slot = 0; slot < 3; ++slot) {
      if (!row.posCheck[static_cast<std::size_t>(slot)]) continue;
      const auto it = dicCharacter.find(sequenceList[slot]);
      if (it != dicCharacter.end()) SetShown(it->second, false);
    }
  }
}

void DialogueUI::Highlight(ECharacterName speaker) {
  // The user has no portrait: the empty name matches no filled slot, so all the portraits on stage
  // are dimmed while the user speaks.
  const std::string speakerName =
      speaker == ECharacterName::User ? std::string() : std::string(CharacterNameText(speaker));
  for (int slot = 0; slot < 3; ++slot) {
    const std::string& name = sequenceList[slot];
    if (name.empty()) continue;
    const auto it = dicCharacter.find(name);
    if (it == dicCharacter.end() || !it->second) continue;
    const float base = dicCharacterScale[name];
    const bool speaking = name == speakerName;
    // Computed from the stored base, so repeated dimming does not shrink a portrait further: a
    // base of 1.2 gives 1.14 each time it is dimmed.
    const float scale = speaking ? base : kDimmedScale * base;
    it->second->transform()->SetLocalScale({scale, scale, 1.0f});
    // Portraits on the canvas are images; sprite renderers are kept for world-space ones.
    for (auto* sprite : it->second->GetComponentsInChildren<kx::SpriteRenderer>(true))
      sprite->color = speaking ? kx::Color::white() : kDimmed;
    for (auto* picture : it->second->GetComponentsInChildren<kx::Image>(true))
      picture->color = speaking ? kx::Color::white() : kDimmed;
  }
}

void DialogueUI::ShowSpeaker(ECharacterName speaker) {
  // A row without a speaker returns before Highlight, so the portraits keep the look of the
  // previous speaker.
  if (speaker == ECharacterName::None) {
    SetShown(objDialogueName, false);
    if (txtName) txtName->text = "";
    return;
  }
  SetShown(objDialogueName, true);
  std::string shown;
  if (speaker == ECharacterName::User) {
    Highlight(speaker);
    if (StateManager* state = Core::STATE()) shown = state->user.accountName;
    if (shown.empty()) shown = kDefaultUserName;
  } else {
    // A speaker missing from the name table shows an empty name, but the portraits are still
    // highlighted.
    const auto it = dicNameList.find(std::string(CharacterNameText(speaker)));
    if (it != dicNameList.end())
      shown = it->second.viewName[static_cast<std::size_t>(currentLanuage)];
    Highlight(speaker);
  }
  if (txtName) txtName->text = shown;
}

// The button takes presses only during a wait. The flag is not cleared on entry, so one that is
// already set ends the wait at once; it is cleared on exit, so one press serves one wait.
kx::Routine DialogueUI::WaitTap() {
  if (checkBtn) checkBtn->SetEnabled(true);
  co_await kx::WaitUntil{[this] { return nextCheck; }};
  if (checkBtn) checkBtn->SetEnabled(false);
  nextCheck = false;
}

void DialogueUI::SetNarrationAlpha(float alpha) {
  if (objNarrationWindow)
    if (auto* image = objNarrationWindow->GetComponent<kx::Image>()) image->color.a = alpha;
  if (txtNarration) txtNarration->color.a = alpha;
}

kx::Routine DialogueUI::PlayNarration(Dialogue row) {
  SetShown(objDialogue, false);
  SetNarrationAlpha(1.0f);
  if (objNarrationWindow)
    if (auto* image = objNarrationWindow->GetComponent<kx::Image>())
      image->color = kx::Color::white();
  if (txtNarration) txtNarration->color = kx::Color::white();
  SetShown(objNarration, true);
  if (txtNarration) {
    txtNarration->text = "";
    // Zero duration puts the whole line up at once; the fade below is what reveals it.
    kx::Tween::Typed(txtNarration.Get(), LineOf(row), 0.0f)
        .SetEase(kx::Ease::Linear)
        .SetUnscaled(true);
  }
  // The first step is applied before the routine yields, so the full opacity set above is not left
  // standing for a frame. Alpha is computed from the frame number, not summed: a step of 0.25
  // would give 0.25, 0.5, 0.75, 1 with three frame waits. Counting frames keeps the fade going
  // while the stage is paused.
  for (int frame = 1;; ++frame) {
    const float alpha = std::min(1.0f, kNarrationFadeStep * static_cast<float>(frame));
    SetNarrationAlpha(alpha);
    if (alpha >= 1.0f) break;
    co_await kx::NextFrame{};
  }
  co_await WaitTap();
  for (int frame = 1;; ++frame) {
    const float alpha = std::max(0.0f, 1.0f - kNarrationFadeStep * static_cast<float>(frame));
    SetNarrationAlpha(alpha);
    if (alpha <= 0.0f) break;
    co_await kx::NextFrame{};
  }
  SetShown(objNarration, false);
  // Portraits enter and leave only after the narration has faded out.
  AppearAndExit(row);
  co_await kx::NextFrame{};
}

kx::Routine DialogueUI::PlaySpoken(Dialogue row) {
  SetShown(objDialogue, true);
  AppearAndExit(row);
  // Refers into this routine's own copy of the row, so it stays valid across the waits below.
  const std::string& line = LineOf(row);
  SetShown(objDialogueWindow, !line.empty());
  kx::Tween typing;
  if (txtDialogue) {
    txtDialogue->text = "";
    typing = kx::Tween::Typed(txtDialogue.Get(), line, TypeSeconds(line))
                 .SetEase(kx::Ease::Linear)
                 .SetUnscaled(true);
  }
  ShowSpeaker(row.name);
  // With no typing under way there is nothing to wait for: the row ends after one frame without a
  // tap, its portrait and name changes already made.
  if (!typing.IsPlaying()) {
    co_await kx::NextFrame{};
    co_return;
  }
  co_await WaitTap();
  // A tap during typing completes the line and a second one moves on; a tap after the typing has
  // finished moves on directly.
  if (typing.IsPlaying()) {
    typing.Complete();
    // The first wait has already used up the nextCheck that SkipCheck set, and SkipCheck ignores
    // repeated presses, so another wait here would hold a skipped dialogue until the player
    // tapped.
    if (!skipCheck) co_await WaitTap();
  }
  co_await kx::NextFrame{};
}

kx::Routine DialogueUI::PlayDialogueRow(Dialogue row) {
  switch (row.dialougeType) {
    case EDialogueType::None:
      SetShown(objDialogue, false);
      SetShown(objDialogueName, false);
      AppearAndExit(row);
      co_await kx::NextFrame{};
      break;
    case EDialogueType::Narration:
      co_await PlayNarration(std::move(row));
      break;
    case EDialogueType::Dialogue:
      co_await PlaySpoken(std::move(row));
      break;
  }
}

// Stands in for playing a row after a skip: it hides what that kind of row puts on screen. Sound
// and shake rows have nothing to hide.
void DialogueUI::DropRow(const DialogueDataSet& row) {
  switch (row.eActionType) {
    case EActionType::Dialogue:
      for (const auto& portrait : objCharacters) SetShown(portrait, false);
      break;
    case EActionType::DisplayImage:
      SetShown(objBgFrame, false);
      SetShown(objBgImg1, false);
      SetShown(objBgImg2, false);
      break;
    case EActionType::ScreenEffect:
      SetShown(objScreenEffect, false);
      break;
    case EActionType::SoundPlay:
    case EActionType::Shake:
      break;
  }
}

DialogueUI::SceneKind DialogueUI::KindOf(const std::string& scene) {
  if (scene == "Tutorial_1" || scene == "Tutorial_2" || scene == "Tutorial_3")
    return SceneKind::Tutorial;
  if (scene == "Prolog") return SceneKind::Prolog;
  if (scene == "Lobby") return SceneKind::Lobby;
  // Every other name counts as a stage, and so does the empty one DialogueRootine passes when
  // there is no state manager.
  return SceneKind::Stage;
}

namespace {

/// Stops the stage under a dialogue: pause, joystick hidden and let go.
void HoldStage() {
  if (InGameCore::instance) InGameCore::instance->GamePause();
  if (Joystick::instance) {
    Joystick::instance->SetUIJoyStick(false);
    Joystick::instance->OnPointerUpManual(kx::Vector2{0.0f, 0.0f});
  }
}

void ReleaseStage() {
  if (InGameCore::instance)
    InGameCore::instance->GameResume();
  else
    kx::Time::SetTimeScale(1.0f);  // the stage went first: its pause must not outlive it
  if (Joystick::instance) Joystick::instance->SetUIJoyStick(true);
}

}  // namespace

// True only between HoldStage and EndDialogue; a lobby or prolog dialogue plays without holding a
// stage.
bool DialogueUI::HoldsStage() {
  const DialogueUI* ui = instance.Get();
  return ui != nullptr && ui->playingDialogue && ui->holdsStage_;
}

// Ends a dialogue whose routine is dropped before its script is done: the routine runs on the
// caller's object, and a scene change takes that away mid-dialogue. The frame's destruction
// runs the tear-down, so no panel stays up, no stage stays paused, playingDialogue clears.
// A routine dropped after a newer dialogue began (its object went with the old scene, and the
// drop is seen at the next frame) leaves that newer dialogue alone.
struct DialogueUI::EndGuard {
  kx::Ref<DialogueUI> ui;
  SceneKind kind;
  std::uint64_t serial;
  bool done = false;
  // Each dialogue takes the next serial. If dialogue 4 is dropped after 5 has begun, 4 no longer
  // equals the player's serial and the guard does nothing.
  EndGuard(DialogueUI* player, SceneKind scene)
      : ui(player), kind(scene), serial(++player->dialogueSerial_) {}
  // A copy would run the tear-down a second time from its own destructor.
  EndGuard(const EndGuard&) = delete;
  EndGuard& operator=(const EndGuard&) = delete;
  ~EndGuard() {
    if (done) return;
    if (DialogueUI* player = ui.Get()) {
      if (player->dialogueSerial_ == serial) player->EndDialogue(kind, true);
    } else if (kind == SceneKind::Tutorial || kind == SceneKind::Stage) {
      // With the player gone there are no panels left to hide, but the pause and the joystick
      // belong to other objects and still have to be restored.
      ReleaseStage();
    }
  }
};

// The film is left out because EndDialogue hides it, for the prolog alone.
void DialogueUI::HidePanels() {
  for (auto* obj :
       {&objBgFrame, &objScreenEffect, &objDialogue, &objNarration, &objCheckBtn, &objSkip})
    SetShown(*obj, false);
}

void DialogueUI::EndDialogue(SceneKind kind, bool early) {
  // A normal end reaches this point with StoryLine and WaitTap having done this clean-up; a
  // dropped routine never got that far.
  if (early) {
    HidePanels();
    if (checkBtn) checkBtn->SetEnabled(false);
    cutSequenceCheck = false;
    nextCheck = false;
    kx::Debug::Log("DialogueUI: the dialogue was cut short; its panels are hidden");
  }
  const bool inStage = kind == SceneKind::Tutorial || kind == SceneKind::Stage;
  GameUI* hub = GameUI::instance.Get();
  if (inStage) ReleaseStage();
  if (kind == SceneKind::Stage && hub != nullptr) hub->InGameStatusOnOff(true);
  if (inStage && hub != nullptr) hub->HudsOnOff(true);
  if (kind == SceneKind::Prolog) SetShown(objFilm, false);
  holdsStage_ = false;
  playingDialogue = false;
}

kx::Routine DialogueUI::DialogueRootine(std::string key) {
  playingDialogue = true;
  StateManager* state = Core::STATE();
  // Fixed once at the start, so the tear-down undoes what was set up for this kind even if the
  // current scene changes meanwhile.
  const SceneKind kind = KindOf(state != nullptr ? state->currentPlayScene : std::string());
  // Created before anything is hidden or paused, so a drop at any later wait still restores the
  // scene.
  EndGuard guard(this, kind);
  const bool inStage = kind == SceneKind::Tutorial || kind == SceneKind::Stage;
  GameUI* hub = GameUI::instance.Get();
  if (inStage && hub != nullptr) hub->HudsOnOff(false);
  if (kind == SceneKind::Stage && hub != nullptr) hub->InGameStatusOnOff(false);
  // Only stages offer the skip button.
  SetShown(objSkip, kind == SceneKind::Stage);
  cam = kx::GameObject::FindWithTag(inStage ? "PlayerCamera" : "MainCamera");
  if (cam)
    if (auto* canvas = gameObject()->GetComponent<kx::Canvas>()) canvas->worldCamera = cam;
  if (kind == SceneKind::Prolog) SetShown(objFilm, true);
  if (inStage) {
    HoldStage();
    holdsStage_ = true;
  }

  co_await StoryLine(key);

  // Without this the guard would run the tear-down again as a cut-short dialogue when the
  // routine's frame goes.
  guard.done = true;
  EndDialogue(kind, false);
}

kx::Routine DialogueUI::StoryLine(std::string key) {
  std::vector<DialogueDataSet> rows;
  // The rows are copied, so the loop does not depend on the table across its waits. An unknown key
  // leaves no rows, and the dialogue closes after one frame.
  if (ResourceManager* rss = Core::RSS())
    if (const auto* script = rss->GetDialogueKeyData(key)) rows = *script;
  SetShown(objCheckBtn, true);
  // Clears a tap or skip left from an earlier dialogue, which would otherwise pass the first wait
  // or drop the whole script.
  nextCheck = false;
  skipCheck = false;
  for (const DialogueDataSet& row : rows) {
    if (skipCheck) {
      DropRow(row);
      continue;
    }
    if (txtDialogue) txtDialogue->text = "";
    if (row.eActionType == EActionType::Dialogue) {
      if (row.dialogue) co_await PlayDialogueRow(*row.dialogue);
    } else if (row.effectList) {
      co_await PlayEffectRow(row.eActionType, *row.effectList);
    }
  }
  // Left set, it would make the next dialogue's first faded background play as a cross-fade.
  cutSequenceCheck = false;
  co_await kx::NextFrame{};
  HidePanels();
}
