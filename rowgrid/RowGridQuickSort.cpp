#include "rowgrid/RowGridQuickSort.h"

#include <utility>

void QuickSort(std::vector<TSortElement>& Items, int32_t L, int32_t R,
               const TSortCompFunc& Compare) {
  auto at = [&Items](int32_t k) -> TSortElement& { return Items[static_cast<std::size_t>(k)]; };
  if (L > R) return;
  // The larger part is sorted by the loop rather than by recursion, so the depth stays small.
  for (;;) {
    const TSortElement pivot = at(L + (R - L) / 2);
    int32_t i = L, j = R;
    do {
      // With a consistent order the pivot's equal stops both scans inside L..R, and the
      // bounds are never the ones that stop them.
      while (i <= R && Compare(at(i), pivot) < 0) ++i;
      while (j >= L && Compare(at(j), pivot) > 0) --j;
      if (i < j) std::swap(at(i), at(j));
      if (i <= j) {
        ++i;
        --j;
      }
    } while (i <= j);
    // A consistent order always leaves both parts smaller than L..R; anything else would
    // loop for ever.
    if (i <= L || j >= R) return;
    if (j - L < R - i) {
      if (L < j) QuickSort(Items, L, j, Compare);
      if (i >= R) return;
      L = i;
    } else {
      if (i < R) QuickSort(Items, i, R, Compare);
      if (L >= j) return;
      R = j;
    }
  }
}
