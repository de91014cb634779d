#pragma once
// Loads a table from JSON text written in a test, as if it were the named file.

#include <nlohmann/json.hpp>
#include <string>

#include "foundation/tables/table_node.h"

template <class Table>
void LoadFromText(Table& table, const std::string& text, const std::string& file = "test.json") {
  const nlohmann::json document = TableNode::Parse(text, file);
  table.InitData(TableNode(document, file));
}
