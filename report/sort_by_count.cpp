#include "report/sort_by_count.h"

#include <utility>

namespace report {

void SortByCount(std::vector<core::ConfEntry>& table, int n) {
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int j = 1; j <= n - gap; ++j) {
      for (int i = j; i > 0; i -= gap) {
        if (core::CountValue(table[i].count) >= core::CountValue(table[i + gap].count)) break;
        std::swap(table[i], table[i + gap]);
      }
    }
  }
}

}  // namespace report
