/*
 * Splits text with colour tags into runs of one colour. Characters gather in a buffer that is
 * flushed before the colour stack changes, so each run keeps the colour it was read under. Other
 * recognised tags are dropped without ending the run.
 */
#include "engine/render/rich_text.h"

#include "engine/text/utf8.h"

namespace kx {

std::vector<TextRun> RichText::Parse(std::string_view text, RenderColor base, bool richText) {
  std::vector<TextRun> runs;
  if (!richText) {
    if (!text.empty()) runs.push_back({std::string(text), base});
    return runs;
  }
  std::vector<RenderColor> stack{base};
  std::string pending;
  auto flush = [&] {
    if (!pending.empty()) runs.push_back({std::move(pending), stack.back()});
    pending.clear();
  };
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t tagLength = Utf8::TagLengthAt(text, at);
    if (tagLength == 0) {
      pending.push_back(text[at]);
      ++at;
      continue;
    }
    const std::string_view tag = text.substr(at, tagLength);
    at += tagLength;
    constexpr std::string_view kOpen = "<color=";
    if (tag.starts_with(kOpen)) {
      std::string_view value = tag.substr(kOpen.size(), tag.size() - kOpen.size() - 1);
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
      }
      flush();
      // An unreadable colour pushes the current one again, so its closing tag still has an entry
      // to pop.
      RenderColor color = stack.back();
      if (const auto parsed = RenderColor::Parse(value)) {
        color = *parsed;
        // Tag alpha scales with the base: 0.5 under a base of 0.5 gives 0.25.
        color.a *= base.a;
      }
      stack.push_back(color);
    } else if (tag == "</color>") {
      flush();
      // The base colour stays, so extra closing tags are harmless.
      if (stack.size() > 1) stack.pop_back();
    }
  }
  flush();
  return runs;
}

}  // namespace kx
