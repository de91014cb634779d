/*
 * Fills the tip rows from a table document and indexes them by `num`. The dictionary stores
 * pointers to rows, so `tipTextList` must not grow or be reordered once InitData has run, or
 * look-ups would follow dangling pointers.
 */
#pragma once
// Loading-screen tips numbered 0 to n - 1.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/stage_rows.h"

class TipTextInfo final {
 public:
  std::vector<TipText> tipTextList;
  std::unordered_map<int, const TipText*> dicTipTextList;

  TipTextInfo() = default;
  TipTextInfo(const TipTextInfo&) = delete;
  TipTextInfo& operator=(const TipTextInfo&) = delete;

  void InitData(const TableNode& root) {
    LoadKeyedList(
        root, "tipTextList", tipTextList, dicTipTextList, kReadRow,
        [](const TipText& r) { return r.num; }, "num");
  }
  /// The row, or nullptr when absent.
  const TipText* GetTipText(int key) const { return FindRow(dicTipTextList, key); }
};
