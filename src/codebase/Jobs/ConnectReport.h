#pragma once

#include "Jobs/JobResult.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

// Whether the node has one endpoint Ferrowick uses.
struct EndpointFinding {
    enum class State { Present, Missing, Unknown };
    // The endpoint as the report names it.
    QString name;
    State state = State::Unknown;
};

// A probe's reply: a missing endpoint answers 404 (a node's "Unknown
// Endpoint", or Hyperion's "Route ... not found", sometimes in a body sent
// with status 200); a present one answers any other JSON, its own error for
// a request it cannot use included. No reply, or one that is not JSON (a
// proxy's error page), tells neither.
EndpointFinding::State endpointState(int httpStatus, const QByteArray& reply);

// What CONNECT found at the node: on success a one-line report (server
// version, chain id, head block and its age, how long get_info took, and
// which endpoints the node has), else the failure and the address that was
// tried. noReply is the client's account of an empty reply: the address and
// whether it was refused, unreachable, timed out or answered nothing.
JobResult connectResult(
    const QByteArray& infoReply, int status, const QString& triedUrl, const QString& noReply = QString());
QString connectReport(
    const QByteArray& infoReply, const QDateTime& now, qint64 roundTripMs, const QVector<EndpointFinding>& endpoints);
