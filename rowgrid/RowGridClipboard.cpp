// Exchange of marked rows with the clipboard.
#include "UC_RowGrid.h"

// TODO: place the marked rows on the clipboard, as text and as whole rows.
void TRowGrid::CopyToClipboard() {}

// TODO: copy, then delete the marked rows.
void TRowGrid::CutToClipboard() {}

// TODO: insert the rows of a grid with the same ClipBoardId at the current row.
void TRowGrid::PasteFromClipboard() {}
