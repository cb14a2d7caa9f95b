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
// The same, and in a warning box: the line never goes on saying what an
// earlier run did once a warning told of a newer one.
void showWarning(QLabel* line, const QString& problem);

// Drives a status line for one job at a time: while the job runs, its stage
// and the time since it started, updated as it runs, with a Cancel button
// beside the line and the page's buttons for the job turned off; when it
// ends, its result and the buttons back. The line wraps in an area of a
// fixed height that scrolls, so a long reason is read whole and nothing
// around it moves as it grows; Copy takes its whole text.
class JobStatusLine : public QObject {
    Q_OBJECT

public:
    // Takes the line's place in its layout, in a row with a Cancel and a
    // Copy button named after the line ("<line>Cancel", "<line>Copy").
    explicit JobStatusLine(QLabel* line);

    // Shows every run of the job; Cancel cancels it.
    void follow(NodeJob& job, const QString& success, const QList<QWidget*>& buttons);
    // The success text is asked for when the job ends.
    void follow(NodeJob& job, std::function<QString()> success, const QList<QWidget*>& buttons);

    // An edit of any of these inputs clears what the line said of the run
    // they fed, unless a job is running.
    void clearOnChange(const QList<QWidget*>& inputs);

    // For work that is not a NodeJob: stage is read at each update, and the
    // owner answers cancelClicked and ends the run with end().
    void begin(std::function<QString()> stage, const QList<QWidget*>& buttons);
    void end(const JobResult& result, const QString& success);

    QLabel* label() const { return line; }

signals:
    void cancelClicked();

private:
    void showElapsed();
    void clearIfIdle();

    QLabel* line;
    QPushButton* cancel;
    QTimer ticks;
    QElapsedTimer clock;
    std::function<QString()> stage;
    QList<QPointer<QWidget>> busy;
};
