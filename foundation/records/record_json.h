#pragma once
// The stored records' JSON text, derived from each record's KX_STRUCT field list: members written
// in the listed order, read by name, with unknown members ignored and anything missing, null or
// of the wrong type left at the record's default.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/struct_fields.h"
#include "engine/io/json.h"

template <kx::FieldList R>
void to_json(kx::OrderedJson& j, const R& v);
template <kx::FieldList R>
void from_json(const kx::OrderedJson& j, R& v);
template <kx::FieldList R>
void AppendJsonText(std::string& out, const R& v);

class RecordJson final {
 public:
  /// Writes one member; records go through their own to_json.
  struct Writer {
    kx::OrderedJson& object;
    template <class T>
    void operator()(const char* name, const T& value) const {
      // Members are written once each, in order, so they are appended without a look-up.
      object.get_ref<kx::OrderedJson::object_t&>().emplace_back(name, kx::OrderedJson(value));
    }
  };

  /// Appends one member straight to the text, in the exact form Json::Dump gives the same
  /// record (the save path skips building a document: it is several times faster).
  struct TextWriter {
    std::string& out;
    bool first = true;
    template <class T>
    void operator()(const char* name, const T& value) {
      if (!first) out += ',';
      first = false;
      out += '"';
      out += name;
      out += "\":";
      AppendValue(out, value);
    }
  };

  /// Reads one member by name when present and fitting.
  struct Reader {
    const kx::OrderedJson& object;
    template <class T>
    void operator()(const char* name, T& value) const {
      const auto it = object.find(name);
      if (it != object.end()) ReadValue(*it, value);
    }
  };

  /// Calls `fields(writer)` inside braces.
  template <class F>
  static void AppendObject(std::string& out, const F& fields) {
    out += '{';
    TextWriter writer{out};
    fields(writer);
    out += '}';
  }

  static void AppendValue(std::string& out, bool value) { out += value ? "true" : "false"; }
  static void AppendValue(std::string& out, const std::string& value);
  template <class T>
  static void AppendValue(std::string& out, const T& value) {
    if constexpr (std::is_enum_v<T>) {
      AppendValue(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
      char buf[24];
      const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
      out.append(buf, end);
    } else {
      AppendJsonText(out, value);  // a nested record
    }
  }
  template <class T, std::size_t N>
  static void AppendValue(std::string& out, const std::array<T, N>& values) {
    AppendRange(out, values);
  }
  template <class T>
  static void AppendValue(std::string& out, const std::vector<T>& values) {
    AppendRange(out, values);
  }

  /// Fixed-length arrays keep their length: extra stored entries are ignored, missing ones keep
  /// their defaults (the game indexes them by slot).
  template <class T, std::size_t N>
  static void ReadValue(const kx::OrderedJson& value, std::array<T, N>& out) {
    if (!value.is_array()) return;
    const std::size_t n = std::min(N, value.size());
    for (std::size_t i = 0; i < n; ++i) ReadValue(value[i], out[i]);
  }

  /// Lists take the stored entries; an entry that does not fit is kept as a default element so
  /// that the positions of the others do not move.
  template <class T>
  static void ReadValue(const kx::OrderedJson& value, std::vector<T>& out) {
    if (!value.is_array()) return;
    out.clear();
    out.reserve(value.size());
    for (const auto& element : value) {
      T item{};
      ReadValue(element, item);
      out.push_back(std::move(item));
    }
  }

  template <class T>
  static void ReadValue(const kx::OrderedJson& value, T& out) {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>) {
      kx::Json::ReadValue(value, out);
    } else {
      // A nested record: read into the default it already holds.
      if (value.is_object()) from_json(value, out);
    }
  }

 private:
  template <class R>
  static void AppendRange(std::string& out, const R& values) {
    out += '[';
    bool first = true;
    for (const auto& v : values) {
      if (!first) out += ',';
      first = false;
      AppendValue(out, v);
    }
    out += ']';
  }
};

/// The stored text form: one compact object, members in their listed order.
template <kx::FieldList R>
void to_json(kx::OrderedJson& j, const R& v) {
  j = kx::OrderedJson::object();
  KxStructFields(v, RecordJson::Writer{j});
}

/// Members by name; unknown ones ignored, missing or unfit ones left at their defaults.
template <kx::FieldList R>
void from_json(const kx::OrderedJson& j, R& v) {
  KxStructFields(v, RecordJson::Reader{j});
}

/// Appends the same text as Json::Dump of to_json, without building a document.
template <kx::FieldList R>
void AppendJsonText(std::string& out, const R& v) {
  RecordJson::AppendObject(out, [&v](RecordJson::TextWriter& w) { KxStructFields(v, w); });
}
