/*
 * Reads JSON strictly and turns a mismatch into a TableDataError that tells where it is. Parse
 * makes the document, and nodes then only point to a value in it and to the file name, so both
 * must outlive them. Each [] step gives a new node with a longer path, and a value reader ends the
 * chain. A failed check throws through Fail, so the lines after it can rely on what was checked.
 */
#include "foundation/tables/table_node.h"

#include <cmath>
#include <limits>

#include "engine/io/json.h"
#include "foundation/tables/table_data_error.h"

nlohmann::json TableNode::Parse(std::string_view text, const std::string& file) {
  kx::JsonTextError error;
  std::optional<nlohmann::json> document = kx::ParseJsonText<nlohmann::json>(text, &error);
  if (document) return std::move(*document);
  if (error.syntax)
    throw TableDataError(file + ": not valid JSON at byte " + std::to_string(error.byte));
  // A value no table can hold (a number beyond a double): named by its path, as data errors are.
  std::string path = "$";
  // Builds the same form of path as the nodes do: the steps "rows", 3 and "key" give
  // $.rows[3].key.
  for (const auto& step : error.path) {
    if (const auto* index = std::get_if<std::size_t>(&step)) {
      path += "[" + std::to_string(*index) + "]";
    } else {
      path += "." + std::get<std::string>(step);
    }
  }
  throw TableDataError(file + ": " + path + ": " + error.message);
}

TableNode::TableNode(const nlohmann::json& value, const std::string& file, std::string path)
    : value_(&value), file_(&file), path_(std::move(path)) {}

TableNode TableNode::operator[](std::string_view key) const {
  // find returns end() for a non-object, so without this check the error would wrongly speak of a
  // missing member.
  if (!value_->is_object()) Fail("expected an object");
  const auto it = value_->find(key);
  if (it == value_->end()) Fail("missing member \"" + std::string(key) + "\"");
  return TableNode(*it, *file_, path_ + "." + std::string(key));
}

TableNode TableNode::operator[](std::size_t index) const {
  if (!value_->is_array()) Fail("expected an array");
  // The JSON library does not check the bounds of a const array access, so it must happen here.
  if (index >= value_->size()) Fail("missing entry " + std::to_string(index));
  return TableNode((*value_)[index], *file_, path_ + "[" + std::to_string(index) + "]");
}

std::size_t TableNode::Size() const {
  if (!value_->is_array()) Fail("expected an array");
  return value_->size();
}

bool TableNode::Has(std::string_view key) const {
  // A non-object gives false instead of an error, and a member whose value is null counts as
  // present.
  return value_->is_object() && value_->find(key) != value_->end();
}

std::int32_t TableNode::Int() const {
  // Read at 64 bits first so that 3000000000 is refused instead of wrapping to a negative number.
  const std::int64_t v = Int64();
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    Fail("integer out of the 32-bit range");
  return static_cast<std::int32_t>(v);
}

std::int64_t TableNode::Int64() const {
  // This test must come first, because is_number_integer is also true for unsigned values and
  // 9223372036854775808 would then turn negative.
  if (value_->is_number_unsigned()) {
    const auto v = value_->get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      Fail("integer out of the 64-bit range");
    return static_cast<std::int64_t>(v);
  }
  if (value_->is_number_integer()) return value_->get<std::int64_t>();
  // Decimals end here too: 5.0 is stored as a floating-point number and is refused even though it
  // is whole.
  Fail("expected an integer");
}

float TableNode::Float() const {
  if (!value_->is_number()) Fail("expected a number");
  const double v = value_->get<double>();
  // Compared as a double before narrowing: 1e39 is finite there but beyond the float range, where
  // the conversion would be undefined.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
    Fail("number out of the float range");
  return static_cast<float>(v);
}

bool TableNode::Bool() const {
  if (!value_->is_boolean()) Fail("expected true or false");
  return value_->get<bool>();
}

std::string TableNode::Text() const {
  if (!value_->is_string()) Fail("expected a text");
  return value_->get<std::string>();
}

void TableNode::Fail(const std::string& message) const {
  throw TableDataError(Where() + ": " + message);
}

std::string TableNode::Where() const {
  return *file_ + ": " + path_;
}

// The overloads are chosen by the type of the output, which lets the generic field and array
// readers call ReadInto without knowing the type.
void ReadInto(const TableNode& node, std::int32_t& out) {
  out = node.Int();
}
void ReadInto(const TableNode& node, std::int64_t& out) {
  out = node.Int64();
}
void ReadInto(const TableNode& node, float& out) {
  out = node.Float();
}
void ReadInto(const TableNode& node, bool& out) {
  out = node.Bool();
}
void ReadInto(const TableNode& node, std::string& out) {
  out = node.Text();
}

// A text lacking in one language still needs its entry, since three entries fail.
void ReadTexts(const TableNode& node, std::array<std::string, 4>& out) {
  node.ReadArray(out, [](const TableNode& n, std::string& s) { s = n.Text(); });
}
