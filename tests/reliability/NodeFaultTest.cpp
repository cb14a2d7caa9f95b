// Every node job against the simulated node in each of its fault modes: the
// job ends (no crash, no hang), its boxes show what a broken or slow reply
// should show, and its button then runs the job again against a node that
// answers.

#include "Config.h"
#include "FaultyNode.h"
#include "ReplyWatch.h"
#include "SettingsFrame.h"
#include "TableFrame.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// A reply that never comes ends at the client's 30-second transfer timeout.
constexpr int hangTimeoutMs = 45000;
constexpr int replyTimeoutMs = 15000;

const char* const faultModes[] = {"empty", "html", "truncate", "garbage", "huge", "slow:1500", "hang", "reset"};

// Only these modes still deliver the node's JSON (late, or padded).
bool deliversJson(const QString& mode)
{
    return mode == "huge" || mode.startsWith("slow");
}

int timeoutFor(const QString& mode)
{
    return mode == "hang" ? hangTimeoutMs : replyTimeoutMs;
}

void setText(QWidget* page, const char* name, const QString& text)
{
    page->findChild<QLineEdit*>(name)->setText(text);
}

QString boxText(QWidget* page, const char* name)
{
    return page->findChild<QTextEdit*>(name)->toPlainText();
}

} // namespace

class NodeFaultTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void settingsConnect_data();
    void settingsConnect();
    void getTable_data();
    void getTable();

private:
    void faultRows();
    void pointAt(quint16 port);
    bool click(QWidget* page, const char* button, ReplyWatch& watch, int replies, int timeoutMs);

    QTemporaryDir work;
    FaultyNode healthy;
};

void NodeFaultTest::initTestCase()
{
    QVERIFY(work.isValid());
    QVERIFY(QDir::setCurrent(work.path()));
    QVERIFY2(healthy.start({}), qPrintable(healthy.error()));
}

void NodeFaultTest::cleanupTestCase()
{
    QDir::setCurrent(QDir::tempPath());
}

void NodeFaultTest::faultRows()
{
    QTest::addColumn<QString>("fault");
    for (const char* mode : faultModes)
        QTest::newRow(mode) << QString(mode);
}

void NodeFaultTest::pointAt(quint16 port)
{
    base_url = "127.0.0.1";
    url_port = QString::number(port);
}

// Clicks the button and waits until the job has had its replies; false
// when the job hung or the button was left disabled.
bool NodeFaultTest::click(QWidget* page, const char* button, ReplyWatch& watch, int replies, int timeoutMs)
{
    QPushButton* pushButton = page->findChild<QPushButton*>(button);
    if (!pushButton || !pushButton->isEnabled())
        return false;
    const int before = watch.finished();
    QTest::mouseClick(pushButton, Qt::LeftButton);
    if (!watch.waitFor(before + replies, timeoutMs))
        return false;
    // No request may follow the job's last one.
    QTest::qWait(100);
    return watch.finished() == before + replies && pushButton->isEnabled();
}

void NodeFaultTest::settingsConnect_data()
{
    faultRows();
}

void NodeFaultTest::settingsConnect()
{
    QFETCH(QString, fault);
    FaultyNode node;
    QVERIFY2(node.start({fault}), qPrintable(node.error()));
    SettingsFrame page;
    ReplyWatch watch;
    setText(&page, "lineEditUrl", "127.0.0.1");
    setText(&page, "lineEditPort", QString::number(node.port()));
    page.findChild<QTextEdit*>("textEditOutput")->setPlainText("an earlier reply");

    QVERIFY(click(&page, "pushButtonConnect", watch, 1, timeoutFor(fault)));
    if (deliversJson(fault))
        QVERIFY(boxText(&page, "textEditOutput").contains("\"head_block_id\""));
    else
        QCOMPARE(boxText(&page, "textEditOutput"), QString());

    setText(&page, "lineEditPort", QString::number(healthy.port()));
    QVERIFY(click(&page, "pushButtonConnect", watch, 1, replyTimeoutMs));
    QVERIFY(boxText(&page, "textEditOutput").contains("\"head_block_id\""));
}

void NodeFaultTest::getTable_data()
{
    faultRows();
}

void NodeFaultTest::getTable()
{
    QFETCH(QString, fault);
    FaultyNode node;
    QVERIFY2(node.start({fault}), qPrintable(node.error()));
    pointAt(node.port());
    TableFrame page;
    ReplyWatch watch;
    setText(&page, "lineEditCode", "eosio.token");
    setText(&page, "lineEditScope", "eosio");
    setText(&page, "lineEditTableName", "accounts");
    page.findChild<QTextEdit*>("textEditOutput")->setPlainText("an earlier reply");

    QVERIFY(click(&page, "pushButtonGetTable", watch, 1, timeoutFor(fault)));
    QVERIFY(boxText(&page, "textEditInput").contains("\"accounts\""));
    if (deliversJson(fault))
        QVERIFY(boxText(&page, "textEditOutput").contains("SYS"));
    else
        QCOMPARE(boxText(&page, "textEditOutput"), QString("an earlier reply"));

    pointAt(healthy.port());
    QVERIFY(click(&page, "pushButtonGetTable", watch, 1, replyTimeoutMs));
    QVERIFY(boxText(&page, "textEditOutput").contains("SYS"));
}

QTEST_MAIN(NodeFaultTest)
#include "NodeFaultTest.moc"
