#pragma once

#include <QFrame>

class HttpClient;
class QTextEdit;
class Ui_TableFrame;

// Reads the first ten rows of a contract table as JSON.
class TableFrame : public QFrame {
    Q_OBJECT

public:
    explicit TableFrame(QWidget* parent = nullptr);
    ~TableFrame() override;

    // Shows bytes as indented JSON; bytes that are not JSON leave the box as it was.
    void formatPrint(const QByteArray& data, QTextEdit* edit);

private slots:
    void on_pushButtonGetTable_clicked();
    void showReply(const QByteArray& data);

private:
    Ui_TableFrame* ui;
    HttpClient* httpClient;
};
