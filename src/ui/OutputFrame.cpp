#include "ui/OutputFrame.h"
#include "ui_OutputFrame.h"

#include "Jobs/NodeJob.h"
#include "ui/JsonText.h"

#include <QJsonDocument>

namespace {
// A null document serialises to nothing, so non-JSON empties the box.
void showJson(QTextEdit* box, const QByteArray& data)
{
    box->setPlainText(jsonText(QJsonDocument::fromJson(data)));
}
} // namespace

OutputFrame::OutputFrame(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_OutputFrame)
{
    ui->setupUi(this);
    sections[0] = {ui->labelTitle_1, ui->textEditRequest_1, ui->textEditResponse_1};
    sections[1] = {ui->labelTitle_2, ui->textEditRequest_2, ui->textEditResponse_2};
    sections[2] = {ui->labelTitle_3, ui->textEditRequest_3, ui->textEditResponse_3};
    sections[3] = {ui->labelTitle_4, ui->textEditRequest_4, ui->textEditResponse_4};
}

OutputFrame::~OutputFrame() = default;

void OutputFrame::setRequestOutput(int index, const QString& title, const QByteArray& data)
{
    if (!validIndex(index))
        return;
    sections[index].title->setText(title);
    showJson(sections[index].request, data);
}

void OutputFrame::setResponseOutput(int index, const QByteArray& data)
{
    if (!validIndex(index))
        return;
    showJson(sections[index].response, data);
}

void OutputFrame::clearOutput()
{
    for (const Section& section : sections) {
        section.title->clear();
        section.request->clear();
        section.response->clear();
    }
}

void OutputFrame::follow(const NodeJob& job)
{
    connect(&job, &NodeJob::started, this, &OutputFrame::clearOutput);
    connect(&job, &NodeJob::requestSent, this, &OutputFrame::setRequestOutput);
    connect(&job, &NodeJob::replyReceived, this, &OutputFrame::setResponseOutput);
}
