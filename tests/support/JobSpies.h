#pragma once

#include "Jobs/JobResult.h"
#include "Protocol/NodeAddress.h"

#include <QMetaType>
#include <QSignalSpy>
#include <QStringList>

class DevNode;

Q_DECLARE_METATYPE(JobResult)

// What the job tests read off a job's signals, and where its node is.

NodeAddress loopback(quint16 port);
// "section title" of each requestSent, in order.
QStringList titles(const QSignalSpy& requests);
// The result finished() brought; a default one when none came.
JobResult resultOf(const QSignalSpy& finished);
// Starts the node, its output warned on failure.
bool startNode(DevNode& node, const QStringList& options = {});
