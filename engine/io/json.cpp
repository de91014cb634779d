/*
 * Turns text into JSON values and back, reporting a fault in the text as an empty result instead
 * of an exception. Json::Parse hands out just the library's own message, while ParseJsonText runs
 * nlohmann's event reader through a handler that forwards each event to the stock value builder
 * and keeps a stack of the open containers. On a fault that stack becomes the path in
 * JsonTextError, which Pointer later renders as text. QuoteJson goes the other way and makes a
 * bounded excerpt of a value for messages.
 */
#include "engine/io/json.h"

namespace kx {

std::string Json::Dump(const OrderedJson& value) {
  return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

std::optional<OrderedJson> Json::Parse(std::string_view text, std::string* error) {
  try {
    return OrderedJson::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::string JsonMessage(const char* what) {
  std::string text = what;
  if (text.rfind("[json.exception.", 0) == 0) {
    const std::size_t end = text.find("] ");
    if (end != std::string::npos) text.erase(0, end + 2);
  }
  return text;
}

namespace {

/// Builds the value as nlohmann's own reader does and keeps the path to the value being read,
/// so that a fault can be named by where it is.
template <class J>
class PathTrackingSax final {
 public:
  using number_integer_t = typename J::number_integer_t;
  using number_unsigned_t = typename J::number_unsigned_t;
  using number_float_t = typename J::number_float_t;
  using string_t = typename J::string_t;
  using binary_t = typename J::binary_t;

  // The false makes the builder return false on a fault instead of throwing. The result and the
  // error are held by reference, so both must outlive this handler.
  PathTrackingSax(J& result, JsonTextError& error) : dom_(result, false), error_(error) {}

  bool null() { return Value(dom_.null()); }
  bool boolean(bool v) { return Value(dom_.boolean(v)); }
  bool number_integer(number_integer_t v) { return Value(dom_.number_integer(v)); }
  bool number_unsigned(number_unsigned_t v) { return Value(dom_.number_unsigned(v)); }
  bool number_float(number_float_t v, const string_t& s) { return Value(dom_.number_float(v, s)); }
  bool string(string_t& v) { return Value(dom_.string(v)); }
  bool binary(binary_t& v) { return Value(dom_.binary(v)); }
  // The parent's index is not advanced here but when the object closes, so a fault inside it still
  // names the element that holds it.
  bool start_object(std::size_t n) {
    frames_.push_back({false, 0, {}, false});
    return dom_.start_object(n);
  }
  bool key(string_t& k) {
    frames_.back().key = k;
    frames_.back().hasKey = true;
    return dom_.key(k);
  }
  bool end_object() {
    // The frame goes first, so that Value advances the parent: in [[1,2],x] the inner array's end
    // moves the outer index from 0 to 1, and x is reported at /1.
    frames_.pop_back();
    return Value(dom_.end_object());
  }
  bool start_array(std::size_t n) {
    frames_.push_back({true, 0, {}, false});
    return dom_.start_array(n);
  }
  bool end_array() {
    frames_.pop_back();
    return Value(dom_.end_array());
  }
  bool parse_error(std::size_t position, const std::string& /*token*/,
                   const nlohmann::detail::exception& e) {
    error_.byte = position;
    error_.message = JsonMessage(e.what());
    // A number too large for a double also arrives here, but as an out_of_range exception, so the
    // exception's type tells the two kinds of fault apart.
    error_.syntax = dynamic_cast<const nlohmann::detail::parse_error*>(&e) != nullptr;
    error_.path.clear();
    for (const Frame& f : frames_) {
      // An object whose first name has not been read yet adds no step. The flag is needed because
      // an empty string is a valid member name.
      if (f.array) {
        error_.path.emplace_back(f.index);
      } else if (f.hasKey) {
        error_.path.emplace_back(f.key);
      }
    }
    return dom_.parse_error(position, "", e);
  }

 private:
  struct Frame {
    bool array;
    std::size_t index;
    std::string key;
    bool hasKey;
  };
  /// A whole value was read: an array's next value has the next index.
  bool Value(bool ok) {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    return ok;
  }

  nlohmann::detail::json_sax_dom_parser<J> dom_;
  JsonTextError& error_;
  std::vector<Frame> frames_;
};

// The size is checked before each element and not within one, so a long string can overshoot
// maxBytes; QuoteJson trims the result. Depth bounds the recursion: with a depth of 3, [[[[1]]]]
// becomes [[[[...]]]].
void QuoteInto(const nlohmann::json& value, int depth, std::size_t maxBytes, std::string& out) {
  if (out.size() >= maxBytes) return;
  if (!value.is_structured()) {
    out += value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
    return;
  }
  const bool array = value.is_array();
  if (depth <= 0) {
    out += array ? "[...]" : "{...}";
    return;
  }
  out += array ? '[' : '{';
  bool first = true;
  for (auto it = value.begin(); it != value.end() && out.size() < maxBytes; ++it) {
    if (!first) out += ", ";
    first = false;
    if (!array) out += nlohmann::json(it.key()).dump() + ": ";
    QuoteInto(*it, depth - 1, maxBytes, out);
  }
  out += array ? ']' : '}';
}

}  // namespace

std::string JsonTextError::Pointer() const {
  std::string out;
  for (const auto& step : path) {
    out += '/';
    if (const auto* index = std::get_if<std::size_t>(&step)) {
      out += std::to_string(*index);
      continue;
    }
    // Each source character is escaped once, in a single pass, so the tilde of an escape is not
    // escaped again: the name a/b~c gives a~1b~0c.
    for (char c : std::get<std::string>(step)) {
      if (c == '~') {
        out += "~0";
      } else if (c == '/') {
        out += "~1";
      } else {
        out += c;
      }
    }
  }
  return out;
}

template <class J>
std::optional<J> ParseJsonText(std::string_view text, JsonTextError* error) {
  J result;
  JsonTextError local;
  PathTrackingSax<J> sax(result, error ? *error : local);
  try {
    if (!J::sax_parse(text.begin(), text.end(), &sax)) return std::nullopt;
  } catch (const nlohmann::json::exception& e) {
    // The reader reports its faults through the handler; anything else is still no document.
    if (error) *error = JsonTextError{{}, 0, JsonMessage(e.what()), false};
    return std::nullopt;
  }
  return result;
}

// The template's body is visible in this source alone, so a further value type needs its own
// instantiation here and an extern line in the header.
template std::optional<nlohmann::json> ParseJsonText(std::string_view, JsonTextError*);
template std::optional<OrderedJson> ParseJsonText(std::string_view, JsonTextError*);

std::string QuoteJson(const nlohmann::json& value, int maxDepth, std::size_t maxBytes) {
  std::string out;
  QuoteInto(value, maxDepth, maxBytes, out);
  if (out.size() > maxBytes) {
    // The byte at cut is the first one dropped. If a three-byte character fills bytes 79 to 81 and
    // maxBytes is 80, cut steps back to 79 and the character is left out whole.
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8
    out = out.substr(0, cut) + "...";
  }
  return out;
}

}  // namespace kx
