/*
 * Totals collected parts per item code and lists the codes in first-pickup order.
 */
#include "stage_ui/playing_get_item.h"

#include <algorithm>

void PlayingGetItem::AddItem(const std::string& code, std::int64_t parts) {
  if (std::find(getItemCode.begin(), getItemCode.end(), code) == getItemCode.end())
    getItemCode.push_back(code);
  dicGetItemsCode[code] += parts;
}
