#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// How far a node's head block time may be from this machine's clock before
// a job refuses to build a transaction on it.
constexpr qint64 maxClockGapSeconds = 3600;

// A time as nodes write them ("2026-12-22T10:00:00.500"): they carry no
// zone, and are UTC. Invalid when the text is not such a time.
QDateTime nodeTime(const QString& text);

// Why a get_info reply cannot be built on, or empty: a head_block_id that is
// not 64 hexadecimal digits, or a head block time that is missing or more
// than an hour away from now (a wrong clock, or a stalled or foreign node).
QString nodeInfoProblem(const QJsonObject& info, const QDateTime& now);
