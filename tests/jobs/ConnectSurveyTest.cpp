// CONNECT against the simulated node: the status line names the round trip
// of get_info and which of the endpoints Ferrowick uses the node has.
#include "support/DevNode.h"
#include "support/JobWindow.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScratchWorkingDir.h"
#include "support/WidgetText.h"
#include "ui/Settings.h"
#include "ui/SettingsFrame.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

class ConnectSurveyTest : public QObject {
    Q_OBJECT

private slots:
    void surveysTheNode_data();
    void surveysTheNode();
    void cancelEndsHangingConnect();
};

void ConnectSurveyTest::surveysTheNode_data()
{
    QTest::addColumn<QStringList>("options");
    // Where the history API setting points: "" (none), "history" (the
    // node's Hyperion port) or "node" (the node's port, which then serves
    // no Hyperion).
    QTest::addColumn<QString>("historyApi");
    QTest::addColumn<QString>("endpoints");
    QTest::newRow("today") << QStringList {"--profile", "today"} << ""
                           << "Endpoints: get_abi yes, compute_transaction yes, push_transaction yes, history "
                              "(Hyperion at the node) yes.";
    QTest::newRow("2018") << QStringList {"--profile", "2018"} << ""
                          << "Endpoints: get_abi yes, compute_transaction no, push_transaction yes, history "
                             "(Hyperion at the node) yes.";
    QTest::newRow("Hyperion on its own port") << QStringList {"--profile", "today", "--history-port", "0"} << "history"
                                              << "history (Hyperion at http://127.0.0.1:%1) yes.";
    QTest::newRow("history API without Hyperion") << QStringList {"--profile", "today", "--history-port", "0"} << "node"
                                                  << "history (Hyperion at http://127.0.0.1:%1) no.";
}

void ConnectSurveyTest::surveysTheNode()
{
    QFETCH(QStringList, options);
    QFETCH(QString, historyApi);
    QFETCH(QString, endpoints);
    const ScratchWorkingDir folder;
    DevNode node;
    QVERIFY2(node.start(options), qPrintable(node.error()));
    // Each row's node is a chain of its own, whose id no chain has seen.
    testSettings().chains.clear();
    SettingsFrame page(testSettings());
    typeInto(&page, "lineEditUrl", "127.0.0.1");
    typeInto(&page, "lineEditPort", QString::number(node.port()));
    const quint16 historyPort = historyApi == "history" ? node.historyPort() : node.port();
    page.findChild<QLineEdit*>("lineEditHistoryApi")
        ->setText(historyApi.isEmpty() ? QString() : QString("http://127.0.0.1:%1").arg(historyPort));
    auto* connectButton = page.findChild<QPushButton*>("pushButtonConnect");
    QTest::mouseClick(connectButton, Qt::LeftButton);

    // While CONNECT runs its button is off and the line shows the request
    // it waits for.
    auto* status = page.findChild<QLabel*>("statusLine");
    QVERIFY(!connectButton->isEnabled());
    QVERIFY2(status->text().startsWith("get_info: waiting"), qPrintable(status->text()));
    QTRY_VERIFY_WITH_TIMEOUT(connectButton->isEnabled(), 15000);
    QVERIFY2(status->text().startsWith("Connected: server "), qPrintable(status->text()));
    QVERIFY2(
        QRegularExpression(" get_info took \\d+ ms\\. ").match(status->text()).hasMatch(), qPrintable(status->text()));
    const QString expected = endpoints.arg(historyPort);
    QVERIFY2(status->text().endsWith(expected), qPrintable(status->text() + "\n" + expected));
}

// A node that never answers get_info: Cancel ends CONNECT there, says so,
// gives the button back, and no request follows.
void ConnectSurveyTest::cancelEndsHangingConnect()
{
    const ScratchWorkingDir folder;
    LoopbackHttpServer server;
    server.hang();
    SettingsFrame page(testSettings());
    page.show();
    typeInto(&page, "lineEditUrl", "127.0.0.1");
    typeInto(&page, "lineEditPort", QString::number(server.port()));
    auto* connectButton = page.findChild<QPushButton*>("pushButtonConnect");
    QTest::mouseClick(connectButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 1, 5000);

    auto* cancel = page.findChild<QPushButton*>("statusLineCancel");
    QVERIFY(cancel && cancel->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    const QString status = page.findChild<QLabel*>("statusLine")->text();
    QVERIFY2(status.startsWith("Cancelled at get_info. CONNECT was cancelled"), qPrintable(status));
    QVERIFY(connectButton->isEnabled());
    QVERIFY(!cancel->isVisible());
    QTest::qWait(200);
    QCOMPARE(server.requests().size(), 1);
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ConnectSurveyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ConnectSurveyTest.moc"
