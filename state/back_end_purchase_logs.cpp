/*
 * Forwards purchase logging to BackEndManager, fetching the pointer again for each call.
 */
#include "state/back_end_purchase_logs.h"

#include "foundation/boot/game_engine.h"
#include "state/back_end_manager.h"

BackEndPurchaseLogs::BackEndPurchaseLogs(BackEndManager* backEnd) : backEnd_(backEnd) {}

bool BackEndPurchaseLogs::IsLogging() const {
  const BackEndManager* backEnd = backEnd_.Get();
  const GameEngine* engine = GameEngine::instance.Get();
  // Logging needs both the login and the usingLog switch.
  return backEnd != nullptr && backEnd->bmLogIn && engine != nullptr && engine->usingLog;
}

// Without a client this answers false, whereas the client itself answers true when it finds no
// row.
bool BackEndPurchaseLogs::isFirstInAppPurchase() {
  BackEndManager* backEnd = backEnd_.Get();
  return backEnd != nullptr && backEnd->isFirstInAppPurchase();
}

void BackEndPurchaseLogs::InsertGameLog(const std::string& logType, const std::string& paramType,
                                        const std::string& value) {
  if (BackEndManager* backEnd = backEnd_.Get()) backEnd->InsertGameLog(logType, paramType, value);
}
