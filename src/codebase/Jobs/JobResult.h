#pragma once

#include <QString>

// How a job ended: success, or the stage that failed and why, in words a
// page can show as they stand.
struct JobResult {
    bool ok = false;
    QString stage;
    QString reason;

    static JobResult success() { return {true, QString(), QString()}; }
    static JobResult failure(const QString& stage, const QString& reason) { return {false, stage, reason}; }
};
