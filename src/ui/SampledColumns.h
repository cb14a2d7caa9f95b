#pragma once

class QTableView;

// Sets a table view up to lay out only the rows it shows: every row as
// high as the font needs, and the widths of the first sampleColumns
// columns measured on the first sampleRows rows, each at most
// maxColumnWidth wide and every column at least as wide as its title, so
// that neither a table of many rows, nor one of many columns, nor one long
// cell costs a walk over all of them.
void useUniformRows(QTableView* view);
void sizeColumnsFromSample(QTableView* view);

constexpr int sampleRows = 50;
constexpr int sampleColumns = 200;
constexpr int maxColumnWidth = 400;
