#pragma once

#include "Jobs/NodeJob.h"
#include "Jobs/TableRows.h"

#include <QByteArray>
#include <QString>

// What the Get Table page asks for: the first limit rows of a table, as JSON.
struct TableRequest {
    QString code;
    QString scope;
    QString table;
    int limit = defaultLimit;

    static constexpr int defaultLimit = 10;
    // The most rows one query asks for: a reply of that many rows is read
    // and shown in a fraction of a second; past it, the user narrows the
    // query instead of waiting on it.
    static constexpr int maxLimit = 10000;
};

// Reads rows of a contract table with get_table_rows, section 0. The reply
// is read on a thread of its own, so that a reply of thousands of rows or
// megabytes leaves the window responsive; rowsRead brings the rows, then
// finished ends the job. A start while a query runs drops the older one:
// its reply and rows reach no one, and only the newer one finishes.
class TableQuery : public NodeJob {
    Q_OBJECT

public:
    using NodeJob::NodeJob;

    // Returns the body as sent, indented.
    QByteArray start(const NodeAddress& node, const TableRequest& request);
    static QByteArray requestBody(const TableRequest& request);

signals:
    void rowsRead(const TableReply& reply);

private:
    void replied(int status, const QByteArray& data);
    void read(TableReply reply);

    // Counts the queries started, so that a handler that starts one is seen.
    int runs = 0;
};
