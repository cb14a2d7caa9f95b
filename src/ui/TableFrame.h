#pragma once

#include "Protocol/HttpClient.h"

#include <QFrame>

#include <memory>

class JsonView;
struct Settings;
class Ui_TableFrame;

// Reads the first ten rows of a contract table as JSON.
class TableFrame : public QFrame {
    Q_OBJECT

public:
    explicit TableFrame(const Settings& settings, QWidget* parent = nullptr);
    ~TableFrame() override;

    // Shows bytes as indented JSON; bytes that are not JSON leave the box as it was.
    void formatPrint(const QByteArray& data, JsonView* edit);

private slots:
    void on_pushButtonGetTable_clicked();
    void showReply(const QByteArray& data);

private:
    std::unique_ptr<Ui_TableFrame> ui;
    const Settings& settings;
    // Declared after the form: a reply finishing while the page is torn down
    // must not reach a box that is gone.
    HttpClient httpClient;
};
