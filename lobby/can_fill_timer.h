#pragma once
// The lobby's can timer: shows the can count and the time to the next can, brings the cans back
// from the stored stamp (one per interval, also those earned while away) and spends them for a
// stage start. Both the stamp and the check are on the device's clock, UTC plus 9 hours
// (StateManager::DeviceTimePlus9), so that they can never disagree.
//
// Two states: full (clock stopped, "FULL") and refilling (clock running, countdown). Other code
// that changes the cans or their maximum calls SyncCanTimer afterwards (and sets canFull itself
// when it raises the cans to or past the maximum).

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/io/date_time.h"
#include "engine/routine/routine.h"
#include "engine/ui/text.h"
#include "lobby/lobby_periods.h"

class CanFillTimer final : public kx::Component {
 public:
  /// The live timer; set when the component is created, if empty.
  static kx::Ref<CanFillTimer> instance;

  // --- fields, in their order ---------------------------------------------------------------
  /// "can / maxCan".
  kx::Ref<kx::Text> uiCan;
  /// "MM:SS" to the next can, or "FULL".
  kx::Ref<kx::Text> uiCanTimer;
  /// Seconds per can.
  float canFillTimeInterval = kCanFillSeconds;
  /// The refill clock runs.
  bool canFillCheck = false;
  /// Set once the services are ready; nothing refills before.
  bool isReady = false;
  /// The moment the next can is counted from (UTC plus 9 hours).
  kx::DateTime canFillTime;
  /// The device's UTC time plus 9 hours at the last check.
  kx::DateTime currentTime;

  /// Refreshes after the cans or the maximum changed elsewhere: "FULL" and the clock stopped at
  /// or above the maximum, else the clock runs from the stored stamp.
  void SyncCanTimer();
  /// Spends `value` cans for a stage start (the caller checked the balance) through the player
  /// state's one spend; the clock runs while fewer than the maximum are left. Nothing is saved or
  /// sent here.
  void UseCan(int value);
  void SetCanText();
  /// `time` into uiCanTimer, or "FULL" when it is "".
  void SetCanTimerText(std::string time);
  /// Sets canFillTime.
  void SetCanFillTime(kx::DateTime time);

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  kx::Routine WaitCoreReady();
  /// One check of the clock (a fixed step while ready and running).
  void CheckRefill();
};
