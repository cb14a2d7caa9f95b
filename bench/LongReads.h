#pragma once

#include <QByteArray>

#include <functional>

// Long reads through the pages that make them, and their anchors: every row
// of a 100,000-row table by the Get Table page's All rows in pages of 1,000,
// 100,000 actions of an account's history read by the Account page's All,
// a thousand a page, into its transactions table, and a 50 MB reply shown in the Output panel. The
// table and the history come from a loopback fixture that serves them as
// today's nodes and Hyperion do: pages by next_key, actions by skip.
constexpr int longTableRows = 100000;
constexpr int longTablePage = 1000;
constexpr int longHistoryActions = 100000;
constexpr qint64 largeReplyBytes = qint64(50) * 1000 * 1000;

// The fixture's answer to get_table_rows and Hyperion's get_actions.
QByteArray longReadAnswer(const QByteArray& target, const QByteArray& body);
// Makes what the fixture serves, before anything is timed.
void prepareLongReads();
// About 50 MB of compact get_table_rows JSON.
const QByteArray& largeReply();

struct LongRun {
    bool ok = false;
    double seconds = 0;
    // The longest the GUI thread's event loop went without turning.
    double longestStallMs = 0;
    // The JSON read: the pages' bodies, or the reply's.
    qint64 jsonBytes = 0;
};

// Our pages, each set up and shown before the clock starts (and before
// starting, called just before it); the event loop runs until the last row
// or the reply shows.
using BeforeStart = std::function<void()>;
LongRun allRowsOurs(int port, const BeforeStart& starting = {});
LongRun historyOurs(int port);
LongRun largeReplyOurs(const QByteArray& reply, const BeforeStart& starting = {});

// The same pages fetched in turn over the same loopback with a
// QNetworkAccessManager and parsed by QJsonDocument, nothing else done.
LongRun allRowsAnchor(int port);
LongRun historyAnchor(int port);
