// The sort's quicksort, against a literal recursive transcription of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "rowgrid/RowGridQuickSort.h"

namespace {

// The algorithm as it reads: recursion on both parts, no bounds on the scans.
void LiteralQuickSort(std::vector<TSortElement>& a, int32_t L, int32_t R,
                      const TSortCompFunc& cmp) {
  // The pivot is a copy of the middle element, so swaps that move a[(L + R) / 2] do not change
  // what both scans compare against.
  const TSortElement pivot = a[(L + R) / 2];
  int32_t i = L, j = R;
  do {
    while (cmp(a[i], pivot) < 0) ++i;
    while (cmp(a[j], pivot) > 0) --j;
    if (i < j) std::swap(a[i], a[j]);
    if (i <= j) {
      ++i;
      --j;
    }
  } while (i <= j);
  // The smaller part is sorted first. The test compares the exact sequence of comparisons, so this
  // order must match QuickSort's.
  if (j - L < R - i) {
    if (L < j) LiteralQuickSort(a, L, j, cmp);
    if (i < R) LiteralQuickSort(a, i, R, cmp);
  } else {
    if (i < R) LiteralQuickSort(a, i, R, cmp);
    if (L < j) LiteralQuickSort(a, L, j, cmp);
  }
}

// Elements with keys from 0 to range - 1; Row tells them apart.
std::vector<TSortElement> Elements(std::mt19937& rng, int n, int range,
                                   std::vector<TRowBlock>& rows) {
  // Storage for all rows is allocated before any address is taken, so each element's Row pointer
  // stays valid and distinct. KeyText holds the element's index, and KeyNum is a random key below
  // range.
  rows.assign(static_cast<std::size_t>(n), {});
  std::vector<TSortElement> items;
  for (int k = 0; k < n; ++k) {
    items.push_back({QString::number(k), static_cast<int32_t>(rng() % range), &rows[k]});
  }
  return items;
}

std::vector<TRow> RowsOf(const std::vector<TSortElement>& items) {
  std::vector<TRow> rows;
  for (const auto& e : items) rows.push_back(e.Row);
  return rows;
}

}  // namespace

TEST(RowGridQuickSort, makesTheLiteralAlgorithmsComparisonsAndOrder) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 400; ++round) {
    // n runs from 1 to 60, and range takes the values 1, 6, 11 and so on up to 31. Small ranges
    // give many equal keys.
    const int n = 1 + round % 60, range = 1 + round % 7 * 5;
    std::vector<TRowBlock> rows;
    std::vector<TSortElement> ours = Elements(rng, n, range, rows), literal = ours;
    std::vector<std::pair<TRow, TRow>> ourCalls, literalCalls;
    // The recorder logs the Row pair of every comparison. Equal logs from both runs mean QuickSort
    // compared the same elements in the same order as the recursive version.
    auto recorder = [](std::vector<std::pair<TRow, TRow>>& calls) {
      return [&calls](const TSortElement& a, const TSortElement& b) {
        calls.emplace_back(a.Row, b.Row);
        return a.KeyNum - b.KeyNum;
      };
    };
    QuickSort(ours, 0, n - 1, recorder(ourCalls));
    LiteralQuickSort(literal, 0, n - 1, recorder(literalCalls));
    ASSERT_EQ(RowsOf(ours), RowsOf(literal)) << round;
    ASSERT_EQ(ourCalls, literalCalls) << round;
    EXPECT_TRUE(std::is_sorted(ours.begin(), ours.end(),
                               [](const auto& a, const auto& b) { return a.KeyNum < b.KeyNum; }));
  }
}

// With L = R = 0, one scan compares the element with the pivot copy and the other compares the
// pivot copy with it: two calls, on two objects with equal fields. Returning 0 leaves the element
// in place.
TEST(RowGridQuickSort, oneElementIsComparedTwiceWithItsOwnCopy) {
  TRowBlock row;
  std::vector<TSortElement> items = {{"k", 3, &row}};
  int calls = 0;
  QuickSort(items, 0, 0, [&](const TSortElement& a, const TSortElement& b) {
    ++calls;
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.Row, b.Row);
    EXPECT_EQ(a.KeyText, b.KeyText);
    return 0;
  });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(items[0].Row, &row);
}

// These orders ignore their arguments, so the only requirement is that the sort ends and returns a
// permutation. Sorting the before and after Row lists checks that every element appears exactly
// once. The random order draws from the same rng as Elements.
TEST(RowGridQuickSort, anInconsistentOrderEndsAndKeepsEveryElementOnce) {
  std::mt19937 rng(7);
  const std::vector<std::pair<std::string, TSortCompFunc>> orders = {
      {"always before", [](const TSortElement&, const TSortElement&) { return -1; }},
      {"always after", [](const TSortElement&, const TSortElement&) { return 1; }},
      {"at random", [&rng](const TSortElement&,
                           const TSortElement&) { return static_cast<int32_t>(rng() % 3) - 1; }},
  };
  for (const auto& [name, order] : orders) {
    for (int n : {1, 2, 3, 10, 200}) {
      std::vector<TRowBlock> rows;
      std::vector<TSortElement> items = Elements(rng, n, 5, rows);
      std::vector<TRow> before = RowsOf(items);
      QuickSort(items, 0, n - 1, order);
      std::vector<TRow> after = RowsOf(items);
      std::sort(before.begin(), before.end());
      std::sort(after.begin(), after.end());
      EXPECT_EQ(after, before) << name << " " << n;
    }
  }
}
