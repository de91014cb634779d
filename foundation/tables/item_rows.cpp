/*
 * Reads item, body, wheel and weapon rows through their field lists; the braces name the fields a
 * node may leave out.
 */
#include "foundation/tables/item_rows.h"

#include "foundation/tables/table_node.h"

void ReadRow(const TableNode& n, ItemInfo& r) {
  ReadFields(n, r, {});
  // Reported at the path of itemTexts.
  if (r.itemTexts.empty()) n["itemTexts"].Fail("needs at least the first language's texts");
}

void ReadRow(const TableNode& n, BodyData& r) {
  ReadFields(n, r, {"objPrefab"});
}

void ReadRow(const TableNode& n, WheelData& r) {
  ReadFields(n, r, {"objPrefab"});
}

void ReadRow(const TableNode& n, WeaponData& r) {
  ReadFields(n, r, {"objPrefab"});
}
