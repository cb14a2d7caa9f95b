#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// What a node's reply gives a job: the reply's object, or why the job must
// stop there. The body is read for an error whatever the HTTP status: some
// nodes and proxies send an error body with status 200.
struct NodeReply {
    bool ok = false;
    QJsonObject object;
    QString reason;
};

// Fails on an empty body (the node could not be reached, or the transfer
// timed out), on an error reply (one that carries "code" or "error"; the
// reason then holds the node's error name, code and messages), on a status
// other than 2xx (a proxy's 503, a node's bare 500) and on a body that is
// not a JSON object.
NodeReply readNodeReply(const QByteArray& reply, int status);

// Empty for a 2xx status; else what came back, status and text, in words a
// status line can show.
QString statusProblem(int status, const QByteArray& reply);

// A reason cut to a length a status line can show: a hostile node may send
// texts of any size.
QString shortReason(const QString& text);
