#pragma once

#include "Jobs/NodeError.h"
#include "Jobs/RawJson.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <QVector>

// The rows of a get_table_rows reply as a table shows them: one column per
// top-level key of the row objects, in the order the keys are first met; a
// row that is not an object shows whole in the column "(row)". Strings show
// as they are, other values as compact JSON, every text cut at
// maxCellLength so that no cell holds a text too long to lay out.
struct TableRows {
    QStringList columns;
    // One text per column for each row; a row may be shorter than columns
    // when later rows brought new keys.
    QVector<QStringList> cells;
};

constexpr int maxCellLength = 1000;

TableRows tableRows(const QJsonArray& rows);

// What a get_table_rows reply gives the page: its rows, or why it holds
// none; and the reply written for the raw view, null when it is not JSON.
struct TableReply {
    bool ok = false;
    QString reason;
    TableRows rows;
    // The reply's "more": rows past the limit are left in the table.
    bool more = false;
    QString nextKey;
    QString rawText;
};

// Reads the reply whole: meant to run off the GUI thread. known explains a
// node's error reply.
TableReply readTableReply(const QByteArray& reply, const JobKnowledge& known, RawJsonText rawText);
