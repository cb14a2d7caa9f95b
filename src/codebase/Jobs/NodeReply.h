#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// What a node's reply gives a job: the reply's object, or why the job must
// stop there. The error is read from the body, never from an HTTP status:
// some nodes and proxies send an error body with status 200.
struct NodeReply {
    bool ok = false;
    QJsonObject object;
    QString reason;
};

// Fails on an empty body (the node could not be reached, or the transfer
// timed out), on a body that is not a JSON object, and on an error reply
// (one that carries "code" or "error"); the reason then holds the node's
// error name, code and messages.
NodeReply readNodeReply(const QByteArray& reply);

// A reason cut to a length a status line can show: a hostile node may send
// texts of any size.
QString shortReason(const QString& text);
