#pragma once
// A stand-in player for whole-stage runs (`kxm --bot`, the stage tests). It plays as a finger
// would: a touch held on the joystick and dragged toward where the machine should go, and a tap
// on a skill button whenever one is ready while an enemy is in sight. Where to go: along the
// path graph toward the nearest visible enemy (stopping short of it so the weapons work), else
// the nearest function tile not yet stood on, else the nearest spawn point of the open sector
// not yet visited; in a stage that its boss clears, straight for the boss gate, fighting only
// the enemies that come near; a place it gets no nearer to for three seconds is given up. A
// panel of the stage interface that waits for the player (treasure, world map, repair offer,
// notices, the control settings, the option panel) is answered by tapping its button with a
// second finger, as are the skill buttons and a playing dialogue's lines. Its choices read only the
// stage's state, so a run repeats exactly.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"

class StageBot final : public kx::Component {
 public:
  /// An enemy farther than this is out of sight (world units).
  static constexpr float kSightRange = 14.0f;
  /// On the way to a boss gate, enemies farther than this are left alone (world units).
  static constexpr float kEngageRange = 2.5f;
  /// While fighting, the bot drives no nearer than this to a warp, boss or portal tile
  /// (world units; the tile's trigger and the machine's wheel unit just meet there).
  static constexpr float kGateKeepOut = 1.6f;
  /// The bot stops this near an enemy and lets the weapons fire (world units).
  static constexpr float kStandOff = 3.5f;
  /// Standing off, the bot turns the machine until the enemy lies this near its heading
  /// (degrees; inside the narrowest weapon cone the machines carry, 60 degrees wide).
  static constexpr float kAimCone = 20.0f;
  /// A tile or spawn point counts as visited this near (world units).
  static constexpr float kVisitReach = 1.2f;
  /// How far the finger drags the knob from the press point (screen pixels; beyond the stick's
  /// dead zone, inside its radius at any canvas scale the game uses).
  static constexpr float kDragPixels = 60.0f;
  /// Frames between path searches.
  static constexpr int kRepathFrames = 10;
  /// Frames without getting kProgressStep nearer to a tile or spawn point before it is given up.
  static constexpr int kGiveUpFrames = 180;
  static constexpr float kProgressStep = 0.2f;  // world units
  /// The fingers' ids (the mouse uses 0): one on the stick, one for taps on buttons.
  static constexpr int kFinger = 7;
  static constexpr int kTapFinger = 8;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  /// Where the machine should head now; false when there is nowhere to go.
  bool PickGoal(kx::Vector2 from, kx::Vector2* goal, bool* enemyInSight);
  bool Visited(const kx::GameObject* place) const;
  /// Whether driving along `dir` from `at` heads onto a tile that would carry the machine away.
  bool NearsAGate(kx::Vector2 at, kx::Vector2 dir) const;
  /// The first waypoint of the path from `from` to `goal`, or `goal` without a path graph.
  kx::Vector2 NextWaypoint(kx::Vector2 from, kx::Vector2 goal);
  void Steer(kx::Vector2 dir);
  void Lift();
  void FireSkills();
  /// Taps the first shown button bound to one of the panels' answers; false when none shows.
  bool AnswerPanel();
  /// A tap on `button`: down now, up on the next frame.
  void Tap(kx::GameObject* button);

  bool held_ = false;
  /// A tap is down, to be lifted at this point on the next frame.
  bool tapping_ = false;
  kx::Vector2 tapPoint_;
  kx::Vector2 pressPoint_;
  kx::Vector2 dragPoint_;
  std::vector<kx::Ref<kx::GameObject>> visited_;
  kx::Vector2 pathGoal_;
  kx::Vector2 waypoint_;
  int framesToRepath_ = 0;
  /// The tile or spawn point headed for, the nearest the machine came to it, frames since then.
  kx::Ref<kx::GameObject> placeGoal_;
  float placeBest_ = 0;
  int placeStall_ = 0;
};
