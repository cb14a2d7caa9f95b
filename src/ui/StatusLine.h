#pragma once

#include "Jobs/JobResult.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class NodeJob;
class QLabel;
class QPushButton;
class QWidget;

// A page's one-line account of its last job: the failed stage and why, in
// red, a cancelled job's stage in amber, or the given success text in green.
void clearStatusLine(QLabel* line);
void showJobResult(QLabel* line, const JobResult& result, const QString& success);
// A user's input refused before anything was sent: what is wrong and what
// is expected, in red.
void showInputProblem(QLabel* line, const QString& problem);

// Drives a status line for one job at a time: while the job runs, its stage
// and the time since it started, updated as it runs, with a Cancel button
// beside the line and the page's buttons for the job turned off; when it
// ends, its result and the buttons back.
class JobStatusLine : public QObject {
    Q_OBJECT

public:
    // Takes the line's place in its layout, in a row with a Cancel button
    // named after the line ("<line>Cancel").
    explicit JobStatusLine(QLabel* line);

    // Shows every run of the job; Cancel cancels it.
    void follow(NodeJob& job, const QString& success, const QList<QWidget*>& buttons);

    // For work that is not a NodeJob: stage is read at each update, and the
    // owner answers cancelClicked and ends the run with end().
    void begin(std::function<QString()> stage, const QList<QWidget*>& buttons);
    void end(const JobResult& result, const QString& success);

    QLabel* label() const { return line; }

signals:
    void cancelClicked();

private:
    void showElapsed();

    QLabel* line;
    QPushButton* cancel;
    QTimer ticks;
    QElapsedTimer clock;
    std::function<QString()> stage;
    QList<QPointer<QWidget>> busy;
};
