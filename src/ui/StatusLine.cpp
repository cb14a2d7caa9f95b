/*
 * Shows on a label how a job is going and how it ended, and turns the page's buttons off in
 * between. JobStatusLine first moves the label into a row of its own with a scrolling area, Cancel
 * and Copy. A followed job's started signal leads to begin, a timer then redraws stage and time
 * through showElapsed, and finished leads to end, which writes the result. The timer being active
 * is what marks a run as in progress, so begin and end must come in pairs.
 */
#include "ui/StatusLine.h"

#include "Jobs/NodeJob.h"
#include "ui/ErrorBox.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTextEdit>

namespace {

// Setting a style sheet replaces the label's former one, so each colour repeats the background.
const QString red = "background-color: rgb(37, 37, 37);\ncolor: rgb(255, 90, 90);";
const QString amber = "background-color: rgb(37, 37, 37);\ncolor: rgb(255, 190, 90);";
const QString green = "background-color: rgb(37, 37, 37);\ncolor: rgb(120, 220, 140);";
const QString white = "background-color: rgb(37, 37, 37);\ncolor: rgb(255, 255, 255);";

// Updates often enough that the time is seen to run.
constexpr int tickMs = 100;
// Lines of text the area shows before it scrolls: an explained refusal
// mostly fits.
constexpr int shownLines = 3;
const QString buttonStyle = "background-color: rgb(95, 94, 94);\ncolor: rgb(255, 255, 255);\nborder-radius: 4px;";

QPushButton* rowButton(const QString& text, const QString& name, QWidget* row)
{
    auto* button = new QPushButton(text, row);
    button->setObjectName(name);
    button->setStyleSheet(buttonStyle);
    // The width is measured on "Cancel" whatever the text, so both buttons of the row are equally
    // wide; a longer text would need another measure.
    button->setFixedSize(button->fontMetrics().horizontalAdvance("Cancel") + 24, 30);
    return button;
}

// The label in a frameless area of a fixed height, as wide as the row
// leaves it, scrolling down when its text is longer.
QScrollArea* scrollingArea(QLabel* line, QWidget* row)
{
    auto* area = new QScrollArea(row);
    area->setObjectName(line->objectName() + "Area");
    area->setFrameShape(QFrame::NoFrame);
    // The label follows the area's width, so its text wraps there and only its height can outgrow
    // the view.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A wrapped label guesses a minimum width from its text, which would
    // widen the page past a laptop's screen.
    line->setMinimumSize(1, 0);
    // Lifts any height limit the label came with, which would cut a long text instead of letting
    // it scroll.
    line->setMaximumHeight(QWIDGETSIZE_MAX);
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const QMargins margins = line->contentsMargins();
    // With a line spacing of 16 and no margins this gives 3 * 16 + 4 = 52 pixels.
    area->setFixedHeight(
        shownLines * line->fontMetrics().lineSpacing() + margins.top() + margins.bottom() + 2 * line->margin() + 4);
    // The area becomes the label's owner and parent, so the label's old parent and layout must be
    // looked up before this.
    area->setWidget(line);
    return area;
}

// Searches depth first for the layout that holds the widget directly, since replaceWidget is
// called on that one. Items that are widgets or spacers have no layout and end their branch at the
// null check.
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

void setAll(const QList<QPointer<QWidget>>& widgets, bool enabled)
{
    // A button deleted during the run has turned its QPointer null and is skipped.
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
    // On success a reason given by the job takes the place of the caller's text.
    if (result.ok) {
        line->setStyleSheet(green);
        line->setText(result.reason.isEmpty() ? success : result.reason);
        return;
    }
    if (result.cancelled) {
        line->setStyleSheet(amber);
        // Both values go in with one arg call, so a %2 inside the stage text is not taken for the
        // place of the reason.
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

void showWarning(QLabel* line, const QString& problem)
{
    showInputProblem(line, problem);
    showErrorBox(QMessageBox::Warning, problem);
}

JobStatusLine::JobStatusLine(QLabel* statusLine)
    : QObject(statusLine)
    , line(statusLine)
{
    // Read before the label moves into the area. The label must have a parent, and its place in a
    // layout is found only if that parent's layout or one nested in it holds it.
    QWidget* page = line->parentWidget();
    auto* row = new QWidget(page);
    row->setObjectName(line->objectName() + "Row");
    // As high as the area and no higher: a layout with room to spare
    // leaves it below the line's row, not around the text.
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    QLayout* holder = layoutHolding(page->layout(), line);
    QLayoutItem* replaced = holder ? holder->replaceWidget(line, row) : nullptr;
    // replaceWidget hands the old layout item to the caller; deleting it leaves the label itself
    // alone.
    delete replaced;
    rowLayout->addWidget(scrollingArea(line, row), 1);
    cancel = rowButton("Cancel", line->objectName() + "Cancel", row);
    // Shown only while a job runs, but its room is kept, so the line
    // wraps at one width and nothing beside it moves.
    QSizePolicy kept = cancel->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    cancel->setSizePolicy(kept);
    cancel->hide();
    // One above the other, beside the area: the line keeps the most of a
    // narrow column's width.
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(cancel);
    QPushButton* copy = rowButton("Copy", line->objectName() + "Copy", row);
    buttons->addWidget(copy);
    buttons->addStretch(1);
    rowLayout->addLayout(buttons);
    // Takes the label's text, including lines scrolled out of view.
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(line->text()); });
    connect(cancel, &QPushButton::clicked, this, &JobStatusLine::cancelClicked);
    ticks.setInterval(tickMs);
    connect(&ticks, &QTimer::timeout, this, &JobStatusLine::showElapsed);
}

void JobStatusLine::follow(NodeJob& job, const QString& success, const QList<QWidget*>& buttons)
{
    follow(
        job, [success] { return success; }, buttons);
}

void JobStatusLine::follow(NodeJob& job, std::function<QString()> success, const QList<QWidget*>& buttons)
{
    // The connections serve every run, so follow is called once per job; a second call would
    // handle each signal twice. The stage function keeps a reference to the job, which must
    // therefore outlive the run.
    connect(&job, &NodeJob::started, this, [this, &job, buttons] {
        begin(
            [&job] {
                const QString notice = job.notice();
                return notice.isEmpty() ? job.stage() : notice + " " + job.stage();
            },
            buttons);
    });
    connect(&job, &NodeJob::stageEntered, this, [this] {
        // Shows a new stage without waiting for the next tick; outside a run it would overwrite
        // the last result.
        if (ticks.isActive())
            showElapsed();
    });
    // success is called for failed and cancelled runs too, though showJobResult uses its text only
    // for a run that went well.
    connect(&job, &NodeJob::finished, this, [this, success](const JobResult& result) { end(result, success()); });
    connect(this, &JobStatusLine::cancelClicked, &job, &NodeJob::cancel);
}

void JobStatusLine::clearOnChange(const QList<QWidget*>& inputs)
{
    // Changes made by code count as edits too, since these signals also fire when a value is set
    // by a call. An input of another type is passed over silently.
    for (QWidget* input : inputs) {
        if (auto* edit = qobject_cast<QLineEdit*>(input))
            connect(edit, &QLineEdit::textChanged, this, &JobStatusLine::clearIfIdle);
        else if (auto* text = qobject_cast<QTextEdit*>(input))
            connect(text, &QTextEdit::textChanged, this, &JobStatusLine::clearIfIdle);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(input))
            connect(plain, &QPlainTextEdit::textChanged, this, &JobStatusLine::clearIfIdle);
        else if (auto* combo = qobject_cast<QComboBox*>(input)) {
            connect(combo, &QComboBox::currentTextChanged, this, &JobStatusLine::clearIfIdle);
            connect(combo, &QComboBox::editTextChanged, this, &JobStatusLine::clearIfIdle);
        } else if (auto* spin = qobject_cast<QSpinBox*>(input))
            connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, &JobStatusLine::clearIfIdle);
        else if (auto* check = qobject_cast<QCheckBox*>(input))
            connect(check, &QCheckBox::toggled, this, &JobStatusLine::clearIfIdle);
    }
}

void JobStatusLine::clearIfIdle()
{
    if (!ticks.isActive())
        clearStatusLine(line);
}

void JobStatusLine::begin(std::function<QString()> currentStage, const QList<QWidget*>& buttons)
{
    stage = std::move(currentStage);
    // Forgets the buttons of the run before, so a second begin without an end would leave those
    // turned off.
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
    // Stopped first, so that no later tick writes over the result.
    ticks.stop();
    cancel->hide();
    // Turns the buttons on whatever their state was before the run.
    setAll(busy, true);
    busy.clear();
    showJobResult(line, result, success);
}

void JobStatusLine::showElapsed()
{
    // An empty function may not be called, hence the check. With no stage text, 2345 ms reads
    // "Starting: waiting, 2.3 s".
    const QString now = stage ? stage() : QString();
    line->setStyleSheet(white);
    line->setText(
        QString("%1: waiting, %2 s")
            .arg(now.isEmpty() ? QStringLiteral("Starting") : now, QString::number(clock.elapsed() / 1000.0, 'f', 1)));
}
