#pragma once
// C#-style composite formatting ("{0:#,###}", "{0:D2}:{1:D2}", "{0:0.#}", "{0}") with the
// invariant culture: ',' groups by three, '.' is the decimal point.
//
// Numbers print as the .NET Framework prints them: a float in the general form keeps 7
// significant digits, a double 15, and rounding is half away from zero on those digits.
// Supported item specs: none (general), standard D, F, N, G with an optional precision, and
// custom numeric patterns with '0', '#', '.', ',', '%', quoted literals, '\' escapes and
// up to three ';' sections. Alignment "{0,5}" / "{0,-5}" pads with blanks (counted in
// characters). A malformed item or a missing argument is logged and copied out verbatim.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kx {

/// One argument of a composite format; holds a copy of its value.
class FormatArg final {
 public:
  enum class Kind { Int, UInt, Float, Double, Bool, Text };

  template <std::signed_integral T>
  requires(!std::same_as<T, bool>) FormatArg(T v)
      : kind_(Kind::Int), int_(static_cast<std::int64_t>(v)) {}
  template <std::unsigned_integral T>
  requires(!std::same_as<T, bool>) FormatArg(T v)
      : kind_(Kind::UInt), uint_(static_cast<std::uint64_t>(v)) {}
  FormatArg(bool v) : kind_(Kind::Bool), int_(v ? 1 : 0) {}
  FormatArg(char v) : kind_(Kind::Text), text_(1, v) {}  // a character prints as itself
  FormatArg(float v) : kind_(Kind::Float), double_(v) {}
  FormatArg(double v) : kind_(Kind::Double), double_(v) {}
  FormatArg(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
  FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
  FormatArg(const std::string& v) : kind_(Kind::Text), text_(v) {}

  /// The value written with one item spec ("" = general form), as C#'s `ToString(spec)`.
  std::string ToString(std::string_view spec = "") const;

 private:
  Kind kind_;
  std::int64_t int_ = 0;
  std::uint64_t uint_ = 0;
  double double_ = 0.0;  // a float is held widened; kind_ keeps its 7-digit precision
  std::string text_;
};

/// Formats `format` with the arguments by index, as C#'s `string.Format`.
std::string FormatWith(std::string_view format, std::initializer_list<FormatArg> args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
  return FormatWith(format, {FormatArg(args)...});
}

/// One value as C#'s `value.ToString(spec)`: `kx::ToString(2.5f / 3, "0.#")` is "0.8".
inline std::string ToString(const FormatArg& value, std::string_view spec = "") {
  return value.ToString(spec);
}

}  // namespace kx
