#pragma once
// Probability tables of the game-server stand-in and the weighted draws made from them.
//
// A table has a name ("ALL_KMD_Nut", ...) and a selected file: a numbered version of its items
// (item code + percent). Replacing a table's items makes a new file and selects it, as an
// operator's console does. File ids are decimal text, never "0".
//
// Replies (synchronous, logged-in account required):
// - GetCardList: {"rows": [{"probabilityName": {"S"}, "selectedProbabilityFileId": {"N"}}, ...]}
// - Draw: {"element": {"itemcode": {"S"}, "percent": {"N"}}}
// - DrawMany: {"elements": [element, ...]} (count 0 gives an empty list)
// "404" for an unknown file id, "400" for a count outside 0..kMaxDrawCount.

#include <string>
#include <vector>

#include "services/game_server/server_context.h"
#include "services/reply.h"

namespace kx::svc {

struct ProbabilityItem {
  std::string itemcode;
  double percent = 0;  ///< weight; items of 0 are never drawn
};

struct ProbabilityTable {
  std::string name;
  std::string fileId;  ///< the selected file
  std::vector<ProbabilityItem> items;
};

class ProbabilityService final {
 public:
  static constexpr int kMaxDrawCount = 100;

  explicit ProbabilityService(ServerContext& ctx) : ctx_(ctx) {}
  ProbabilityService(const ProbabilityService&) = delete;
  ProbabilityService& operator=(const ProbabilityService&) = delete;

  Reply GetCardList();
  Reply Draw(const std::string& fileId);
  Reply DrawMany(const std::string& fileId, int count);

  // Operator side (no login; used by the seeding, the operator tool and tests).
  /// Replaces `name`'s items with a new selected file. False when the name is not a plain
  /// identifier, there are no items, or a percent is negative or not finite.
  bool SetTable(const std::string& name, const std::vector<ProbabilityItem>& items);
  std::vector<ProbabilityTable> ListTables();
  /// Loads the tables from the content file `relativePath` ({"tables": [{"probabilityName",
  /// "items": [{"itemcode", "percent"}]}]}) when the database holds none yet. A missing file
  /// leaves "no tables"; a malformed one is logged and skipped. Returns the tables added.
  int SeedFromContent(const std::string& relativePath);
  /// Parses the content file's text; false (and nothing filled) when malformed.
  static bool ParseTables(const std::string& text, std::vector<ProbabilityTable>& out);

 private:
  bool LoadItems(const std::string& fileId, std::vector<ProbabilityItem>& items);
  std::optional<nlohmann::ordered_json> DrawOne(const std::vector<ProbabilityItem>& items);
  ServerContext& ctx_;
};

}  // namespace kx::svc
