#include "ui/SampledColumns.h"

#include <QHeaderView>
#include <QTableView>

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
    QHeaderView* columns = view->horizontalHeader();
    // Measured in the look the titles are drawn in, also on a sub-tab not
    // yet shown, whose style sheet has not reached them.
    columns->ensurePolished();
    view->resizeColumnsToContents();
    for (int column = 0; column < columns->count(); ++column) {
        // A column is never narrower than its title, which is never cut.
        const int title = columns->sectionSizeHint(column);
        columns->resizeSection(column, qMax(title, qMin(columns->sectionSize(column), maxColumnWidth)));
    }
}
