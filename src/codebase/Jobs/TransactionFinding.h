#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What became of a push, as its reply and the later look-ups tell it.

enum class PushFate {
    // The node answered: its reply is read as the push's answer.
    Answered,
    // The request went out and no whole reply came back: it may have gone in.
    Lost,
    // The node already holds the transaction of this very id: a copy of it
    // reached the node before.
    Duplicate,
};

// How to read a push's reply. sent and whole: whether the request went out
// whole and its reply came in whole. An answer in JSON is the node's own;
// without one, a request that went out and whose reply is missing, cut
// short, or a gateway's 502 or 504 is lost. A 3040008 refusal is a
// duplicate of signedId unless it names another id.
PushFate pushFate(int status, const QByteArray& reply, bool sent, bool whole, const QString& signedId);

// One look-up of where a transaction is.
struct TransactionFinding {
    enum class Kind {
        // The service says the transaction is not in a block (yet).
        NotInBlock,
        InBlock,
        Irreversible,
        // The service does not serve the look-up at all.
        NotServed,
        // No answer that can be read; the next look-up may bring one.
        NoAnswer,
    };
    Kind kind = Kind::NoAnswer;
    qint64 block = 0;
    // The service's own head block time, when it names one.
    QDateTime headTime;
    // Why there was no answer, for NoAnswer and NotServed.
    QString why;
};

// The node's get_transaction_status reply: IN_BLOCK and IRREVERSIBLE with
// their block number, any other state not (yet) in a block; a node
// without the endpoint, or with finality tracking off, does not serve it.
TransactionFinding readTransactionStatus(int status, const QByteArray& reply);

// Hyperion's /v2/history/get_transaction reply: executed with actions is in
// the block of its first action, irreversible at or below "lib"; an empty or
// "not found" answer is not in a block; a missing route is not served.
TransactionFinding readHistoryTransaction(int status, const QByteArray& reply);
