#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// A node's error reply, as nodes and Hyperion's pass-through write it:
// {"code": HTTP status, "message", "error": {"code", "name", "what",
// "details": [{"message"}...]}}. The body decides, never the HTTP status
// alone: Hyperion answers some errors with status 200.
struct NodeError {
    int httpStatus = 0;
    qint64 code = 0;
    QString name;
    QString what;
    QStringList details;

    // False when the reply is not an error in that shape.
    static bool read(const QByteArray& reply, NodeError* error);
};

// What the job that met the error knows beside the reply; a field left
// empty is left out of the explanation.
struct JobKnowledge {
    QString endpoint;
    // What Ferrowick did instead when the node lacks the endpoint.
    QString usedInstead;
    QStringList signingKeys;
    // The authority the action needs, as get_account lists it: its keys and
    // its accounts' permissions, each with its weight, and its threshold.
    QStringList authorityKeys;
    QStringList authorityAccounts;
    int authorityThreshold = 0;
    QString signedChainId;
    QString nodeChainId;
    QDateTime expiration;
    QDateTime headBlockTime;
    QString authorization;
    // Our own packer's message when local packing named the field.
    QString packError;
};

// One or two sentences: what the node refused, the likely cause and what
// to do. Codes it does not know come back with their name and message as
// the node wrote them.
QString explainNodeError(const NodeError& error, const JobKnowledge& known);
