#pragma once
// Base of every service on the boot object. Core runs each service's ManagerInitProcessing to its
// end, in list order, and registers the service under its run-time type only afterwards.

#include "engine/core/component.h"
#include "engine/routine/routine.h"

class KxManager : public kx::Component {
 public:
  /// Set when the service's init has ended; nobody waits on it (parts wait for Core instead).
  bool isReady = false;

  /// The service's own init, a routine that may wait across frames. The base waits one frame.
  /// Overrides end by running the base to its end.
  virtual kx::Routine InitManager();
  /// Empty; kept for the services' interface.
  virtual void ResetManager() {}
  /// What Core runs for this service (started on the service itself). The base sets isReady,
  /// logs "<object name> Init Complete" and waits one frame. Overrides run their InitManager to
  /// its end, then the base to its end.
  virtual kx::Routine ManagerInitProcessing();
};
