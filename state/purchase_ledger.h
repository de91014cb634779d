#pragma once
// The purchases already granted, by store transaction id, kept in one JSON file in the data
// folder and rewritten atomically on every change. A purchase the store delivers again (after a
// crash before it was confirmed, at the next start, or by a restore) is granted only when its
// transaction is not here. It also remembers whether the subscription's extra maximum cans were
// given, which happens once, not again at a renewal.

#include <filesystem>
#include <map>
#include <string>

class PurchaseLedger final {
 public:
  /// The file's name in the data folder.
  static constexpr const char* kFileName = "kxm_purchases.json";

  /// Reads `file`; a missing file is an empty ledger, an unreadable one is logged and read as
  /// empty (it is replaced at the next record).
  explicit PurchaseLedger(std::filesystem::path file);
  PurchaseLedger(const PurchaseLedger&) = delete;
  PurchaseLedger& operator=(const PurchaseLedger&) = delete;

  bool Has(const std::string& transactionId) const { return entries_.count(transactionId) != 0; }
  bool warhornMaxCanApplied() const { return warhornMaxCanApplied_; }
  /// Adds the transaction (and, with `warhornBonus`, the subscription's can bonus) and writes
  /// the file. False, with nothing changed in memory, when the file could not be written.
  bool Record(const std::string& transactionId, const std::string& productId, bool warhornBonus);
  std::size_t size() const { return entries_.size(); }

 private:
  bool Write(const std::map<std::string, std::string>& entries, bool warhornBonus) const;

  std::filesystem::path file_;
  /// Transaction id -> product id.
  std::map<std::string, std::string> entries_;
  bool warhornMaxCanApplied_ = false;
};
