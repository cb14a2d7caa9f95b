/*
 * Writes job outcomes and running progress onto a QLabel. JobStatusLine puts the label in a row
 * with a Cancel button; begin() turns the page's buttons off and starts a timer that rewrites
 * stage and time, and end() undoes this and writes the result through showJobResult. follow() ties
 * both to a NodeJob's started and finished signals, while other owners call them in that order
 * themselves.
 */
#include "ui/StatusLine.h"

#include "Jobs/NodeJob.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QString red = "background-color: rgb(37, 37, 37);\ncolor: rgb(255, 90, 90);";
const QString amber = "background-color: rgb(37, 37, 37);\ncolor: rgb(255, 190, 90);";
const QString green = "background-color: rgb(37, 37, 37);\ncolor: rgb(120, 220, 140);";
const QString white = "background-color: rgb(37, 37, 37);\ncolor: rgb(255, 255, 255);";

// Updates often enough that the time is seen to run.
constexpr int tickMs = 100;

// Searches depth first for the layout that holds the widget directly. An item that is a widget or
// a spacer has no layout(), and the null check ends that branch.
QLayout* layoutHolding(QLayout* layout, QWidget* widget)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(widget) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout* found = layoutHolding(layout->itemAt(i)->layout(), widget))
            return found;
    }
    return nullptr;
}

// The entries are QPointers: a button destroyed while the job ran reads as null and is passed
// over.
void setAll(const QList<QPointer<QWidget>>& widgets, bool enabled)
{
    for (QWidget* widget : widgets) {
        if (widget)
            widget->setEnabled(enabled);
    }
}

} // namespace

void clearStatusLine(QLabel* line)
{
    line->clear();
}

void showJobResult(QLabel* line, const JobResult& result, const QString& success)
{
    if (result.ok) {
        line->setStyleSheet(green);
        line->setText(success);
        return;
    }
    if (result.cancelled) {
        line->setStyleSheet(amber);
        // Both texts go into one arg() call, so a "%1" inside the reason is shown as it is, not
        // filled in.
        line->setText(QString("Cancelled at %1. %2").arg(result.stage, result.reason));
        return;
    }
    line->setStyleSheet(red);
    line->setText(QString("%1 failed: %2").arg(result.stage, result.reason));
}

void showInputProblem(QLabel* line, const QString& problem)
{
    line->setStyleSheet(red);
    line->setText(problem);
}

JobStatusLine::JobStatusLine(QLabel* statusLine)
    : QObject(statusLine)
    , line(statusLine)
{
    QWidget* page = line->parentWidget();
    auto* row = new QWidget(page);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    // replaceWidget hands back the layout item that held the line, now owned by the caller.
    // Deleting it frees the item only; the line lives on and joins the row.
    if (QLayout* holder = layoutHolding(page->layout(), line))
        delete holder->replaceWidget(line, row);
    rowLayout->addWidget(line, 1);
    cancel = new QPushButton("Cancel", row);
    cancel->setObjectName(line->objectName() + "Cancel");
    cancel->setStyleSheet("background-color: rgb(95, 94, 94);\ncolor: rgb(255, 255, 255);\nborder-radius: 4px;");
    cancel->setMinimumSize(100, 30);
    cancel->hide();
    rowLayout->addWidget(cancel, 0, Qt::AlignTop);
    connect(cancel, &QPushButton::clicked, this, &JobStatusLine::cancelClicked);
    ticks.setInterval(tickMs);
    connect(&ticks, &QTimer::timeout, this, &JobStatusLine::showElapsed);
}

void JobStatusLine::follow(NodeJob& job, const QString& success, const QList<QWidget*>& buttons)
{
    connect(&job, &NodeJob::started, this, [this, &job, buttons] { begin([&job] { return job.stage(); }, buttons); });
    connect(&job, &NodeJob::finished, this, [this, success](const JobResult& result) { end(result, success); });
    connect(this, &JobStatusLine::cancelClicked, &job, &NodeJob::cancel);
}

void JobStatusLine::begin(std::function<QString()> currentStage, const QList<QWidget*>& buttons)
{
    stage = std::move(currentStage);
    busy.clear();
    for (QWidget* button : buttons)
        busy << button;
    setAll(busy, false);
    clock.start();
    ticks.start();
    cancel->show();
    showElapsed();
}

void JobStatusLine::end(const JobResult& result, const QString& success)
{
    // Without this stop, the next tick would write the waiting text over the result.
    ticks.stop();
    cancel->hide();
    setAll(busy, true);
    busy.clear();
    showJobResult(line, result, success);
}

void JobStatusLine::showElapsed()
{
    // With no stage text yet, 2340 ms on the clock reads "Starting: waiting, 2.3 s".
    const QString now = stage ? stage() : QString();
    line->setStyleSheet(white);
    line->setText(
        QString("%1: waiting, %2 s")
            .arg(now.isEmpty() ? QStringLiteral("Starting") : now, QString::number(clock.elapsed() / 1000.0, 'f', 1)));
}
