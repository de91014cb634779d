#pragma once
// UTF-8 text by characters (code points), and the rich-text tags of our text labels.
//
// A rich-text tag is one of <b>, <i>, <color=VALUE>, <size=VALUE>, <material=VALUE> and the
// closing </b>, </i>, </color>, </size>, </material>; anything else that starts with '<' is
// plain text. A malformed UTF-8 byte counts as one character, so no text is ever lost.

#include <cstddef>
#include <string>
#include <string_view>

namespace kx {

class Utf8 final {
 public:
  /// Number of characters (code points) in `text`, not bytes: "전투" is 2.
  static std::size_t CountChars(std::string_view text);
  /// The first `count` characters of `text` (all of it when shorter); never splits a character.
  static std::string_view TakeChars(std::string_view text, std::size_t count);

  /// Byte length of the rich-text tag that starts at `text[at]`, or 0 when there is none.
  static std::size_t TagLengthAt(std::string_view text, std::size_t at);
  /// `text` without its rich-text tags.
  static std::string StripTags(std::string_view text);
  /// Characters a typed-text effect types: every character outside the rich-text tags.
  static std::size_t CountTypedChars(std::string_view text);
  /// `text` as shown after `count` typed characters: the tags met so far are kept and the
  /// ones still open are closed, so the label never shows a half tag or an unclosed colour.
  static std::string TakeTypedChars(std::string_view text, std::size_t count);

 private:
  // Byte length of the character at `text[at]` (1 for a malformed byte).
  static std::size_t CharLengthAt(std::string_view text, std::size_t at);
};

}  // namespace kx
