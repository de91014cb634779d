#pragma once
// The game-server side of the purchase logs: the first-purchase check and the game logs. The
// game-server client implements it on BackEndManager (each call maps to the operation of the
// same name); NullPurchaseLogs, the default, writes nothing (local-save mode).

#include <string>

class PurchaseLogs {
 public:
  PurchaseLogs() = default;
  PurchaseLogs(const PurchaseLogs&) = delete;
  PurchaseLogs& operator=(const PurchaseLogs&) = delete;
  virtual ~PurchaseLogs() = default;

  /// Logs are written now: logged in (bmLogIn) and the boot object's usingLog on.
  virtual bool IsLogging() const = 0;
  /// The user-state column "isFirstInAppPurchase" still holds its insert value (true).
  virtual bool isFirstInAppPurchase() = 0;
  /// One game log of type `logType` with the field `paramType` = `value`.
  virtual void InsertGameLog(const std::string& logType, const std::string& paramType,
                             const std::string& value) = 0;
};

class NullPurchaseLogs final : public PurchaseLogs {
 public:
  bool IsLogging() const override { return false; }
  bool isFirstInAppPurchase() override { return false; }
  void InsertGameLog(const std::string&, const std::string&, const std::string&) override {}
};
