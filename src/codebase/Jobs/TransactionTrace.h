#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>
#include <vector>

class Abi;

// One action as the node ran it: who received it, what it was, what it
// printed and returned, and the actions it sent inline, in the order they
// ran.
struct ActionTrace {
    QString receiver;
    QString contract;
    QString action;
    QString console;
    // The return value as compact JSON when the ABI types it, else its
    // bytes in hexadecimal with returnNote saying why they stay so; empty
    // when the action returned nothing.
    QString returnValue;
    QString returnNote;
    // What the node said went wrong in this action; empty when nothing did.
    QString except;
    std::vector<ActionTrace> inlines;
};

// The ABI a contract's return values are read by; null when none is at hand.
using AbiLookup = std::function<const Abi*(const QString& account)>;

// What a push_transaction or compute_transaction reply says the node did
// with a transaction: its id, the block it went into (or would have), the
// CPU and NET billed, and each action's trace. Today's nodes list every
// trace flat and link an inline action to the one that sent it by
// creator_action_ordinal; older nodes nest them in inline_traces. Both read
// into the same tree.
struct TransactionTrace {
    bool ok = false;
    // Why the reply could not be read; empty when it was.
    QString problem;
    QString id;
    qint64 blockNum = 0;
    qint64 cpuUsageUs = 0;
    qint64 netBytes = 0;
    // The receipt's status ("executed"), and what the node said went wrong.
    QString status;
    QString except;
    std::vector<ActionTrace> actions;

    // The reply object whole: "transaction_id" and "processed".
    static TransactionTrace read(const QJsonObject& reply, const AbiLookup& abiOf);

    // "CPU 150 µs, NET 144 bytes".
    QString usageWords() const;
    // Every action, inline ones included.
    int actionCount() const;
};
