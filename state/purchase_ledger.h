#pragma once
// The purchases already granted, by store transaction id, kept in one JSON file in the data
// folder and rewritten atomically on every change. A purchase the store delivers again (after a
// crash before it was confirmed, at the next start, or by a restore) is granted only when its
// transaction is not here. It also remembers whether the subscription's extra maximum cans were
// given, which happens once, not again at a renewal.
//
// A grant is settled in three writes with one commit point: the intent (written before the grant
// is applied), the player file's save, the record. The intent keeps a fingerprint of the player
// file as it was before the save; when the game stopped in between, the next open settles the
// intent against the player file: changed, the grant was saved and is recorded as granted;
// unchanged, it was not, and the intent is dropped so that the store's next delivery grants it.
//
// An unreadable ledger (not JSON, or a member of the wrong type) is logged and moved aside
// ("<name>.damaged-<UTC stamp>"). It cannot say which of the store's pending purchases were
// granted, so those are held back (neither granted nor confirmed) until this ledger records
// them; the store's owned purchases were confirmed, so granted, and are recorded as such.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class PurchaseLedger final {
 public:
  /// The file's name in the data folder.
  static constexpr const char* kFileName = "kxm_purchases.json";

  /// Reads `file` and settles the intents it holds against `playerFile` (the save the grants go
  /// to). A missing file is an empty ledger.
  PurchaseLedger(std::filesystem::path file, std::filesystem::path playerFile);
  PurchaseLedger(const PurchaseLedger&) = delete;
  PurchaseLedger& operator=(const PurchaseLedger&) = delete;

  bool Has(const std::string& transactionId) const { return entries_.count(transactionId) != 0; }
  bool warhornMaxCanApplied() const { return warhornMaxCanApplied_; }
  /// Writes the intent to grant the transaction, with the player file's fingerprint as it is now
  /// (before the grant is saved). False, with nothing changed in memory, when it could not be
  /// written: then nothing may be granted yet.
  bool Intend(const std::string& transactionId, const std::string& productId, bool warhornBonus);
  /// Adds the transaction (and, with `warhornBonus`, the subscription's can bonus), drops its
  /// intent and writes the file. False, with nothing changed in memory, when the file could not
  /// be written.
  bool Record(const std::string& transactionId, const std::string& productId, bool warhornBonus);
  std::size_t size() const { return entries_.size(); }

  /// True when the transaction is held back because a damaged ledger may have granted it.
  bool IsHeldBack(const std::string& transactionId) const {
    return heldBack_.count(transactionId) != 0;
  }
  /// After a damaged ledger was replaced, once: holds back the store's `pending` transactions
  /// not recorded here and records its `owned` (transaction, product) purchases as granted.
  /// Nothing otherwise.
  void TakeStock(const std::vector<std::string>& pending,
                 const std::vector<std::pair<std::string, std::string>>& owned);

 private:
  struct Intent {
    std::string productId;
    bool warhornBonus = false;
    /// The player file's fingerprint before the grant's save.
    std::string playerFile;
  };
  struct Contents {
    std::map<std::string, std::string> entries;
    bool warhornBonus = false;
    std::map<std::string, Intent> intents;
    std::set<std::string> heldBack;
  };
  /// Fills `out` from the file's text; false with `error` naming the JSON pointer of the fault.
  static bool Read(const std::string& text, Contents& out, bool& replaced, bool& stockTaken,
                   std::string& error);
  void SettleIntents();
  void ReplaceDamaged(const std::string& why);
  Contents Current() const;
  void Adopt(Contents contents);
  bool Write(const Contents& contents) const;
  std::string PlayerFileFingerprint() const;

  std::filesystem::path file_;
  std::filesystem::path playerFile_;
  /// Transaction id -> product id.
  std::map<std::string, std::string> entries_;
  bool warhornMaxCanApplied_ = false;
  std::map<std::string, Intent> intents_;
  std::set<std::string> heldBack_;
  /// This ledger replaced a damaged one, and whether the store's purchases were looked at since.
  bool replacedDamaged_ = false;
  bool stockTaken_ = false;
};
