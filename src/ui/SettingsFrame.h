#pragma once

#include "Jobs/ConnectSurvey.h"

#include <QFrame>

#include <memory>

class JobStatusLine;
class QLabel;
struct Settings;
class Ui_SettingsFrame;

// Chooses the node: saves host and port, then shows the node's get_info reply
// and, on the status line, what CONNECT found there.
class SettingsFrame : public QFrame {
    Q_OBJECT

public:
    explicit SettingsFrame(Settings& settings, QWidget* parent = nullptr);
    ~SettingsFrame() override;

private slots:
    void on_pushButtonConnect_clicked();
    void showReply(const QByteArray& data);

private:
    std::unique_ptr<Ui_SettingsFrame> ui;
    Settings& settings;
    // What CONNECT found, or why it failed; a child of the page.
    QLabel* statusLine = nullptr;
    // CONNECT in progress beside its Cancel, or what it found.
    JobStatusLine* connectStatus = nullptr;
    // Declared after the form: a reply finishing while the page is torn down
    // must not reach a box that is gone.
    ConnectSurvey survey;
};
