#pragma once

#include <QFrame>

class HttpClient;
class Ui_SettingsFrame;

// Chooses the node: saves host and port, then shows the node's get_info reply.
class SettingsFrame : public QFrame {
    Q_OBJECT

public:
    explicit SettingsFrame(QWidget* parent = nullptr);
    ~SettingsFrame() override;

private slots:
    void on_pushButtonConnect_clicked();
    void showReply(const QByteArray& data);

private:
    Ui_SettingsFrame* ui;
    HttpClient* httpClient;
};
