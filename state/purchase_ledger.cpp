#include "state/purchase_ledger.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/io/atomic_file.h"

using Json = nlohmann::ordered_json;

PurchaseLedger::PurchaseLedger(std::filesystem::path file) : file_(std::move(file)) {
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  const Json doc = Json::parse(text.str(), nullptr, false);
  if (!doc.is_object() || !doc.contains("granted") || !doc["granted"].is_array()) {
    kx::Debug::LogError("PurchaseLedger: " + file_.filename().string() + " is unreadable");
    return;
  }
  for (const Json& entry : doc["granted"]) {
    if (!entry.is_object() || !entry.value("transactionId", Json()).is_string()) continue;
    entries_[entry["transactionId"].get<std::string>()] = entry.value("productId", std::string());
  }
  warhornMaxCanApplied_ = doc.value("warhornMaxCanApplied", false);
}

bool PurchaseLedger::Record(const std::string& transactionId, const std::string& productId,
                            bool warhornBonus) {
  std::map<std::string, std::string> entries = entries_;
  entries[transactionId] = productId;
  const bool bonus = warhornMaxCanApplied_ || warhornBonus;
  if (!Write(entries, bonus)) return false;
  entries_ = std::move(entries);
  warhornMaxCanApplied_ = bonus;
  return true;
}

bool PurchaseLedger::Write(const std::map<std::string, std::string>& entries,
                           bool warhornBonus) const {
  Json doc{{"granted", Json::array()}, {"warhornMaxCanApplied", warhornBonus}};
  for (const auto& [transaction, product] : entries)
    doc["granted"].push_back(Json{{"transactionId", transaction}, {"productId", product}});
  if (kx::WriteFileAtomically(file_, doc.dump(1))) return true;
  kx::Debug::LogError("PurchaseLedger: cannot write " + file_.filename().string());
  return false;
}
