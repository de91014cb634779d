#pragma once
// The purchase logs through the game-server client: its login flag, the boot object's usingLog,
// its first-purchase check and its game logs. Goes quiet when the client is destroyed.

#include "engine/core/ref.h"
#include "state/purchase_logs.h"

class BackEndManager;

class BackEndPurchaseLogs final : public PurchaseLogs {
 public:
  explicit BackEndPurchaseLogs(BackEndManager* backEnd);

  bool IsLogging() const override;
  bool isFirstInAppPurchase() override;
  void InsertGameLog(const std::string& logType, const std::string& paramType,
                     const std::string& value) override;

 private:
  kx::Ref<BackEndManager> backEnd_;
};
