#pragma once

#include "Jobs/NodeError.h"
#include "Jobs/StopToken.h"
#include "Jobs/TableRowList.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>

// The rows of a get_table_rows reply as a table shows them: one column per
// top-level key of the row objects, in the order the keys are first met (a
// row's own keys in the ascending order Qt keeps them in); a row that is not
// an object shows whole in the column "(row)".
struct TableRows {
    QStringList columns;
    TableRowList rows;
};

// Reads the columns; the rows stay JSON text until they are shown. A
// stopped read ends early, with some of the columns.
QStringList tableColumns(const QJsonArray& rows, const StopToken& stop = StopToken());
TableRows tableRows(const QJsonArray& rows, const StopToken& stop = StopToken());

// One row's texts, one per column: strings as they are, other values as
// compact JSON, every text cut at maxCellLength so that no cell holds a
// text too long to lay out; empty where the row lacks the key. Made only
// for the rows a view shows, so that a table of thousands of rows costs
// little more than its parse.
QStringList rowTexts(const QJsonValue& row, const QStringList& columns);

constexpr int maxCellLength = 1000;

// What a get_table_rows reply gives the page: its rows, or why it holds
// none; and the reply as the node sent it, for the raw view.
struct TableReply {
    bool ok = false;
    QString reason;
    TableRows rows;
    // The reply's "more": rows past the limit are left in the table.
    bool more = false;
    QString nextKey;
    // Reading all pages: how many of the rows the reply of the page before
    // brought, which these begin with unchanged.
    int rowsBefore = 0;
    QByteArray body;
};

// Reads the reply whole: meant to run off the GUI thread. The rows keep
// their text in the reply's bytes. known explains a
// node's error reply; a status other than 2xx is a failure too. A stopped
// read ends early with a reply that nobody wants.
TableReply readTableReply(
    const QByteArray& reply, int status, const JobKnowledge& known, const StopToken& stop = StopToken());
