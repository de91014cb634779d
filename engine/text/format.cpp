/*
 * Formats numbers, text and bools by C#-style specs. FormatWith walks the format string once,
 * copies plain text and hands each item's spec to FormatArg::ToString, which picks General, Fixed,
 * the integer form or Custom. A numeric value first becomes a Number, a string of decimal digits
 * with a scale, so rounding and layout work on decimal digits and not on binary fractions.
 * Precision is applied when the Number is made, and the chosen form may then round it again.
 * Nothing is kept between calls, and a bad item or spec is logged while the output goes on.
 */
#include "engine/text/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/text/utf8.h"

namespace kx {
namespace {

constexpr int kFloatDigits = 7;    // what the .NET Framework keeps of a float
constexpr int kDoubleDigits = 15;  // ... and of a double
// Extra exact digits read past the kept ones, so that a true tie (....5000...) can be told
// from a value that merely lies close to one.
constexpr int kGuardDigits = 60;

// A decimal number as 0.d1d2d3... x 10^scale; `digits` has no trailing zeros, empty for zero.
struct Number {
  std::string digits;
  // Place of the decimal point relative to the first digit: 1234.5 is "12345" with scale 4, and
  // 0.05 is "5" with scale -1.
  int scale = 0;
  bool negative = false;
};

// Rounds half away from zero so that at most `pos` digits stay (pos may be <= 0).
void RoundNumber(Number& n, int pos) {
  int i = 0;
  const int count = static_cast<int>(n.digits.size());
  while (i < pos && i < count) ++i;
  // A negative `pos` never equals i, so a value too small to reach the last kept place drops to
  // zero. With no decimals, 0.5 (pos 0) becomes 1 but 0.05 (pos -1) becomes 0.
  if (i == pos && i < count && n.digits[i] >= '5') {
    while (i > 0 && n.digits[i - 1] == '9') --i;
    if (i > 0) {
      ++n.digits[i - 1];
    } else {
      // Every kept digit was a 9, so the carry adds a leading digit: 0.999 at pos 2 becomes "1"
      // with scale 1.
      ++n.scale;
      n.digits[0] = '1';
      i = 1;
    }
  } else {
    if (i < 0) i = 0;
    while (i > 0 && n.digits[i - 1] == '0') --i;
  }
  n.digits.resize(static_cast<std::size_t>(i));
  // Zero has one form, without sign or scale, so -0.001 printed with two decimals is "0.00" and
  // not "-0.00".
  if (n.digits.empty()) {
    n.scale = 0;
    n.negative = false;
  }
}

Number FromUnsigned(std::uint64_t v, bool negative) {
  Number n;
  if (v == 0) return n;
  n.digits = std::to_string(v);
  // The scale must be read before the trailing zeros go: 1200 is "12" with scale 4.
  n.scale = static_cast<int>(n.digits.size());
  while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
  n.negative = negative;
  return n;
}

Number FromInt(std::int64_t v) {
  // Negating v + 1 and adding the 1 back as unsigned avoids overflow for the lowest 64-bit value,
  // which has no positive counterpart.
  const std::uint64_t magnitude =
      v < 0 ? static_cast<std::uint64_t>(-(v + 1)) + 1 : static_cast<std::uint64_t>(v);
  return FromUnsigned(magnitude, v < 0);
}

// The finite value `v` with `precision` significant digits (rounded half away from zero).
Number FromDouble(double v, int precision) {
  Number n;
  // Also true for negative zero, which therefore prints without a sign.
  if (v == 0.0) return n;
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.*e", precision + kGuardDigits - 1, std::fabs(v));
  const char* p = buf;
  // Only digits are collected, so the decimal separator is skipped whatever the C locale makes it.
  for (; *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') n.digits.push_back(*p);
  }
  // "%e" puts one digit before the point and Number puts none, hence the + 1: 2.5e+00 gives scale
  // 1.
  n.scale = std::atoi(p + 1) + 1;
  n.negative = v < 0;
  RoundNumber(n, precision);
  return n;
}

char DigitAt(const Number& n, int i) {
  // Positions outside the stored digits read as '0'. This gives back stripped trailing zeros and,
  // for negative positions, the zeros between the point and a small value.
  return i >= 0 && i < static_cast<int>(n.digits.size()) ? n.digits[static_cast<std::size_t>(i)]
                                                         : '0';
}

void AppendExponent(std::string& out, int exponent, int minDigits, bool plusSign) {
  if (exponent < 0) {
    out.push_back('-');
    exponent = -exponent;
  } else if (plusSign) {
    out.push_back('+');
  }
  std::string e = std::to_string(exponent);
  if (static_cast<int>(e.size()) < minDigits) e.insert(0, minDigits - e.size(), '0');
  out += e;
}

// The general form: fixed unless the exponent is large or the value small (below 1e-4).
std::string General(Number n, int precision) {
  // Rounding comes before the choice of form because a carry can move the scale: 999.6 at
  // precision 3 becomes scale 4 and prints as "1E+03".
  RoundNumber(n, precision);
  if (n.digits.empty()) return "0";
  std::string out = n.negative ? "-" : "";
  const int count = static_cast<int>(n.digits.size());
  // As a float, 12345678 rounds to "1234568" with scale 8, above precision 7, and prints
  // "1.234568E+07". 0.0001 has scale -3 and stays fixed, while 0.00001 has scale -4 and prints
  // "1E-05".
  if (n.scale > precision || n.scale < -3) {
    out.push_back(n.digits[0]);
    if (count > 1) {
      out.push_back('.');
      out.append(n.digits, 1);
    }
    out.push_back('E');
    AppendExponent(out, n.scale - 1, 2, true);
    return out;
  }
  if (n.scale <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n.scale), '0');
    out += n.digits;
    return out;
  }
  for (int i = 0; i < n.scale; ++i) out.push_back(DigitAt(n, i));
  if (count > n.scale) {
    out.push_back('.');
    out.append(n.digits, static_cast<std::size_t>(n.scale));
  }
  return out;
}

// Fixed point with `decimals` digits, grouped by three when asked ("F" and "N").
std::string Fixed(Number n, int decimals, bool grouped) {
  // Positions count from the first digit, so the integer digits (scale) are added to the decimals.
  // The loops below must read the scale after this call: 9.99 with one decimal carries to scale 2
  // and prints "10.0".
  RoundNumber(n, n.scale + decimals);
  std::string out = n.negative ? "-" : "";
  if (n.scale <= 0) {
    out.push_back('0');
  } else {
    for (int i = 0; i < n.scale; ++i) {
      out.push_back(DigitAt(n, i));
      // Integer digits still to come; a comma goes in wherever a multiple of three remains.
      const int left = n.scale - i - 1;
      if (grouped && left > 0 && left % 3 == 0) out.push_back(',');
    }
  }
  if (decimals > 0) {
    out.push_back('.');
    for (int i = 0; i < decimals; ++i) out.push_back(DigitAt(n, n.scale + i));
  }
  return out;
}

// A custom numeric pattern ("#,###", "0.#", "00", "#,##0.00;(#,##0.00);zero"), following the
// .NET algorithm: the pattern's placeholders decide rounding, zero padding and grouping.
std::string Custom(Number n, std::string_view pattern) {
  // Sections: positive;negative;zero. The negative section carries its own sign.
  std::vector<std::string_view> sections;
  {
    // Splits at ';' outside quotes and escapes. The last piece is pushed even when empty, so
    // sections[0] exists for any pattern.
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      const char c = pattern[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '\\') {
        ++i;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == ';') {
        sections.push_back(pattern.substr(start, i - start));
        start = i + 1;
      }
    }
    sections.push_back(pattern.substr(start));
  }
  // Kept unscaled and unrounded, because a second turn of the loop below must start again from the
  // full value.
  const Number original = n;
  std::size_t which = 0;
  if (n.digits.empty() && sections.size() >= 3) {
    which = 2;
  } else if (n.negative && sections.size() >= 2) {
    which = 1;
  }

  // Runs at most twice: the only `continue` of this loop switches to section 2, which cannot
  // switch again.
  for (;;) {
    const std::string_view section = sections[which];
    if (which == 1 && section.empty()) which = 0;  // an empty negative section uses the first
    const std::string_view fmt = sections[which];

    // First pass: placeholder counts and positions.
    int digitCount = 0, decimalPos = -1, firstDigit = 0x7FFFFFFF, lastDigit = 0;
    int scaleAdjust = 0, thousandPos = -1, thousandCount = 0;
    bool thousandSeps = false;
    char quote = 0;
    for (std::size_t i = 0; i < fmt.size(); ++i) {
      const char c = fmt[i];
      if (quote) {
        if (c == quote) quote = 0;
        continue;
      }
      switch (c) {
        case '#':
          ++digitCount;
          break;
        case '0':
          // Placeholders before the first '0'; lastDigit counts those up to and including the last
          // '0'. Both are turned into distances from the point after this pass.
          if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
          ++digitCount;
          lastDigit = digitCount;
          break;
        case '.':
          if (decimalPos < 0) decimalPos = digitCount;
          break;
        case ',':
          // The meaning of a comma depends on where it stands. One followed by more integer
          // placeholders asks for grouping, while a run of them directly before the point or the
          // end divides by 1000 each, so "0,," prints 1234567 as "1".
          if (digitCount > 0 && decimalPos < 0) {
            if (thousandPos >= 0) {
              if (thousandPos == digitCount) {
                ++thousandCount;
                break;
              }
              thousandSeps = true;
            }
            thousandPos = digitCount;
            thousandCount = 1;
          }
          break;
        case '%':
          scaleAdjust += 2;
          break;
        case '"':
        case '\'':
          quote = c;
          break;
        case '\\':
          ++i;
          break;
        default:
          break;
      }
    }
    // Without a '.', the point lies after the last placeholder. This must be settled before the
    // comma test below compares against it.
    if (decimalPos < 0) decimalPos = digitCount;
    if (thousandPos >= 0) {
      if (thousandPos == decimalPos) {
        scaleAdjust -= thousandCount * 3;
      } else {
        thousandSeps = true;
      }
    }

    Number v = original;
    // Zero must keep scale 0: shifted by a '%', it would count as having two integer digits and
    // "0%" would print "00%".
    if (!v.digits.empty()) {
      v.scale += scaleAdjust;
      RoundNumber(v, v.scale + digitCount - decimalPos);
      // Rounded to zero: the zero section applies when there is one.
      if (v.digits.empty() && which != 2 && sections.size() >= 3 && !sections[2].empty()) {
        which = 2;
        continue;
      }
    }
    if (which != 0) v.negative = false;  // the section writes its own sign, if any

    // From here places are measured from the point: firstDigit is how many integer places must be
    // written, and -lastDigit how many decimals. "00.0#" gives 2 and -1.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    // Integer places left before the point: it falls by one per placeholder, reaches 0 at the
    // point and goes negative in the decimals.
    int digPos = v.scale > decimalPos ? v.scale : decimalPos;
    // Positive: integer digits without a placeholder of their own. Negative: places to the left of
    // the first stored digit, each written as '0' or left out.
    int adjust = v.scale - decimalPos;
    int dig = 0;
    const int count = static_cast<int>(v.digits.size());

    std::string out;
    if (v.negative) out.push_back('-');
    auto emitDigit = [&](char d) {
      out.push_back(d);
      // Tested before digPos is lowered. For 1234.5 in "#,##0.00" the '1' is written at digPos 4,
      // so a comma follows, and the result is "1,234.50".
      if (thousandSeps && digPos > 1 && (digPos - 1) % 3 == 0) out.push_back(',');
    };
    bool decimalWritten = false;
    quote = 0;
    for (std::size_t i = 0; i < fmt.size(); ++i) {
      const char c = fmt[i];
      if (quote) {
        if (c == quote) {
          quote = 0;
        } else {
          out.push_back(c);
        }
        continue;
      }
      // '.' is included so that a pattern with no integer placeholder still writes them: 12.3 in
      // ".00" gives "12.30".
      if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
        // More integer digits than placeholders: the first placeholder takes them all.
        while (adjust > 0) {
          emitDigit(dig < count ? v.digits[static_cast<std::size_t>(dig++)] : '0');
          --digPos;
          --adjust;
        }
      }
      switch (c) {
        case '#':
        case '0': {
          char d = 0;
          if (adjust < 0) {
            ++adjust;
            // 7 in "000" has adjust -2 and prints "007"; in "#,##0" the three leading places print
            // nothing.
            d = digPos <= firstDigit ? '0' : 0;
          } else if (dig < count) {
            d = v.digits[static_cast<std::size_t>(dig++)];
          } else {
            // The digits have run out: zeros are written up to the point and through the decimals
            // a '0' demands, and a '#' beyond them prints nothing.
            d = digPos > lastDigit ? '0' : 0;
          }
          if (d != 0) emitDigit(d);
          --digPos;
          break;
        }
        case '.':
          if (digPos != 0 || decimalWritten) break;
          // The point appears only if a decimal follows, so 2 in "0.#" prints "2".
          if (lastDigit < 0 || (decimalPos < digitCount && dig < count)) {
            out.push_back('.');
            decimalWritten = true;
          }
          break;
        case ',':
          break;
        case '"':
        case '\'':
          quote = c;
          break;
        case '\\':
          if (i + 1 < fmt.size()) out.push_back(fmt[++i]);
          break;
        default:
          // '%' is copied here too; its shift by two places was already made through scaleAdjust.
          out.push_back(c);
          break;
      }
    }
    return out;
  }
}

bool ParseStandard(std::string_view spec, char& letter, int& precision) {
  // One letter and at most two digits: "D2" gives 'D' and 2, "G" gives 'G' and -1 for no
  // precision. On false the caller treats a non-empty spec as a custom pattern.
  if (spec.empty() || spec.size() > 3) return false;
  const char c = spec[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  precision = -1;
  if (spec.size() > 1) {
    precision = 0;
    for (char d : spec.substr(1)) {
      if (d < '0' || d > '9') return false;
      precision = precision * 10 + (d - '0');
    }
  }
  letter = static_cast<char>(c & ~0x20);  // upper case
  return true;
}

}  // namespace

std::string FormatArg::ToString(std::string_view spec) const {
  if (kind_ == Kind::Text) return text_;
  if (kind_ == Kind::Bool) return int_ ? "True" : "False";

  const bool integral = kind_ == Kind::Int || kind_ == Kind::UInt;
  // Must come before any call of FromDouble, whose digit loop stops at an 'e' that printed
  // infinities and NaNs do not have.
  if ((kind_ == Kind::Float || kind_ == Kind::Double) && !std::isfinite(double_)) {
    if (std::isnan(double_)) return "NaN";
    return double_ < 0 ? "-Infinity" : "Infinity";
  }
  const int keep = kind_ == Kind::Float ? kFloatDigits : kDoubleDigits;
  // Integers ignore `precision` and keep all their digits; only floating values are rounded here.
  auto number = [&](int precision) {
    if (kind_ == Kind::Int) return FromInt(int_);
    if (kind_ == Kind::UInt) return FromUnsigned(uint_, false);
    return FromDouble(double_, precision);
  };

  char letter = 0;
  int precision = -1;
  if (ParseStandard(spec, letter, precision) || spec.empty()) {
    if (spec.empty()) letter = 'G';
    switch (letter) {
      case 'G':
        if (integral) {
          Number n = number(0);
          // The huge precision stands for no limit, so a plain integer is neither rounded nor
          // given an exponent.
          return General(n, precision > 0 ? precision : 0x7FFFFFFF / 2);
        }
        if (precision <= 0) return General(number(keep), keep);
        return General(number(precision), precision);
      case 'D':
        if (integral) {
          Number n = number(0);
          std::string out = n.negative ? "-" : "";
          std::string digits;
          for (int i = 0; i < n.scale; ++i) digits.push_back(DigitAt(n, i));
          if (precision > static_cast<int>(digits.size())) {
            // The padding goes between sign and digits, and the sign does not count: -5 with "D3"
            // is "-005".
            out.append(static_cast<std::size_t>(precision) - digits.size(), '0');
          }
          if (digits.empty() && precision <= 0) digits = "0";
          return out + digits;
        }
        Debug::LogError("Format: 'D' needs an integer, got " + General(number(keep), keep));
        return General(number(keep), keep);
      case 'F':
      case 'N':
        // The value is cut to its kept digits before the decimals are applied, so the float
        // 1234567.875 with "F2" prints "1234568.00".
        return Fixed(number(keep), precision < 0 ? 2 : precision, letter == 'N');
      default:
        Debug::LogError("Format: unsupported format \"" + std::string(spec) + "\"");
        return integral ? General(number(0), 0x7FFFFFFF / 2) : General(number(keep), keep);
    }
  }
  return Custom(number(keep), spec);
}

std::string FormatWith(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16);
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out.push_back('}');
        i += 2;
        continue;
      }
      Debug::LogError("Format: lone '}' in \"" + std::string(format) + "\"");
      out.push_back('}');
      ++i;
      continue;
    }
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }
    // An item: {index[,alignment][:spec]}
    const std::size_t close = format.find('}', i);
    const std::string_view item =
        close == std::string_view::npos ? format.substr(i) : format.substr(i, close - i + 1);
    // Copies the item as written and moves past it. An unclosed item reaches to the end of the
    // format, so the loop then ends.
    auto fail = [&](const char* why) {
      Debug::LogError(std::string("Format: ") + why + " in \"" + std::string(format) + "\"");
      out += item;
      i += item.size();
    };
    if (close == std::string_view::npos) {
      fail("unclosed item");
      continue;
    }
    std::string_view body = item.substr(1, item.size() - 2);
    std::string_view spec;
    // The spec is split off first, so that the comma in "{0:#,###}" is not taken for an alignment.
    if (const std::size_t colon = body.find(':'); colon != std::string_view::npos) {
      spec = body.substr(colon + 1);
      body = body.substr(0, colon);
    }
    int alignment = 0;
    if (const std::size_t comma = body.find(','); comma != std::string_view::npos) {
      std::string_view a = body.substr(comma + 1);
      body = body.substr(0, comma);
      while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
      while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
      const bool left = !a.empty() && a.front() == '-';
      if (left) a.remove_prefix(1);
      // The six-digit limit keeps atoi within the range of int; the index below has the same
      // limit.
      if (a.empty() || a.size() > 6 ||
          a.find_first_not_of("0123456789") != std::string_view::npos) {
        fail("bad alignment");
        continue;
      }
      alignment = std::atoi(std::string(a).c_str()) * (left ? -1 : 1);
    }
    while (!body.empty() && body.back() == ' ') body.remove_suffix(1);
    if (body.empty() || body.size() > 6 ||
        body.find_first_not_of("0123456789") != std::string_view::npos) {
      fail("bad index");
      continue;
    }
    const std::size_t index = static_cast<std::size_t>(std::atoi(std::string(body).c_str()));
    if (index >= args.size()) {
      fail("index out of range");
      continue;
    }
    std::string text = (args.begin() + index)->ToString(spec);
    const int width = alignment < 0 ? -alignment : alignment;
    // Counted in characters, not bytes, so multi-byte text gets the right padding. Text wider than
    // the field is left whole.
    const int length = static_cast<int>(Utf8::CountChars(text));
    if (length < width) {
      const std::string pad(static_cast<std::size_t>(width - length), ' ');
      text = alignment < 0 ? text + pad : pad + text;
    }
    out += text;
    i = close + 1;
  }
  return out;
}

}  // namespace kx
