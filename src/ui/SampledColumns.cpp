#include "ui/SampledColumns.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

void useUniformRows(QTableView* view)
{
    QHeaderView* rows = view->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(view->fontMetrics().height() + 8);
    view->setWordWrap(false);
    view->horizontalHeader()->setResizeContentsPrecision(sampleRows);
}

void sizeColumnsFromSample(QTableView* view)
{
    // Only the first columns are measured: measuring each of a row of
    // 400,000 members would hold the window for seconds. The others keep the
    // default width, widened to their title.
    QHeaderView* columns = view->horizontalHeader();
    // Measured in the look the titles are drawn in, also on a sub-tab not
    // yet shown, whose style sheet has not reached them.
    columns->ensurePolished();
    const QAbstractItemView* items = view;
    for (int column = 0; column < columns->count(); ++column) {
        // A column is never narrower than its title, which is never cut.
        const int title = columns->sectionSizeHint(column);
        const int content = column < sampleColumns ? items->sizeHintForColumn(column) : 0;
        const int width = std::max(title, std::min(content, maxColumnWidth));
        if (column < sampleColumns || width > columns->sectionSize(column))
            columns->resizeSection(column, width);
    }
}
