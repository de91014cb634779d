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
// a value inside it (ServerColumn<&InvenItem::linkTools, 0>{"linkTools1"}). Values travel as
// the server stores them: 32-bit numbers and enumerations as numbers, 64-bit ids and amounts as
// exact decimal text, flags as flags, fixed-length flag arrays as flag lists.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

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

template <class T>
struct IsBoolArray : std::false_type {};
template <std::size_t N>
struct IsBoolArray<std::array<bool, N>> : std::true_type {};

}  // namespace server_columns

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
};

/// Adds the value of one column to a request.
template <class T>
void AddServerValue(kx::svc::Param& p, const char* column, const T& value) {
  if constexpr (std::is_same_v<T, std::int64_t>) {
    p.Add(column, std::to_string(value));
  } else if constexpr (std::is_enum_v<T>) {
    p.Add(column, static_cast<std::int32_t>(value));
  } else if constexpr (server_columns::IsBoolArray<T>::value) {
    p.Add(column, std::vector<bool>(value.begin(), value.end()));
  } else {
    p.Add(column, value);
  }
}

/// Reads one column of a returned row; false (the value untouched) when it is missing or unfit.
/// A flag list fills the array element by element, for as many elements as both have.
template <class T>
bool ReadServerValue(const ServerValue::Json& row, const char* column, T& value) {
  const auto take = [&value](const auto& read) {
    if (read) value = static_cast<T>(*read);
    return read.has_value();
  };
  if constexpr (std::is_same_v<T, std::int64_t>) {
    return take(ServerValue::Int64(row, column));
  } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_enum_v<T>) {
    return take(ServerValue::Int32(row, column));
  } else if constexpr (std::is_same_v<T, bool>) {
    return take(ServerValue::Flag(row, column));
  } else if constexpr (std::is_same_v<T, std::string>) {
    return take(ServerValue::Text(row, column));
  } else {
    static_assert(server_columns::IsBoolArray<T>::value, "no server form for this field type");
    const auto list = ServerValue::List(ServerValue::Column(row, column));
    if (!list) return false;
    for (std::size_t i = 0; i < value.size() && i < list->size(); ++i)
      if (const auto flag = ServerValue::Flag((*list)[i])) value[i] = *flag;
    return true;
  }
}

/// Adds every column of `columns` with its value in `record`, in the listed order.
template <class R, class... C>
void AddServerColumns(kx::svc::Param& p, const R& record, const std::tuple<C...>& columns) {
  std::apply([&](const auto&... c) { (AddServerValue(p, c.name, c.At(record)), ...); }, columns);
}

/// Reads every column of `columns` present in `row` into `record`; false when a required column
/// was missing or unfit (the others are read all the same).
template <class R, class... C>
bool ReadServerColumns(const ServerValue::Json& row, R& record, const std::tuple<C...>& columns) {
  bool complete = true;
  std::apply(
      [&](const auto&... c) {
        ((complete = (ReadServerValue(row, c.name, c.At(record)) || !c.required) && complete), ...);
      },
      columns);
  return complete;
}
