#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "rowgrid/RowGridModel.h"

// The key record of a sort. KeyText and KeyNum are the row's key; by default the sorted
// column's text and the row's position before the sort. Row is the row itself.
struct TSortElement {
  QString KeyText;
  int32_t KeyNum = 0;
  TRow Row = nullptr;
};

// Negative, zero or positive as Item1 sorts before, level with or after Item2.
using TSortCompFunc = std::function<int32_t(const TSortElement& Item1, const TSortElement& Item2)>;

// Quicksort of Items[L..R] around a copy of the middle element, the element under test always
// first and the pivot copy second, the smaller part first. Not stable. An order that is not
// consistent (an element and its copy not level) leaves the elements in some order, never
// reaching outside L..R and always ending.
void QuickSort(std::vector<TSortElement>& Items, int32_t L, int32_t R,
               const TSortCompFunc& Compare);
