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

    void setRows(TableRows shown);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const QStringList& textsOf(int row) const;

    TableRows rows;
    mutable std::vector<std::optional<QStringList>> texts;
};
