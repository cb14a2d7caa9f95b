#pragma once

#include "Jobs/NodeJob.h"
#include "Jobs/TableRows.h"

#include <QByteArray>
#include <QString>

// What the Get Table page asks for: at most limit rows of a table, as JSON,
// by default the first ones by the primary key. A bound is inclusive and
// empty for none; indexPosition 1 is the primary key, 2 to 10 the
// secondary indexes; reverse reads from the upper bound down; showPayer
// gives each row with the account that pays for it. mostRows is what
// reading all pages stops at.
struct TableRequest {
    QString code;
    QString scope;
    QString table;
    int limit = defaultLimit;
    QString lowerBound;
    QString upperBound;
    int indexPosition = 1;
    QString keyType = QStringLiteral("i64");
    bool reverse = false;
    bool showPayer = false;
    int mostRows = defaultMostRows;

    // The request for the rows after a reply's: from its next_key, which
    // is the next lower bound, or upper bound when reading in reverse.
    TableRequest after(const QString& nextKey) const;
    // What the node is sent for the key type: nothing for the primary
    // key's default, which every node takes.
    bool sendsKeyType() const { return indexPosition > 1 || keyType != QLatin1String("i64"); }

    static constexpr int defaultLimit = 10;
    // The most rows one query asks for: a reply of that many rows is read
    // and shown in a fraction of a second; past it, the user narrows the
    // query instead of waiting on it.
    static constexpr int maxLimit = 10000;
    // Reading all pages holds every row in memory, a few hundred bytes
    // each: ten thousand unless the user asks for more, a million at most.
    static constexpr int defaultMostRows = 10000;
    static constexpr int maxMostRows = 1000000;
};

// Reads rows of a contract table with get_table_rows, section 0. The reply
// is read on a thread of its own, so that a reply of thousands of rows or
// megabytes leaves the window responsive; rowsRead brings the rows, then
// finished ends the job. startAll reads page after page from each reply's
// next_key, each page's request and reply in section 0 again, until the
// node has no more rows or the request's mostRows are held (at least
// one); rowsRead brings every row read so far after each page, and a
// cancel keeps them. A start while a query runs drops the older one: its
// reply and rows reach no one, and only the newer one finishes.
class TableQuery : public NodeJob {
    Q_OBJECT

public:
    using NodeJob::NodeJob;

    // Returns the body as sent, indented.
    QByteArray start(const NodeAddress& node, const TableRequest& request);
    QByteArray startAll(const NodeAddress& node, const TableRequest& request);
    static QByteArray requestBody(const TableRequest& request);
    // The rows held by the run, so far.
    int rowsHeld() const { return held.rows.size(); }

signals:
    void rowsRead(const TableReply& reply);

private:
    QByteArray run(const NodeAddress& node, const TableRequest& request, bool allPages);
    QByteArray sendPage();
    void replied(int status, const QByteArray& data);
    void read(TableReply reply);
    // Adds a page's rows to those held, its new columns after theirs.
    void hold(const TableRows& page);
    // How many rows the page begins with that the held rows end with. On a
    // secondary index a page read from next_key begins with every row of
    // that key, so those of them the page before ended with come again: the
    // longest such run, by their text, which a node writes the same for
    // the same row. Rows of different keys differ, since a row's keys are
    // made from it, so no longer run matches by chance.
    int heldAgain(const TableRowList& page) const;
    // Whether the reply's rows all share the key the page was read from,
    // so that the next page would be this one again.
    bool repeatsPage(const TableReply& reply) const;
    // Empty when the reply's next page is one to ask for; else why not.
    QString nextPageProblem(const TableReply& reply) const;
    int mostRows() const { return qBound(1, current.mostRows, TableRequest::maxMostRows); }

    // Counts the queries started, so that a handler that starts one is seen.
    int runs = 0;
    TableRequest current;
    bool all = false;
    TableRows held;
};
