#pragma once

#include <QByteArray>
#include <QFrame>
#include <QString>

#include <memory>
#include <vector>

class JsonView;
class NodeJob;
class OffThread;
class QLabel;
class QWidget;
class Ui_OutputFrame;

// Numbered sections, one per stage of a node job, stacked in a panel that
// scrolls: each has a title and the stage's request and reply side by side,
// shown as indented JSON. Four sections exist from the start; a stage past
// them gets a section when its request is shown.
class OutputFrame : public QFrame {
    Q_OBJECT

public:
    explicit OutputFrame(QWidget* parent = nullptr);
    ~OutputFrame() override;

    // Bytes that are not JSON empty the box. An index below 0 or from
    // maxSections on is ignored. A reply of readOffThreadBytes or more is
    // read and written on a thread of its own, so the window stays
    // responsive while a reply of many megabytes is made ready; its box
    // takes the texts when they are.
    void setRequestOutput(int index, const QString& title, const QByteArray& data);
    // A reply for a section that does not exist is ignored.
    void setResponseOutput(int index, const QByteArray& data);
    // Empties the first four sections and drops the ones added after them;
    // the hint stands in their place until the next request.
    void clearOutput();
    int sectionCount() const { return int(sections.size()); }
    // The line shown in place of the sections while none holds anything:
    // what will appear there, and what makes it appear.
    void setHint(const QString& text);

    // Shows every run of the job: cleared when it starts, then each request
    // and reply in its section, and when it ends, the section of its last
    // request at the top of the panel, as that is where the run ended.
    void follow(const NodeJob& job);
    // Scrolls the section whose request was shown last to the top of the
    // panel; a panel out of sight does so once it is shown.
    void showLastSection();

    static constexpr int firstSections = 4;
    // Far more stages than any job has, so a stray index cannot build a
    // panel of thousands of boxes.
    static constexpr int maxSections = 16;
    static constexpr int readOffThreadBytes = 256 * 1024;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Section {
        QWidget* box;
        QLabel* title;
        JsonView* request;
        JsonView* response;
        // Reads the section's large reply; only the newest one shows.
        std::unique_ptr<OffThread> reader;
    };

    void addSection();
    void limitBoxHeights();

    std::unique_ptr<Ui_OutputFrame> ui;
    QLabel* hint;
    std::vector<Section> sections;
    bool lastSectionWanted = false;
    // The section whose request was shown last; -1 when none is shown.
    int lastRequested = -1;
};
