#include "Jobs/AccountQuery.h"
#include "support/DevNode.h"
#include "support/EachCaseAlone.h"
#include "support/JobSpies.h"
#include "support/ScratchWorkingDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The Account page's get_account query without any widget, against the
// simulated node. Each case runs in a process of its own (see main) in a
// fresh working folder: the wallet manager is one per process and reads its
// folder once.
class AccountQueryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void accountQueryDeliversReply();

private:
    std::unique_ptr<ScratchWorkingDir> folder;
    DevNode node;
};

void AccountQueryTest::initTestCase()
{
    qRegisterMetaType<JobResult>();
}

void AccountQueryTest::init()
{
    folder = std::make_unique<ScratchWorkingDir>();
}

void AccountQueryTest::cleanup()
{
    folder.reset();
}

void AccountQueryTest::accountQueryDeliversReply()
{
    QVERIFY(startNode(node));
    AccountQuery query;
    QSignalSpy replies(&query, &NodeJob::replyReceived);
    const QByteArray body = query.send(loopback(node.port()), "eosio");
    QCOMPARE(QJsonDocument::fromJson(body).object(), QJsonObject({{"account_name", "eosio"}}));
    QVERIFY(replies.wait(10000));
    const QJsonObject account = QJsonDocument::fromJson(replies.first().at(1).toByteArray()).object();
    QCOMPARE(account.value("account_name").toString(), QString("eosio"));
}

int main(int argc, char* argv[])
{
    if (argc == 1)
        return runEachCaseAlone(argc, argv);
    QCoreApplication app(argc, argv);
    AccountQueryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AccountQueryTest.moc"
