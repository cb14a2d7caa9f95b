#pragma once

#include "Jobs/JobResult.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What CONNECT found at the node: on success a one-line report (server
// version, chain id, head block and its age), else the failure and the
// address that was tried.
JobResult connectResult(const QByteArray& infoReply, const QString& triedUrl);
QString connectReport(const QByteArray& infoReply, const QDateTime& now);
