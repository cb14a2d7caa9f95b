#pragma once

#include "Jobs/TableRows.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <optional>
#include <vector>

// The rows of a contract table, one column per key of the row objects. A
// row's texts are made when a view first asks for them, so only the rows
// shown cost anything beyond their JSON.
class TableRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // kept: how many rows the model holds that shown begins with, under
    // the same first columns; they stay, and only what is new is inserted,
    // so that a view keeps its place while rows are added page by page.
    // Otherwise the model is reset.
    void setRows(TableRows shown, int kept = 0);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const QStringList& textsOf(int row) const;

    TableRows rows;
    mutable std::vector<std::optional<QStringList>> texts;
};
