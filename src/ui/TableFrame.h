#pragma once

#include "Jobs/TableQuery.h"
#include "ui/JsonBox.h"
#include "ui/TableRowsModel.h"

#include <QFrame>
#include <QTimer>

#include <memory>
#include <optional>

class JobStatusLine;
class JsonView;
struct Settings;
class Ui_TableFrame;

// Reads rows of a contract table: up to the limit the user sets, from the
// bounds and by the index chosen, shown as a table with the reply's JSON a
// tab away. Next page reads the rows after the last reply's; All rows reads
// page after page up to the most rows the user lets it hold. The reply is read off
// the GUI thread, so thousands of rows leave the window responsive.
class TableFrame : public QFrame {
    Q_OBJECT

public:
    explicit TableFrame(const Settings& settings, QWidget* parent = nullptr);
    ~TableFrame() override;

    // Shows bytes as indented JSON; bytes that are not JSON leave the box as it was.
    void formatPrint(const QByteArray& data, JsonView* edit);

private slots:
    void on_pushButtonGetTable_clicked();
    void on_pushButtonNextPage_clicked();
    void on_pushButtonAllRows_clicked();

private:
    // The request the fields describe, or none when the scope or a bound is
    // one the node cannot read: then the page has said why.
    bool requestFromFields(TableRequest* request);
    void run(bool allPages);
    void showScopeReading();
    void showRows(const TableReply& reply);
    void showWaitingRows();
    QString runningStage() const;

    std::unique_ptr<Ui_TableFrame> ui;
    const Settings& settings;
    TableRowsModel rowsModel;
    std::unique_ptr<JsonBox> replyBox;
    // Declared after the form and the model: a reply finishing while the
    // page is torn down must not reach a view that is gone.
    TableQuery query;
    JobStatusLine* status = nullptr;
    // What the status line says of the last rows read.
    QString rowsSummary;
    // The last reply's next_key while it says more rows follow.
    QString nextKey;
    // The JSON tab shows the last reply once the query ends: All rows would
    // otherwise lay out and colour each page's text only to replace it.
    QByteArray lastReply;
    // The request box too shows the last request sent when the query ends
    // or the rows are shown.
    QByteArray waitingRequest;
    // All rows shows the rows it holds at most every showEveryMs while pages
    // come, and all of them when it ends: each showing lays out and paints
    // the view again, which would cost more than reading a page.
    QTimer showTimer;
    std::optional<TableReply> waitingRows;
    static constexpr int showEveryMs = 100;
};
