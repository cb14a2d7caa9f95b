#pragma once

#include <QString>

// How a job ended: success, or the stage that failed and why, in words a
// page can show as they stand. A job the user cancelled is neither: it names
// the stage it was waiting at. A success may say in its reason what the page
// shows in place of its own words.
struct JobResult {
    bool ok = false;
    QString stage;
    QString reason;
    bool cancelled = false;

    static JobResult success(const QString& told = QString()) { return {true, QString(), told}; }
    static JobResult failure(const QString& stage, const QString& reason) { return {false, stage, reason}; }
    static JobResult cancellation(const QString& stage, const QString& reason) { return {false, stage, reason, true}; }
};
