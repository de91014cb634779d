/*
 * Carries out the row calls on the schema tables. A row call passes Admit first, which settles
 * fault, login and table; Values and Filters then turn the JSON into Bound lists, and InsertRow,
 * ReadRows or ChangeRows builds SQL with one mark per bound value. The order of those lists is the
 * order of the marks, so SQL text and binding must be changed together. The rows a call reaches
 * are tied to the session's account through the owner column, and the first refusal ends the call
 * with its Reply.
 */
#include "services/game_server/table_service.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "services/game_server/table_schema.h"

namespace kx::svc {
namespace {

using Json = nlohmann::ordered_json;

// Bounds that keep one request from filling the disk or the reply.
constexpr std::size_t kMaxTextBytes = 4096;
constexpr std::size_t kMaxListElements = 256;

// isText says which field counts; number is read only when it is false.
struct SqlValue {
  bool isText = true;
  std::string text;
  std::int64_t number = 0;
};

// column is not owned: it points into the schema or at a static ColumnDef, both of which outlive
// the call.
struct Bound {
  const ColumnDef* column;
  SqlValue value;
};

// No escaping is done, as schema names hold only letters, digits and underscores.
std::string Quoted(const std::string& name) {
  return "\"" + name + "\"";
}

Reply BadRequest(std::string why) {
  return Reply::Fail(status::kBadRequest, std::move(why));
}

// Takes a JSON integer or a string that is a decimal number to its last character: "-7" gives -7,
// while "7x", "+7" and "" are refused.
std::optional<std::int32_t> ParseInt32(const Json& v) {
  std::int64_t n = 0;
  if (v.is_number_integer()) {
    n = v.get<std::int64_t>();
  } else if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, n);
    if (ec != std::errc() || p != end || s.empty()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  // Read as 64 bits first, so that 2147483648 is seen to be too large instead of wrapping.
  if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(n);
}

// The one member of a typed value when its name is `tag`.
const Json* Member(const Json& typed, const char* tag) {
  // Exactly one member is allowed, so {"S": "a", "N": "1"} matches no tag.
  if (!typed.is_object() || typed.size() != 1) return nullptr;
  auto it = typed.find(tag);
  return it == typed.end() ? nullptr : &*it;
}

// Checks a typed value against its column and turns it into what the database stores.
std::optional<SqlValue> ToSql(const ColumnDef& col, const Json& typed) {
  SqlValue out;
  switch (col.type) {
    case ColumnType::Text: {
      const Json* v = Member(typed, "S");
      if (!v || !v->is_string() || v->get_ref<const std::string&>().size() > kMaxTextBytes)
        return std::nullopt;
      out.text = v->get<std::string>();
      return out;
    }
    case ColumnType::Int32: {
      const Json* v = Member(typed, "N");
      if (!v) return std::nullopt;
      auto n = ParseInt32(*v);
      if (!n) return std::nullopt;
      out.isText = false;
      out.number = *n;
      return out;
    }
    case ColumnType::Flag: {
      const Json* v = Member(typed, "BOOL");
      if (!v || !v->is_boolean()) return std::nullopt;
      out.isText = false;
      out.number = v->get<bool>() ? 1 : 0;
      return out;
    }
    case ColumnType::FlagList:
    case ColumnType::IntList: {
      const Json* v = Member(typed, "L");
      if (!v || !v->is_array() || v->size() > kMaxListElements) return std::nullopt;
      // The list is rebuilt rather than stored as sent, so {"N": 7} and {"N": "7"} are both kept
      // as {"N": "7"}.
      Json list = Json::array();
      for (const Json& e : *v) {
        if (col.type == ColumnType::FlagList) {
          const Json* b = Member(e, "BOOL");
          if (!b || !b->is_boolean()) return std::nullopt;
          list.push_back(Json{{"BOOL", b->get<bool>()}});
        } else {
          const Json* n = Member(e, "N");
          auto num = n ? ParseInt32(*n) : std::nullopt;
          if (!num) return std::nullopt;
          list.push_back(Json{{"N", std::to_string(*num)}});
        }
      }
      out.text = Json{{"L", std::move(list)}}.dump();
      return out;
    }
    case ColumnType::TextMap: {
      const Json* v = Member(typed, "M");
      if (!v || !v->is_object() || v->size() > kMaxListElements) return std::nullopt;
      Json map = Json::object();
      for (auto it = v->begin(); it != v->end(); ++it) {
        const Json* s = Member(it.value(), "S");
        // The byte limit holds for keys as well as for values; one bad entry refuses the whole
        // map.
        if (!s || !s->is_string() || it.key().size() > kMaxTextBytes ||
            s->get_ref<const std::string&>().size() > kMaxTextBytes)
          return std::nullopt;
        map[it.key()] = Json{{"S", s->get<std::string>()}};
      }
      out.text = Json{{"M", std::move(map)}}.dump();
      return out;
    }
  }
  return std::nullopt;
}

// i counts the columns of the SELECT. The caller rules out NULL first, since Text(i) and Int(i)
// would turn it into "" or 0.
Json FromSql(const ColumnDef& col, const Statement& s, int i) {
  switch (col.type) {
    case ColumnType::Text:
      return Json{{"S", s.Text(i)}};
    case ColumnType::Int32:
      return Json{{"N", std::to_string(s.Int(i))}};
    case ColumnType::Flag:
      return Json{{"BOOL", s.Int(i) != 0}};
    default:
      // Lists and maps were stored with their type tag, so the parsed text is already the typed
      // value; bad JSON gives a discarded value instead of throwing.
      return Json::parse(s.Text(i), nullptr, false);
  }
}

void BindValue(Statement& s, int index, const SqlValue& v) {
  if (v.isText)
    s.Bind(index, v.text);
  else
    s.Bind(index, v.number);
}

// Fault, session and table checks shared by every call.
std::optional<Reply> Admit(ServerContext& ctx, std::string_view op, std::string_view table,
                           TableKind kind, const TableDef*& def) {
  // Must come first: later code uses ctx.session unchecked, and this is what makes sure it is set.
  if (auto r = AdmitCall(ctx, op)) return r;
  def = TableSchema::Find(table);
  if (!def) return BadRequest("unknown table");
  if (def->kind != kind)
    return BadRequest(kind == TableKind::Schema ? "not a schema table" : "not a private table");
  return std::nullopt;
}

std::optional<Reply> Values(const ServerContext& ctx, const TableDef& def, const Param& param,
                            std::vector<Bound>& out) {
  for (auto it = param.Values().begin(); it != param.Values().end(); ++it) {
    // inDate is in no column list, so a request that tries to set a row id ends here as an unknown
    // column.
    const ColumnDef* col = def.Find(it.key());
    if (!col) return BadRequest("unknown column");
    auto v = ToSql(*col, it.value());
    if (!v) return BadRequest("bad value for a column");
    // The key may be left out or be the caller's own, nothing else.
    if (col->name == "userIndate" && v->text != ctx.session->inDate)
      return Reply::Fail(status::kForbidden, "rows belong to their owner");
    out.push_back({col, std::move(*v)});
  }
  return std::nullopt;
}

std::optional<Reply> Filters(const TableDef& def, const Where& where, std::vector<Bound>& out) {
  // The row id is not among the schema's columns, so filters get this definition; it is static
  // because Bound keeps its address.
  static const ColumnDef kRowId{"inDate", ColumnType::Text, "inDate"};
  for (const auto& [name, typed] : where.Conditions()) {
    const ColumnDef* col = name == "inDate" ? &kRowId : def.Find(name);
    if (!col) return BadRequest("unknown column");
    if (!TableSchema::Filterable(col->type)) return BadRequest("column cannot be filtered");
    auto v = ToSql(*col, typed);
    if (!v) return BadRequest("bad filter value");
    out.push_back({col, std::move(*v)});
  }
  return std::nullopt;
}

std::string WhereSql(const std::vector<Bound>& filters) {
  // The owner mark comes first, so the account id is bound before the filters; with no filters all
  // rows of the account match.
  std::string sql = " WHERE owner = ?";
  for (const auto& f : filters) sql += " AND " + Quoted(f.column->sqlName) + " = ?";
  return sql;
}

int ClampLimit(int limit) {
  if (limit <= 0) return TableService::kDefaultLimit;
  return limit > TableService::kMaxLimit ? TableService::kMaxLimit : limit;
}

Reply InsertRow(ServerContext& ctx, const TableDef& def, const Param& param) {
  std::vector<Bound> values;
  if (auto r = Values(ctx, def, param, values)) return *r;
  bool hasOwnerKey = false;
  for (const auto& v : values) hasOwnerKey |= v.column->name == "userIndate";
  if (!hasOwnerKey) {
    SqlValue owner;
    owner.text = ctx.session->inDate;
    values.push_back({def.Find("userIndate"), owner});
  }
  // These two take marks 1 and 2, so the values start at 3; two values give four marks.
  std::string cols = "owner, inDate";
  std::string marks = "?, ?";
  for (const auto& v : values) {
    cols += ", " + Quoted(v.column->sqlName);
    marks += ", ?";
  }
  // Prepared before Begin, so a failed prepare leaves no transaction open. s is used again after
  // Next has prepared its own statement, so Database must keep both alive.
  Statement* s = ctx.db.Prepare("INSERT INTO " + Quoted(def.SqlName()) + " (" + cols +
                                ") VALUES (" + marks + ")");
  if (!s || !ctx.db.Begin()) return Reply::ServerError("database error");
  const std::string rowId = ctx.rowIds.Next(ctx.db, RowIdClock::NewestInDate(def.SqlName()));
  bool ok = !rowId.empty();
  if (ok) {
    s->Bind(1, ctx.session->accountId);
    s->Bind(2, rowId);
    int i = 3;
    for (const auto& v : values) BindValue(*s, i++, v.value);
    ok = s->Run();
    s->Reset();
  }
  if (!ok) {
    ctx.db.Rollback();
    return Reply::ServerError("database error");
  }
  if (!ctx.db.Commit()) return Reply::ServerError("database error");
  return Reply::Ok(Json{{"inDate", rowId}});
}

Reply ReadRows(ServerContext& ctx, const TableDef& def, const std::vector<Bound>& filters,
               int limit, const std::string& firstKey) {
  // An empty key means the first page.
  if (!firstKey.empty() && !ParseUtcText(firstKey)) return BadRequest("bad first key");
  limit = ClampLimit(limit);
  std::string sql = "SELECT inDate";
  for (const auto& col : def.columns) sql += ", " + Quoted(col.sqlName);
  sql += " FROM " + Quoted(def.SqlName()) + WhereSql(filters);
  // firstKey is the last row already returned, so the comparison is strict to avoid repeating it.
  if (!firstKey.empty()) sql += " AND inDate > ?";
  sql += " ORDER BY inDate LIMIT ?";
  Statement* s = ctx.db.Prepare(sql);
  if (!s) return Reply::ServerError("database error");
  int i = 1;
  s->Bind(i++, ctx.session->accountId);
  for (const auto& f : filters) BindValue(*s, i++, f.value);
  if (!firstKey.empty()) s->Bind(i++, firstKey);
  s->Bind(i++, static_cast<std::int64_t>(limit) + 1);  // one more tells whether a page follows

  Json rows = Json::array();
  bool more = false;
  Statement::Step step;
  while ((step = s->Next()) == Statement::Step::Row) {
    // With a limit of 10, the eleventh row sets more and is not returned. Leaving here keeps step
    // at Row, so the error check below passes.
    if (static_cast<int>(rows.size()) == limit) {
      more = true;
      break;
    }
    Json row = Json::object();
    for (std::size_t c = 0; c < def.columns.size(); ++c) {
      // Column 0 is inDate, so schema column c sits at c + 1.
      const int index = static_cast<int>(c) + 1;
      if (s->IsNull(index)) continue;
      row[def.columns[c].name] = FromSql(def.columns[c], *s, index);
    }
    row["inDate"] = Json{{"S", s->Text(0)}};
    rows.push_back(std::move(row));
  }
  // Needed after the break too, as the statement is then only partly read.
  s->Reset();
  if (step == Statement::Step::Error) return Reply::ServerError("database error");
  if (rows.empty()) return Reply::Fail(status::kNoRow, "no row matched");
  Json body{{"rows", rows}};
  // body took a copy of rows, so its last element can still be read.
  if (more) body["firstKey"] = rows.back()["inDate"]["S"];
  return Reply::Ok(std::move(body));
}

// A null values pointer chooses DELETE; an empty list is an UPDATE with nothing to set, refused
// because SET needs at least one column.
Reply ChangeRows(ServerContext& ctx, const TableDef& def, const std::vector<Bound>& filters,
                 const std::vector<Bound>* values) {
  std::string sql;
  if (values) {
    if (values->empty()) return BadRequest("nothing to update");
    sql = "UPDATE " + Quoted(def.SqlName()) + " SET ";
    for (std::size_t i = 0; i < values->size(); ++i)
      sql += (i ? ", " : "") + Quoted((*values)[i].column->sqlName) + " = ?";
  } else {
    sql = "DELETE FROM " + Quoted(def.SqlName());
  }
  sql += WhereSql(filters);
  Statement* s = ctx.db.Prepare(sql);
  if (!s) return Reply::ServerError("database error");
  int i = 1;
  // SET stands before WHERE in the text: with two values and one filter, marks 1 and 2 are the
  // values, 3 the account and 4 the filter.
  if (values)
    for (const auto& v : *values) BindValue(*s, i++, v.value);
  s->Bind(i++, ctx.session->accountId);
  for (const auto& f : filters) BindValue(*s, i++, f.value);
  const bool ok = s->Run();
  s->Reset();
  if (!ok) return Reply::ServerError("database error");
  if (ctx.db.Changes() == 0) return Reply::Fail(status::kNoRow, "no row matched");
  return Reply::Ok();
}

// The text is not checked as a date; an id that no row has ends as kNoRow.
std::vector<Bound> ByRowId(const std::string& rowInDate) {
  static const ColumnDef kRowId{"inDate", ColumnType::Text, "inDate"};
  SqlValue v;
  v.text = rowInDate;
  return {Bound{&kRowId, v}};
}

}  // namespace

Reply TableService::Insert(std::string_view table, const Param& values) {
  const TableDef* def = nullptr;
  if (auto r = Admit(ctx_, "Insert", table, TableKind::Schema, def)) return *r;
  return InsertRow(ctx_, *def, values);
}

Reply TableService::Get(std::string_view table, const Where& where, int limit,
                        const std::string& firstKey) {
  const TableDef* def = nullptr;
  if (auto r = Admit(ctx_, "Get", table, TableKind::Schema, def)) return *r;
  std::vector<Bound> filters;
  if (auto r = Filters(*def, where, filters)) return *r;
  return ReadRows(ctx_, *def, filters, limit, firstKey);
}

Reply TableService::Update(std::string_view table, const Where& where, const Param& values) {
  const TableDef* def = nullptr;
  if (auto r = Admit(ctx_, "Update", table, TableKind::Schema, def)) return *r;
  // Filters and values are both checked before any SQL runs, so a refused request changes nothing.
  std::vector<Bound> filters, bound;
  if (auto r = Filters(*def, where, filters)) return *r;
  if (auto r = Values(ctx_, *def, values, bound)) return *r;
  return ChangeRows(ctx_, *def, filters, &bound);
}

// An empty where deletes all of the account's rows in the table.
Reply TableService::Delete(std::string_view table, const Where& where) {
  const TableDef* def = nullptr;
  if (auto r = Admit(ctx_, "Delete", table, TableKind::Schema, def)) return *r;
  std::vector<Bound> filters;
  if (auto r = Filters(*def, where, filters)) return *r;
  return ChangeRows(ctx_, *def, filters, nullptr);
}

// writes returns nothing, so this Reply tells of the admission, Begin and Commit only; the replies
// of calls made inside are for the caller to look at. Table calls made there pass their own
// admission each.
Reply TableService::Batch(const std::function<void()>& writes) {
  if (auto r = AdmitCall(ctx_, "Batch")) return *r;
  if (!ctx_.db.Begin()) return Reply::ServerError("database error");
  writes();
  if (!ctx_.db.Commit()) return Reply::ServerError("database error");
  return Reply::Ok();
}

Reply TableService::InsertPrivate(std::string_view table, const Param& values) {
  const TableDef* def = nullptr;
  if (auto r = Admit(ctx_, "InsertPrivate", table, TableKind::Private, def)) return *r;
  return InsertRow(ctx_, *def, values);
}

Reply TableService::GetPrivate(std::string_view table, int limit, const std::string& firstKey) {
  const TableDef* def = nullptr;
  if (auto r = Admit(ctx_, "GetPrivate", table, TableKind::Private, def)) return *r;
  return ReadRows(ctx_, *def, {}, limit, firstKey);
}

Reply TableService::UpdatePrivate(std::string_view table, const std::string& rowInDate,
                                  const Param& values) {
  const TableDef* def = nullptr;
  if (auto r = Admit(ctx_, "UpdatePrivate", table, TableKind::Private, def)) return *r;
  std::vector<Bound> bound;
  if (auto r = Values(ctx_, *def, values, bound)) return *r;
  return ChangeRows(ctx_, *def, ByRowId(rowInDate), &bound);
}

// The owner clause still applies, so another account's row id gives kNoRow and leaves that row
// alone.
Reply TableService::DeletePrivate(std::string_view table, const std::string& rowInDate) {
  const TableDef* def = nullptr;
  if (auto r = Admit(ctx_, "DeletePrivate", table, TableKind::Private, def)) return *r;
  return ChangeRows(ctx_, *def, ByRowId(rowInDate), nullptr);
}

}  // namespace kx::svc
