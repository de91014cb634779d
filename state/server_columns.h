#pragma once
// The typed mapping between a player record and a game-server row: a row is described once as a
// list of columns, each naming where its value lives in the record, and both the values sent
// (insert, update) and the reading of a returned row come from that one list.
//
//   constexpr std::tuple kStageDataColumns{
//       ServerColumn<&StageData::key>{"stageKey"},
//       ServerColumn<&StageData::eStageDataType>{"stageDataType"}, ...};
//
// A column's path is a member pointer, followed by further member pointers or array indices for
// a value inside it (ServerColumn<&InvenItem::linkTools, 0>{"linkTools1"}); an empty path is the
// record itself (a one-column row of a bare text: ServerColumn<>{"collectionCode"}). Values
// travel as the server stores them: 32-bit numbers and enumerations as numbers, 64-bit ids and
// amounts as exact decimal text, flags as flags, fixed-length arrays of flags or of 32-bit
// numbers as lists. A list of entries sent as one map of texts is a ServerMapColumn.
//
// A returned value of the wrong type is reported (a warning naming the column) and leaves its
// field as it was; in a list, only the unfit elements are left.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/debug.h"
#include "services/game_server/param.h"
#include "services/server_value.h"

namespace server_columns {

template <auto Step, class V>
decltype(auto) Apply(V& value) {
  if constexpr (std::is_integral_v<decltype(Step)>) {
    return (value[Step]);
  } else {
    return (value.*Step);
  }
}

template <class V>
V& Follow(V& value) {
  return value;
}
template <auto Step, auto... Rest, class V>
decltype(auto) Follow(V& value) {
  return Follow<Rest...>(Apply<Step>(value));
}

/// Fixed-length arrays the server keeps as one list column.
template <class T>
struct IsListArray : std::false_type {};
template <class E, std::size_t N>
struct IsListArray<std::array<E, N>>
    : std::bool_constant<std::is_same_v<E, bool> || std::is_same_v<E, std::int32_t>> {};

/// The text form of a map entry's value, and its reading back.
inline const std::string& MapText(const std::string& value) {
  return value;
}
inline std::string MapText(std::int64_t value) {
  return std::to_string(value);
}
inline bool FromMapText(const std::string& text, std::string& value) {
  value = text;
  return true;
}
inline bool FromMapText(const std::string& text, std::int64_t& value) {
  const auto read = ServerValue::ParseInt64(text);
  if (read) value = *read;
  return read.has_value();
}

inline void ReportUnfit(const char* column) {
  kx::Debug::LogWarning(std::string("server row: column \"") + column +
                        "\" holds a value of the wrong type; what does not fit is left as it was");
}

}  // namespace server_columns

/// Adds the value of one column to a request.
template <class T>
void AddServerValue(kx::svc::Param& p, const char* column, const T& value) {
  if constexpr (std::is_same_v<T, std::int64_t>) {
    p.Add(column, std::to_string(value));
  } else if constexpr (std::is_enum_v<T>) {
    p.Add(column, static_cast<std::int32_t>(value));
  } else if constexpr (server_columns::IsListArray<T>::value) {
    p.Add(column, std::vector<typename T::value_type>(value.begin(), value.end()));
  } else {
    p.Add(column, value);
  }
}

/// Reads one typed value; false (the value untouched) when it is missing or unfit. A list fills
/// the array element by element, for as many elements as both have, and is unfit when any of
/// them is (the fitting ones are read all the same).
template <class T>
bool ReadServerValue(const ServerValue::Json* typed, T& value) {
  const auto take = [&value](const auto& read) {
    if (read) value = static_cast<T>(*read);
    return read.has_value();
  };
  if constexpr (std::is_same_v<T, std::int64_t>) {
    return take(ServerValue::Int64(typed));
  } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_enum_v<T>) {
    return take(ServerValue::Int32(typed));
  } else if constexpr (std::is_same_v<T, bool>) {
    return take(ServerValue::Flag(typed));
  } else if constexpr (std::is_same_v<T, std::string>) {
    return take(ServerValue::Text(typed));
  } else {
    static_assert(server_columns::IsListArray<T>::value, "no server form for this field type");
    const auto list = ServerValue::List(typed);
    if (!list) return false;
    bool fit = true;
    for (std::size_t i = 0; i < value.size() && i < list->size(); ++i)
      fit = ReadServerValue((*list)[i], value[i]) && fit;
    return fit;
  }
}

/// Reads the column `column` of a returned row (see above).
template <class T>
bool ReadServerValue(const ServerValue::Json& row, const char* column, T& value) {
  return ReadServerValue(ServerValue::Column(row, column), value);
}

/// One column of a server row: its name, and the path from the record to its value.
/// `required`: a returned row without this column (or with an unfit value) is not read.
template <auto... Path>
struct ServerColumn {
  const char* name;
  bool required = false;

  template <class R>
  static decltype(auto) At(R& record) {
    return server_columns::Follow<Path...>(record);
  }
  template <class R>
  void Add(kx::svc::Param& p, const R& record) const {
    AddServerValue(p, name, At(record));
  }
  template <class R>
  bool Read(const ServerValue::Json& row, R& record) const {
    return ReadServerValue(row, name, At(record));
  }
};

/// A list of entries (at `List` in the record) sent as one map of text to text: each entry's key
/// at `Key`, its value at `Value...` (a text, or a 64-bit id sent as decimal text). Reading adds
/// one entry per member of the returned map, in the reply's order; an entry whose value is unfit
/// is added with that value at its default.
template <auto List, auto Key, auto... Value>
struct ServerMapColumn {
  const char* name;
  bool required = false;

  template <class R>
  void Add(kx::svc::Param& p, const R& record) const {
    std::vector<std::pair<std::string, std::string>> map;
    for (const auto& entry : server_columns::Follow<List>(record))
      map.emplace_back(server_columns::Follow<Key>(entry),
                       server_columns::MapText(server_columns::Follow<Value...>(entry)));
    p.Add(name, map);
  }
  template <class R>
  bool Read(const ServerValue::Json& row, R& record) const {
    const auto map = ServerValue::TextMap(ServerValue::Column(row, name));
    if (!map) return false;
    auto& list = server_columns::Follow<List>(record);
    bool fit = true;
    for (const auto& [key, text] : *map) {
      auto& entry = list.emplace_back();
      server_columns::Follow<Key>(entry) = key;
      fit = server_columns::FromMapText(text, server_columns::Follow<Value...>(entry)) && fit;
    }
    return fit;
  }
};

/// The columns of a record kept at `Member` of a row's own record (a quest inside a quest-slot
/// row), with their names and rules.
template <auto Member, class... C>
constexpr auto ServerColumnsWithin(const std::tuple<C...>& columns) {
  const auto within = []<auto... Path>(const ServerColumn<Path...>& c) {
    return ServerColumn<Member, Path...>{c.name, c.required};
  };
  return std::apply([&](const auto&... c) { return std::tuple{within(c)...}; }, columns);
}

/// Adds every column of `columns` with its value in `record`, in the listed order.
template <class R, class... C>
void AddServerColumns(kx::svc::Param& p, const R& record, const std::tuple<C...>& columns) {
  std::apply([&](const auto&... c) { (c.Add(p, record), ...); }, columns);
}

/// Reads every column of `columns` present in `row` into `record`; false when a required column
/// was missing or unfit (the others are read all the same). A present but unfit value is
/// reported.
template <class R, class... C>
bool ReadServerColumns(const ServerValue::Json& row, R& record, const std::tuple<C...>& columns) {
  const auto readOne = [&](const auto& c) {
    const bool read = c.Read(row, record);
    if (!read && ServerValue::Column(row, c.name) != nullptr) server_columns::ReportUnfit(c.name);
    return read || !c.required;
  };
  bool complete = true;
  std::apply([&](const auto&... c) { ((complete = readOne(c) && complete), ...); }, columns);
  return complete;
}
