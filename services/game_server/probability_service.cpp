/*
 * Stores weighted item lists and draws from them. SetTable writes a new file with its items and
 * points the table's name at it; earlier files stay and can still be drawn by id. Draw and
 * DrawMany read a file through LoadItems and pick with DrawOne, whose generator sits in the shared
 * context, so results depend on the seed and on the draws made before. SeedFromContent feeds
 * parsed content to SetTable, but only while no table exists.
 */
#include "services/game_server/probability_service.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/debug.h"
#include "engine/io/resources.h"

namespace kx::svc {
namespace {

using Json = nlohmann::ordered_json;

// Accepts 1 to 64 ASCII letters, digits or underscores. The ranges are spelled out so the result
// does not depend on the locale.
bool PlainName(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

// Six significant digits without trailing zeros: 12.5 gives "12.5" and 0.1234567 gives "0.123457".
// Only the reply is rounded; the draw uses the full value.
std::string PercentText(double p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", p);
  return buf;
}

}  // namespace

// Appends to items, so callers pass an empty vector. False covers a bad id, an unknown file and a
// file without items alike.
bool ProbabilityService::LoadItems(const std::string& fileId, std::vector<ProbabilityItem>& items) {
  std::int64_t id = 0;
  auto [p, ec] = std::from_chars(fileId.data(), fileId.data() + fileId.size(), id);
  // The whole text must be a number: "12x" stops early at the x, and a leading space or an
  // overflowing value fails as well.
  if (ec != std::errc() || p != fileId.data() + fileId.size() || fileId.empty()) return false;
  Statement* s = ctx_.db.Prepare(
      "SELECT itemcode, percent FROM probability_items WHERE fileId = ? ORDER BY ord");
  if (!s) return false;
  s->Bind(1, id);
  while (s->Next() == Statement::Step::Row) items.push_back({s->Text(0), s->Real(1)});
  s->Reset();
  return !items.empty();
}

// Picks a point between 0 and the sum of the weights, then walks the items until the running sum
// passes it. With weights 50, 30 and 20, a point of 65 passes over the first (50) and stops at the
// second (80). The weights need not add up to 100.
std::optional<Json> ProbabilityService::DrawOne(const std::vector<ProbabilityItem>& items) {
  double total = 0;
  for (const auto& it : items) total += it.percent > 0 ? it.percent : 0;
  // Past this check at least one item has a positive weight, so chosen is sure to be set by the
  // loop.
  if (total <= 0) return std::nullopt;
  std::uniform_real_distribution<double> pick(0.0, total);
  const double x = pick(ctx_.rng);
  double acc = 0;
  const ProbabilityItem* chosen = nullptr;
  for (const auto& it : items) {
    // Skipped before chosen is set, so that an item without weight cannot become the fallback.
    if (it.percent <= 0) continue;
    chosen = &it;  // the last positive item catches rounding at the top end
    acc += it.percent;
    if (x < acc) break;
  }
  return Json{{"itemcode", Json{{"S", chosen->itemcode}}},
              {"percent", Json{{"N", PercentText(chosen->percent)}}}};
}

Reply ProbabilityService::GetCardList() {
  if (auto r = AdmitCall(ctx_, "GetCardList")) return *r;
  Statement* s =
      ctx_.db.Prepare("SELECT name, selectedFileId FROM probability_tables ORDER BY name");
  if (!s) return Reply::ServerError("database error");
  Json rows = Json::array();
  while (s->Next() == Statement::Step::Row) {
    Json card = Json::object();
    card["probabilityName"] = Json{{"S", s->Text(0)}};
    // A table with no selected file is reported as "0".
    card["selectedProbabilityFileId"] =
        Json{{"N", s->IsNull(1) ? std::string("0") : std::to_string(s->Int(1))}};
    rows.push_back(std::move(card));
  }
  s->Reset();
  return Reply::Ok(Json{{"rows", std::move(rows)}});
}

Reply ProbabilityService::Draw(const std::string& fileId) {
  if (auto r = AdmitCall(ctx_, "Draw")) return *r;
  std::vector<ProbabilityItem> items;
  if (!LoadItems(fileId, items)) return Reply::Fail(status::kNoRow, "no such probability file");
  auto element = DrawOne(items);
  if (!element) return Reply::Fail(status::kBadRequest, "probability file has no weight");
  return Reply::Ok(Json{{"element", std::move(*element)}});
}

Reply ProbabilityService::DrawMany(const std::string& fileId, int count) {
  if (auto r = AdmitCall(ctx_, "DrawMany")) return *r;
  if (count < 0 || count > kMaxDrawCount) return Reply::Fail(status::kBadRequest, "bad count");
  std::vector<ProbabilityItem> items;
  if (!LoadItems(fileId, items)) return Reply::Fail(status::kNoRow, "no such probability file");
  Json elements = Json::array();
  // Draws are independent and take nothing out of the list, so an item can come up repeatedly. A
  // file without weight fails on the first pass, though a count of 0 never gets that far and
  // succeeds.
  for (int i = 0; i < count; ++i) {
    auto element = DrawOne(items);
    if (!element) return Reply::Fail(status::kBadRequest, "probability file has no weight");
    elements.push_back(std::move(*element));
  }
  return Reply::Ok(Json{{"elements", std::move(elements)}});
}

bool ProbabilityService::SetTable(const std::string& name,
                                  const std::vector<ProbabilityItem>& items) {
  if (!PlainName(name) || items.empty()) return false;
  // NaN is not below 0, so the finite test is needed to catch it. Zero is allowed, even for all
  // items; drawing from such a file then answers "400".
  for (const auto& it : items)
    if (!std::isfinite(it.percent) || it.percent < 0 || it.itemcode.empty() ||
        it.itemcode.size() > 128)
      return false;
  if (!ctx_.db.Begin()) return false;
  bool ok = false;
  // Runs once; the loop only gives the failures a shared exit. A break leaves ok false and leads
  // to the rollback, so no half-written file remains.
  do {
    Statement* f = ctx_.db.Prepare("INSERT INTO probability_files (name, createdAt) VALUES (?, ?)");
    if (!f) break;
    f->Bind(1, name);
    f->Bind(2, FormatUtcText(ctx_.now()));
    const bool made = f->Run();
    f->Reset();
    if (!made) break;
    // Read before the items go in, because a later insert can replace this value.
    const std::int64_t fileId = ctx_.db.LastInsertRowId();
    bool itemsOk = true;
    for (std::size_t i = 0; i < items.size() && itemsOk; ++i) {
      Statement* s = ctx_.db.Prepare(
          "INSERT INTO probability_items (fileId, ord, itemcode, percent) VALUES (?, ?, ?, ?)");
      if (!s) {
        itemsOk = false;
        break;
      }
      s->Bind(1, fileId);
      // Keeps the caller's order, which LoadItems sorts by and DrawOne walks through.
      s->Bind(2, static_cast<std::int64_t>(i));
      s->Bind(3, items[i].itemcode);
      s->Bind(4, items[i].percent);
      itemsOk = s->Run();
      s->Reset();
    }
    if (!itemsOk) break;
    // Comes last, once the file is complete. A new name gets a row; a known one only has its
    // selection moved.
    Statement* t = ctx_.db.Prepare(
        "INSERT INTO probability_tables (name, selectedFileId) VALUES (?, ?) "
        "ON CONFLICT(name) DO UPDATE SET selectedFileId = excluded.selectedFileId");
    if (!t) break;
    t->Bind(1, name);
    t->Bind(2, fileId);
    ok = t->Run();
    t->Reset();
  } while (false);
  if (ok) return ctx_.db.Commit();
  ctx_.db.Rollback();
  return false;
}

std::vector<ProbabilityTable> ProbabilityService::ListTables() {
  std::vector<ProbabilityTable> out;
  Statement* s =
      ctx_.db.Prepare("SELECT name, selectedFileId FROM probability_tables ORDER BY name");
  if (!s) return out;
  while (s->Next() == Statement::Step::Row)
    out.push_back({s->Text(0), s->IsNull(1) ? std::string("0") : std::to_string(s->Int(1)), {}});
  s->Reset();
  // Runs after the listing query is reset. A table whose file cannot be loaded stays in the result
  // with no items.
  for (auto& t : out) LoadItems(t.fileId, t.items);
  return out;
}

// Checks only structure and types; names and weight ranges are left to SetTable. A single bad
// entry refuses the whole text.
bool ProbabilityService::ParseTables(const std::string& text, std::vector<ProbabilityTable>& out) {
  const auto doc = Json::parse(text, nullptr, false);
  if (!doc.is_object() || !doc.contains("tables") || !doc["tables"].is_array()) return false;
  std::vector<ProbabilityTable> tables;
  for (const auto& t : doc["tables"]) {
    if (!t.is_object() || !t.contains("probabilityName") || !t["probabilityName"].is_string() ||
        !t.contains("items") || !t["items"].is_array())
      return false;
    ProbabilityTable table;
    table.name = t["probabilityName"].get<std::string>();
    for (const auto& it : t["items"]) {
      if (!it.is_object() || !it.contains("itemcode") || !it["itemcode"].is_string() ||
          !it.contains("percent") || !it["percent"].is_number())
        return false;
      table.items.push_back({it["itemcode"].get<std::string>(), it["percent"].get<double>()});
    }
    tables.push_back(std::move(table));
  }
  // The result was built in a local list, so a failure above leaves out untouched.
  out = std::move(tables);
  return true;
}

int ProbabilityService::SeedFromContent(const std::string& relativePath) {
  Statement* s = ctx_.db.Prepare("SELECT count(*) FROM probability_tables");
  if (!s) return 0;
  const bool any = s->Next() == Statement::Step::Row && s->Int(0) > 0;
  s->Reset();
  if (any) return 0;  // the operator's tables win over the shipped ones
  const auto text = Resources::ReadText(relativePath);
  if (!text) return 0;
  std::vector<ProbabilityTable> tables;
  if (!ParseTables(*text, tables)) {
    Debug::LogWarning("probability tables: " + relativePath + " is malformed; none loaded");
    return 0;
  }
  int added = 0;
  // Each table is stored in its own transaction, so a refused one does not undo the others. A name
  // listed twice counts twice, and its last entry ends up selected.
  for (const auto& t : tables) {
    if (SetTable(t.name, t.items))
      ++added;
    else
      Debug::LogWarning("probability tables: " + relativePath + ": table \"" + t.name +
                        "\" refused");
  }
  return added;
}

}  // namespace kx::svc
