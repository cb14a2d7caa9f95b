#pragma once

#include <QByteArray>
#include <QFrame>
#include <QString>

#include <memory>

class NodeJob;
class QLabel;
class QTextEdit;
class Ui_OutputFrame;

// Four numbered sections (0 to 3), one per stage of a node job, each with a
// title and the stage's request and reply shown as indented JSON.
class OutputFrame : public QFrame {
    Q_OBJECT

public:
    explicit OutputFrame(QWidget* parent = nullptr);
    ~OutputFrame() override;

    // Bytes that are not JSON empty the box; an index outside 0 to 3 is ignored.
    void setRequestOutput(int index, const QString& title, const QByteArray& data);
    void setResponseOutput(int index, const QByteArray& data);
    void clearOutput();

    // Shows every run of the job: cleared when it starts, then each request
    // and reply in its section.
    void follow(const NodeJob& job);

private:
    struct Section {
        QLabel* title;
        QTextEdit* request;
        QTextEdit* response;
    };
    static constexpr int sectionCount = 4;

    bool validIndex(int index) const { return index >= 0 && index < sectionCount; }

    std::unique_ptr<Ui_OutputFrame> ui;
    Section sections[sectionCount];
};
