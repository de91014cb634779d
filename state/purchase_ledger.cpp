/*
 * Keeps the granted transactions in a JSON file and works out at opening how far an interrupted
 * grant had got. The constructor reads the file, then either replaces a damaged one or settles the
 * intents left in it. A grant afterwards runs as Intend, the save of the player file, then Record.
 * Changes are made on a copy from Current and written before they are adopted. Intend and Record
 * adopt only what was written, whereas SettleIntents and TakeStock adopt in either case.
 */
#include "state/purchase_ledger.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/io/atomic_file.h"
#include "engine/io/json.h"
#include "foundation/saves/save_load_data.h"

using Json = nlohmann::ordered_json;

namespace {

/// Thrown inside Read only: the pointer of a member that is missing or of the wrong type.
struct Unreadable {
  // Empty stands for the document itself, which the error message shows as "/".
  std::string pointer;
};

// Returns the member after checking its presence and then its type; the order matters because the
// const operator[] needs an existing key. With at "/granted/2" and name "productId", a failure
// reports "/granted/2/productId".
const Json& Member(const Json& object, const char* name, const std::string& at,
                   bool (Json::*is)() const noexcept) {
  const std::string pointer = at + "/" + name;
  if (!object.contains(name) || !(object[name].*is)()) throw Unreadable{pointer};
  return object[name];
}

std::string Text(const Json& object, const char* name, const std::string& at) {
  return Member(object, name, at, &Json::is_string).get<std::string>();
}

bool Flag(const Json& object, const char* name, const std::string& at) {
  return Member(object, name, at, &Json::is_boolean).get<bool>();
}

/// Each element of the array member `name` (an empty list when it is absent and `optional`).
template <class Each>
void List(const Json& doc, const char* name, bool optional, Each each) {
  // Only absence is excused: an optional member that is present but not an array still throws.
  if (optional && !doc.contains(name)) return;
  const Json& list = Member(doc, name, "", &Json::is_array);
  for (std::size_t i = 0; i < list.size(); ++i)
    each(list[i], "/" + std::string(name) + "/" + std::to_string(i));
}

}  // namespace

// A file that cannot be opened leaves the ledger empty and writes nothing. Contents are adopted
// only after a complete read, so a half-read file never reaches the members.
PurchaseLedger::PurchaseLedger(std::filesystem::path file, std::filesystem::path playerFile)
    : file_(std::move(file)), playerFile_(std::move(playerFile)) {
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  Contents contents;
  std::string error;
  if (!Read(text.str(), contents, replacedDamaged_, stockTaken_, error)) {
    ReplaceDamaged(error);
    return;
  }
  Adopt(std::move(contents));
  SettleIntents();
}

// Fills out as it goes, so on false it may be partly filled and must be dropped. Only "granted" is
// required. When a transaction id appears twice, the later entry wins.
bool PurchaseLedger::Read(const std::string& text, Contents& out, bool& replaced, bool& stockTaken,
                          std::string& error) {
  kx::JsonTextError fault;
  const std::optional<Json> doc = kx::ParseJsonText<Json>(text, &fault);
  if (!doc) {
    error = (fault.path.empty() ? "" : fault.Pointer() + ": ") + fault.message;
    return false;
  }
  try {
    if (!doc->is_object()) throw Unreadable{""};
    List(*doc, "granted", false, [&](const Json& entry, const std::string& at) {
      if (!entry.is_object()) throw Unreadable{at};
      out.entries[Text(entry, "transactionId", at)] = Text(entry, "productId", at);
    });
    if (doc->contains("warhornMaxCanApplied"))
      out.warhornBonus = Flag(*doc, "warhornMaxCanApplied", "");
    List(*doc, "intents", true, [&](const Json& entry, const std::string& at) {
      if (!entry.is_object()) throw Unreadable{at};
      out.intents[Text(entry, "transactionId", at)] =
          Intent{Text(entry, "productId", at), Flag(entry, "warhornBonus", at),
                 Text(entry, "playerFile", at)};
    });
    List(*doc, "heldBack", true, [&](const Json& entry, const std::string& at) {
      if (!entry.is_string()) throw Unreadable{at};
      out.heldBack.insert(entry.get<std::string>());
    });
    replaced = doc->contains("replacedDamaged") && Flag(*doc, "replacedDamaged", "");
    stockTaken = doc->contains("stockTaken") && Flag(*doc, "stockTaken", "");
  } catch (const Unreadable& bad) {
    error =
        (bad.pointer.empty() ? std::string("/") : bad.pointer) + ": missing or of the wrong type";
    return false;
  }
  return true;
}

void PurchaseLedger::ReplaceDamaged(const std::string& why) {
  const std::string name = file_.filename().string();
  const std::filesystem::path aside = SaveLoadData::MoveAside(file_);
  kx::Debug::LogError("PurchaseLedger: " + name + " is unreadable (" + why + "); " +
                      (aside.empty() ? std::string("it could not be moved aside")
                                     : "moved aside to " + aside.filename().string()) +
                      "; the store's pending purchases are held back");
  // Both flags are set before the write because Write takes them from the members, not from its
  // argument. A false stockTaken_ is what lets TakeStock run later.
  replacedDamaged_ = true;
  stockTaken_ = false;
  // Written at once, so that a stop before the store's stock is taken still holds them back.
  Write(Current());
}

void PurchaseLedger::SettleIntents() {
  if (intents_.empty()) return;
  const std::string now = PlayerFileFingerprint();
  Contents next = Current();
  for (const auto& [transaction, intent] : intents_) {
    // An intent holds the player file's fingerprint from before its save. If that was "120:…" and
    // the file now gives "131:…", a save happened and the grant is in it; an equal value,
    // including "none" both times, means the grant was lost with the memory.
    if (now != intent.playerFile) {
      // Every save after the intent carries the grant, which was applied right after it.
      next.entries[transaction] = intent.productId;
      next.warhornBonus = next.warhornBonus || intent.warhornBonus;
      kx::Debug::LogWarning("PurchaseLedger: '" + transaction +
                            "' was saved before the game stopped; recorded as granted");
    } else {
      kx::Debug::LogWarning("PurchaseLedger: '" + transaction +
                            "' was not saved before the game stopped; it is granted when the "
                            "store delivers it again");
    }
  }
  // Unsaved intents go too. If one stayed, the next ordinary save would change the fingerprint,
  // and the following opening would take the purchase as granted although the player never got it.
  next.intents.clear();
  Write(next);  // a failed write settles the same way at the next open
  Adopt(std::move(next));
}

// Acts once, and only after a damaged ledger was replaced. With A already in the entries, pending
// A and B and owned C, only B is held back and C is entered as granted.
void PurchaseLedger::TakeStock(const std::vector<std::string>& pending,
                               const std::vector<std::pair<std::string, std::string>>& owned) {
  if (!replacedDamaged_ || stockTaken_) return;
  Contents next = Current();
  for (const std::string& transaction : pending)
    if (!next.entries.count(transaction) && !next.intents.count(transaction))
      next.heldBack.insert(transaction);
  for (const auto& [transaction, product] : owned) next.entries[transaction] = product;
  // Set first so that the written file says so, and taken back when the write fails so that a
  // later call tries again. The held-back ids are adopted regardless and apply for this run.
  stockTaken_ = true;
  if (!Write(next)) stockTaken_ = false;
  Adopt(std::move(next));
  for (const std::string& transaction : heldBack_)
    kx::Debug::LogWarning("PurchaseLedger: '" + transaction +
                          "' is held back: the damaged ledger may have granted it");
}

// Must run before the player file is saved with the grant, since the fingerprint taken here has to
// describe the file without it. On false the ledger's memory is unchanged and the grant must not
// be applied yet.
bool PurchaseLedger::Intend(const std::string& transactionId, const std::string& productId,
                            bool warhornBonus) {
  Contents next = Current();
  next.intents[transactionId] = Intent{productId, warhornBonus, PlayerFileFingerprint()};
  if (!Write(next)) return false;
  Adopt(std::move(next));
  return true;
}

// The entry is added and the intent removed in a single write, so the file on disk holds one or
// the other at every moment. On false the intent remains, and the call can be repeated. The bonus
// flag, once true, stays true.
bool PurchaseLedger::Record(const std::string& transactionId, const std::string& productId,
                            bool warhornBonus) {
  Contents next = Current();
  next.entries[transactionId] = productId;
  next.warhornBonus = next.warhornBonus || warhornBonus;
  next.intents.erase(transactionId);
  next.heldBack.erase(transactionId);
  if (!Write(next)) return false;
  Adopt(std::move(next));
  return true;
}

// The values are matched by position, so their order must follow the fields of Contents.
PurchaseLedger::Contents PurchaseLedger::Current() const {
  return Contents{entries_, warhornMaxCanApplied_, intents_, heldBack_};
}

void PurchaseLedger::Adopt(Contents contents) {
  entries_ = std::move(contents.entries);
  warhornMaxCanApplied_ = contents.warhornBonus;
  intents_ = std::move(contents.intents);
  heldBack_ = std::move(contents.heldBack);
}

// Changes no member, so a caller can try out a copy and discard it when this returns false.
bool PurchaseLedger::Write(const Contents& contents) const {
  Json doc{{"granted", Json::array()}, {"warhornMaxCanApplied", contents.warhornBonus}};
  for (const auto& [transaction, product] : contents.entries)
    doc["granted"].push_back(Json{{"transactionId", transaction}, {"productId", product}});
  // Written only when there is something to say, so a settled ledger keeps its plain form.
  if (!contents.intents.empty()) {
    doc["intents"] = Json::array();
    for (const auto& [transaction, intent] : contents.intents)
      doc["intents"].push_back(Json{{"transactionId", transaction},
                                    {"productId", intent.productId},
                                    {"warhornBonus", intent.warhornBonus},
                                    {"playerFile", intent.playerFile}});
  }
  // Once a damaged ledger was replaced, these three members appear in every later write, even with
  // nothing held back.
  if (replacedDamaged_) {
    doc["replacedDamaged"] = true;
    doc["stockTaken"] = stockTaken_;
    doc["heldBack"] = Json::array();
    for (const std::string& transaction : contents.heldBack) doc["heldBack"].push_back(transaction);
  }
  // Transaction ids come from the store: text that is not UTF-8 is replaced, never thrown on.
  const std::string text = doc.dump(1, ' ', false, nlohmann::detail::error_handler_t::replace);
  if (kx::WriteFileAtomically(file_, text)) return true;
  kx::Debug::LogError("PurchaseLedger: cannot write " + file_.filename().string());
  return false;
}

// Gives the size in decimal, a colon and 16 hex digits. An empty file yields "0:cbf29ce484222325",
// which stays distinct from the "none" of a file that cannot be opened.
std::string PurchaseLedger::PlayerFileFingerprint() const {
  // FNV-1a over the bytes: it only has to tell whether the file changed since the intent.
  std::ifstream in(playerFile_, std::ios::binary);
  if (!in) return "none";
  std::uint64_t hash = 14695981039346656037ull;
  std::uint64_t size = 0;
  char buffer[4096];
  // The last, short block makes read fail but still leaves a count, so the second test keeps it:
  // 5000 bytes arrive as 4096 and then 904.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      hash ^= static_cast<unsigned char>(buffer[i]);
      hash *= 1099511628211ull;
    }
    size += static_cast<std::uint64_t>(in.gcount());
  }
  char text[48];
  std::snprintf(text, sizeof text, "%llu:%016llx", static_cast<unsigned long long>(size),
                static_cast<unsigned long long>(hash));
  return text;
}
