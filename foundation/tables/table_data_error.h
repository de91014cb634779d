#pragma once
// A data error found while a table loads (bad JSON, a wrong type, a repeated key, a short list).

#include <stdexcept>
#include <string>

/// Carries a message that names the file and the JSON path. It never leaves the loader:
/// `ResourceManager` catches it, logs it and goes on with the next table.
class TableDataError final : public std::runtime_error {
 public:
  explicit TableDataError(const std::string& message) : std::runtime_error(message) {}
};
