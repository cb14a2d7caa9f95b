#include "ui/OutputFrame.h"
#include "ui_OutputFrame.h"

#include "Jobs/NodeJob.h"
#include "Jobs/OffThread.h"
#include "ui/JsonText.h"
#include "ui/JsonView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
QLabel* label(const QString& text, int pointSize, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font("Arial", pointSize);
    label->setFont(font);
    return label;
}

JsonView* box(const QString& name, QWidget* parent)
{
    auto* view = new JsonView(parent);
    view->setObjectName(name);
    // The scroll area gives its contents no more than their minimum height:
    // a box's height for its text must be its minimum for it to be granted.
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    return view;
}
} // namespace

OutputFrame::OutputFrame(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_OutputFrame)
{
    ui->setupUi(this);
    hint = label(tr("Each stage's request to the node and the node's reply appear here."), 14, this);
    hint->setObjectName("labelHint");
    hint->setWordWrap(true);
    ui->sectionsLayout->insertWidget(0, hint);
    while (sectionCount() < firstSections)
        addSection();
}

void OutputFrame::setHint(const QString& text)
{
    hint->setText(text);
}

OutputFrame::~OutputFrame() = default;

// Section i is named by i + 1: "labelTitle_1", "textEditRequest_1", ...
void OutputFrame::addSection()
{
    const QString n = QString::number(sectionCount() + 1);
    auto* widget = new QWidget(ui->scrollAreaWidgetContents);
    // Request above reply: side by side, a laptop's panel leaves each box
    // too narrow to read.
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 8);
    Section section {widget, label(QString(), 16, widget), box("textEditRequest_" + n, widget),
        box("textEditResponse_" + n, widget), std::make_unique<OffThread>()};
    section.title->setObjectName("labelTitle_" + n);
    column->addWidget(section.title);
    column->addWidget(label(tr("Request"), 14, widget));
    column->addWidget(section.request);
    column->addWidget(label(tr("Response"), 14, widget));
    column->addWidget(section.response);
    // Below the hint, above the spacer that keeps the sections at the top;
    // shown once a request is.
    ui->sectionsLayout->insertWidget(sectionCount() + 1, widget);
    widget->hide();
    sections.push_back(std::move(section));
    limitBoxHeights();
}

void OutputFrame::setRequestOutput(int index, const QString& title, const QByteArray& data)
{
    if (index < 0 || index >= maxSections)
        return;
    while (index >= sectionCount())
        addSection();
    hint->hide();
    lastRequested = index;
    sections[size_t(index)].box->show();
    sections[size_t(index)].title->setText(title);
    sections[size_t(index)].request->showJson(data);
}

void OutputFrame::setResponseOutput(int index, const QByteArray& data)
{
    if (index < 0 || index >= sectionCount())
        return;
    Section& section = sections[size_t(index)];
    section.reader->drop();
    if (data.size() < readOffThreadBytes) {
        section.response->showJson(data);
        return;
    }
    JsonView* box = section.response;
    section.reader->run<ReplyTexts>(
        [data](const StopToken&) { return replyTexts(data); }, [box](ReplyTexts texts) { box->showReplyTexts(texts); });
}

void OutputFrame::clearOutput()
{
    while (sectionCount() > firstSections) {
        delete sections.back().box;
        sections.pop_back();
    }
    for (const Section& section : sections) {
        section.reader->drop();
        section.box->hide();
        section.title->clear();
        section.request->clear();
        section.response->clear();
    }
    lastSectionWanted = false;
    lastRequested = -1;
    hint->show();
}

void OutputFrame::follow(const NodeJob& job)
{
    connect(&job, &NodeJob::started, this, &OutputFrame::clearOutput);
    connect(&job, &NodeJob::requestSent, this, &OutputFrame::setRequestOutput);
    connect(&job, &NodeJob::replyReceived, this, &OutputFrame::setResponseOutput);
    connect(&job, &NodeJob::finished, this, &OutputFrame::showLastSection);
}

void OutputFrame::showLastSection()
{
    // Hidden widgets are not laid out: their places are not known yet.
    lastSectionWanted = !isVisible();
    if (lastSectionWanted)
        return;
    if (lastRequested < 0)
        return;
    // The sections just filled are laid out first, and the contents given
    // their new height, which the scroll area otherwise does later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ui->scrollArea->verticalScrollBar()->setValue(sections[size_t(lastRequested)].box->y());
}

void OutputFrame::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    if (lastSectionWanted)
        QMetaObject::invokeMethod(this, &OutputFrame::showLastSection, Qt::QueuedConnection);
}

void OutputFrame::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    limitBoxHeights();
}

// A box grows with its text up to the height of the panel with its section's
// labels, and scrolls inside beyond that.
void OutputFrame::limitBoxHeights()
{
    for (const Section& section : sections) {
        const int labels = section.title->sizeHint().height() + section.box->layout()->spacing() * 2 +
            section.box->findChildren<QLabel*>().at(1)->sizeHint().height();
        const int limit =
            qMax(ui->scrollArea->viewport()->height() - labels, section.request->minimumSizeHint().height());
        section.request->setMaximumHeight(limit);
        section.response->setMaximumHeight(limit);
    }
}
