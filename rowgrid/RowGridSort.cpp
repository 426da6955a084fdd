// Sorting the data rows by a column.
#include "UC_RowGrid.h"

// TODO: sort the data rows by ACol in the direction of FSortDescending.
void TRowGrid::SortRows(int32_t) {}
