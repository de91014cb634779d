/*
 * Counts, cuts and strips UTF-8 text without splitting a multi-byte character or a markup tag.
 * Each walk advances by CharLengthAt, and those that know tags first ask TagLengthAt whether one
 * starts at the current byte. What TagLengthAt rejects is treated as ordinary characters. The
 * functions keep no state between calls, and the views they return point into the caller's text.
 */
#include "engine/text/utf8.h"

#include <array>
#include <vector>

namespace kx {
namespace {

constexpr std::array<std::string_view, 5> kTagNames = {"b", "i", "color", "size", "material"};
// Parallel to kTagNames: an entry added to one needs its partner at the same index in the other.
constexpr std::array<bool, 5> kTagTakesValue = {false, false, true, true, true};

// The tag name of a tag of `length` bytes at `text[at]` and whether it closes.
std::string_view TagName(std::string_view text, std::size_t at, std::size_t length, bool& closing) {
  // Relies on TagLengthAt having accepted the tag, so that `length` covers both brackets. For
  // "<color=red>" the result is "color".
  std::string_view tag = text.substr(at + 1, length - 2);
  closing = !tag.empty() && tag.front() == '/';
  if (closing) tag.remove_prefix(1);
  return tag.substr(0, tag.find('='));
}

}  // namespace

std::size_t Utf8::CharLengthAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // Stays 1 for ASCII and for bytes that cannot start a character. A cut-off or broken sequence
  // also gives 1, so a walk moves forward on any input and never passes the end. `at` must lie
  // inside the text.
  std::size_t length = 1;
  if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = lead <= 0xEF ? 3 : 1;
  } else if (lead >= 0xC2) {
    length = 2;
  }
  if (at + length > text.size()) return 1;
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

std::size_t Utf8::CountChars(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += CharLengthAt(text, at)) ++count;
  return count;
}

std::string_view Utf8::TakeChars(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  // Stops at the end of the text, so a larger `count` returns all of it.
  for (; at < text.size() && count > 0; --count) at += CharLengthAt(text, at);
  return text.substr(0, at);
}

std::size_t Utf8::TagLengthAt(std::string_view text, std::size_t at) {
  if (at >= text.size() || text[at] != '<') return 0;
  // Another '<' before the '>' means this one opens no tag: in "a < b <b>" only the second starts
  // one.
  const std::size_t end = text.find_first_of("<>", at + 1);
  if (end == std::string_view::npos || text[end] != '>') return 0;
  std::string_view tag = text.substr(at + 1, end - at - 1);
  const bool closing = !tag.empty() && tag.front() == '/';
  if (closing) tag.remove_prefix(1);
  const std::size_t eq = tag.find('=');
  const std::string_view name = tag.substr(0, eq);
  for (std::size_t k = 0; k < kTagNames.size(); ++k) {
    if (name != kTagNames[k]) continue;
    // A closing tag may not carry a value, so "</color=red>" is plain text.
    if (closing) return eq == std::string_view::npos ? end - at + 1 : 0;
    const bool hasValue = eq != std::string_view::npos && eq + 1 < tag.size();
    // The second test rejects "<b=>", where an '=' stands without a value; "<color=>" already
    // fails the first.
    return hasValue == kTagTakesValue[k] && (hasValue || eq == std::string_view::npos)
               ? end - at + 1
               : 0;
  }
  return 0;
}

std::string Utf8::StripTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t tag = TagLengthAt(text, at)) {
      at += tag;
      continue;
    }
    const std::size_t length = CharLengthAt(text, at);
    out.append(text.substr(at, length));
    at += length;
  }
  return out;
}

std::size_t Utf8::CountTypedChars(std::string_view text) {
  std::size_t count = 0;
  // Takes the same steps as TakeTypedChars, so this total is the count at which that function has
  // typed everything.
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t tag = TagLengthAt(text, at)) {
      at += tag;
      continue;
    }
    at += CharLengthAt(text, at);
    ++count;
  }
  return count;
}

std::string Utf8::TakeTypedChars(std::string_view text, std::size_t count) {
  std::string out;
  std::vector<std::string_view> open;  // names of the tags opened and not yet closed
  std::size_t at = 0;
  while (at < text.size()) {
    // Tags cost nothing from `count`. "<b>Hi</b> you" with count 1 gives "<b>H</b>", the closing
    // tag being added at the end.
    if (const std::size_t tag = TagLengthAt(text, at)) {
      bool closing = false;
      const std::string_view name = TagName(text, at, tag, closing);
      // Closing tags are still taken once `count` is 0, so a tag that ends right after the last
      // typed character is copied and not left for the loop at the end.
      if (closing) {
        // Close the innermost matching tag; a stray close tag is kept as written.
        for (std::size_t k = open.size(); k-- > 0;) {
          if (open[k] == name) {
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
            break;
          }
        }
      } else {
        if (count == 0) break;  // a tag that opens after the last typed character waits
        open.push_back(name);
      }
      out.append(text.substr(at, tag));
      at += tag;
      continue;
    }
    if (count == 0) break;
    const std::size_t length = CharLengthAt(text, at);
    out.append(text.substr(at, length));
    at += length;
    --count;
  }
  // Closes what is still open from the innermost outwards, which keeps the nesting valid in the
  // partial text.
  for (std::size_t k = open.size(); k-- > 0;) {
    out += "</";
    out += open[k];
    out += '>';
  }
  return out;
}

}  // namespace kx
