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
    QHeaderView* columns = view->horizontalHeader();
    // Measured in the look the titles are drawn in, also on a sub-tab not
    // yet shown, whose style sheet has not reached them.
    columns->ensurePolished();
    const QAbstractItemModel* model = view->model();
    if (model == nullptr || columns->count() == 0)
        return;
    const QAbstractItemView* items = view;
    const QFontMetrics metrics(columns->font());
    const auto title = [&](int column) { return model->headerData(column, Qt::Horizontal).toString(); };
    // The header's margins around a title, to widen the columns past the
    // sample by their title's width alone: the header's own measure of each
    // of 400,000 titles would hold the window for a second.
    const int margin = columns->sectionSizeHint(0) - metrics.horizontalAdvance(title(0));
    for (int column = 0; column < columns->count(); ++column) {
        // A column is never narrower than its title, which is never cut.
        if (column < sampleColumns) {
            const int content = std::min(items->sizeHintForColumn(column), maxColumnWidth);
            columns->resizeSection(column, std::max(columns->sectionSizeHint(column), content));
            continue;
        }
        const int width = metrics.horizontalAdvance(title(column)) + margin;
        if (width > columns->sectionSize(column))
            columns->resizeSection(column, width);
    }
}
