#pragma once

#include "Jobs/TableQuery.h"
#include "ui/JsonBox.h"
#include "ui/TableRowsModel.h"

#include <QFrame>

#include <memory>

class JsonView;
struct Settings;
class Ui_TableFrame;

// Reads rows of a contract table: up to the limit the user sets, shown as
// a table with the reply's JSON a tab away. The reply is read off the GUI
// thread, so thousands of rows leave the window responsive.
class TableFrame : public QFrame {
    Q_OBJECT

public:
    explicit TableFrame(const Settings& settings, QWidget* parent = nullptr);
    ~TableFrame() override;

    // Shows bytes as indented JSON; bytes that are not JSON leave the box as it was.
    void formatPrint(const QByteArray& data, JsonView* edit);

private slots:
    void on_pushButtonGetTable_clicked();

private:
    void showRows(const TableReply& reply);
    void showResult(const JobResult& result);

    std::unique_ptr<Ui_TableFrame> ui;
    const Settings& settings;
    TableRowsModel rowsModel;
    std::unique_ptr<JsonBox> replyBox;
    // Declared after the form and the model: a reply finishing while the
    // page is torn down must not reach a view that is gone.
    TableQuery query;
    // What the status line says of the last rows read.
    QString rowsSummary;
};
