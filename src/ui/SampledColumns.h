#pragma once

class QTableView;

// Sets a table view up to lay out only the rows it shows: every row as
// high as the font needs, and column widths measured on the first
// sampleRows rows, each at most maxColumnWidth wide and at least as wide as
// its title, so that neither a
// table of many rows nor one long cell costs a walk over all of them.
void useUniformRows(QTableView* view);
void sizeColumnsFromSample(QTableView* view);

constexpr int sampleRows = 50;
constexpr int maxColumnWidth = 400;
