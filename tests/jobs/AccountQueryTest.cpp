/*
 * Sends one get_account request to a node started for the case and checks both ends of the
 * exchange: the body that send returns at once and the reply that arrives later by signal. init
 * and cleanup rebuild the working folder and the node around the test function, and main supplies
 * the QCoreApplication whose event loop the wait for the reply needs.
 */
#include "Jobs/AccountQuery.h"
#include "support/DevNode.h"
#include "support/JobSpies.h"
#include "support/ScratchWorkingDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The Account page's get_account query without any widget, against the
// simulated node. Each case runs in a fresh working folder.
class AccountQueryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void accountQueryDeliversReply();

private:
    std::unique_ptr<ScratchWorkingDir> folder;
    std::unique_ptr<DevNode> node;
};

void AccountQueryTest::initTestCase()
{
    qRegisterMetaType<JobResult>();
}

void AccountQueryTest::init()
{
    folder = std::make_unique<ScratchWorkingDir>();
    node = std::make_unique<DevNode>();
}

void AccountQueryTest::cleanup()
{
    // The node goes before the folder, the reverse of init, so that it never outlives the working
    // folder it was made in.
    node.reset();
    folder.reset();
}

void AccountQueryTest::accountQueryDeliversReply()
{
    QVERIFY(startNode(*node));
    AccountQuery query;
    // The spy is attached before send, so a reply cannot slip by unrecorded.
    QSignalSpy replies(&query, &NodeJob::replyReceived);
    const QByteArray body = query.send(loopback(node->port()), "eosio");
    QCOMPARE(QJsonDocument::fromJson(body).object(), QJsonObject({{"account_name", "eosio"}}));
    QVERIFY(replies.wait(10000));
    const QJsonObject account = QJsonDocument::fromJson(replies.first().at(1).toByteArray()).object();
    QCOMPARE(account.value("account_name").toString(), QString("eosio"));
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    AccountQueryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AccountQueryTest.moc"
