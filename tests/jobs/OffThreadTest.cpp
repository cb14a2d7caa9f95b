#include "Jobs/OffThread.h"
#include "Jobs/HistorySources.h"
#include "Jobs/SourceReply.h"
#include "Jobs/TableRows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <atomic>
#include <memory>

// Work whose result is not wanted any more stops: the thread that runs it
// is told through its token, and the readers of large replies check it.
class OffThreadTest : public QObject {
    Q_OBJECT

private slots:
    void unwantedWorkStops_data();
    void unwantedWorkStops();
    void stoppedReaderEndsEarly_data();
    void stoppedReaderEndsEarly();
};

namespace {

// Long enough that work which never looks at its token is still running
// when any test gives up on it.
constexpr int endlessSteps = 10'000'000;

// Work that stands for reading a huge reply: one step at a time, checking
// the token between steps, counting the steps it took.
struct Steps {
    std::atomic<int> taken {0};
    std::atomic<bool> finished {false};

    int run(const StopToken& stop)
    {
        for (int i = 0; i < endlessSteps && !stop.stopRequested(); ++i) {
            taken.store(i + 1);
            QThread::usleep(50);
        }
        finished.store(true);
        return taken.load();
    }
};

enum class End { Dropped, StartedAgain, Destroyed };

} // namespace

Q_DECLARE_METATYPE(End)

void OffThreadTest::unwantedWorkStops_data()
{
    QTest::addColumn<End>("end");
    QTest::newRow("dropped, as a cancelled job drops its reader") << End::Dropped;
    QTest::newRow("a newer work started, as a job begun again") << End::StartedAgain;
    QTest::newRow("destroyed with the work running") << End::Destroyed;
}

void OffThreadTest::unwantedWorkStops()
{
    QFETCH(End, end);
    auto steps = std::make_shared<Steps>();
    auto offThread = std::make_unique<OffThread>();
    bool delivered = false;
    int newer = 0;
    offThread->run<int>([steps](const StopToken& stop) { return steps->run(stop); }, [&](int) { delivered = true; });
    QTRY_VERIFY(steps->taken.load() > 0);

    switch (end) {
    case End::Dropped:
        offThread->drop();
        break;
    case End::StartedAgain:
        offThread->run<int>([](const StopToken&) { return 7; }, [&](int result) { newer = result; });
        break;
    case End::Destroyed:
        offThread.reset();
        QVERIFY(steps->finished.load());
        break;
    }
    QTRY_VERIFY(steps->finished.load());
    if (offThread)
        QTRY_VERIFY(offThread->idle());
    QVERIFY2(steps->taken.load() < endlessSteps, "the work ran to its end");
    QVERIFY(!delivered);
    QCOMPARE(newer, end == End::StartedAgain ? 7 : 0);
}

// Each long list in a reply is read with its token checked: one stopped
// before the read gives nothing of the list.
void OffThreadTest::stoppedReaderEndsEarly_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QJsonObject>("reply");
    QJsonArray rows;
    QJsonArray authorizers;
    QJsonArray names;
    QJsonArray transactions;
    for (int i = 0; i < 1000; ++i) {
        const QString name = QString("acct%1").arg(i);
        rows.append(QJsonObject {{name, i}});
        authorizers.append(QJsonObject {{"account_name", name}});
        names.append(name);
        const QJsonObject act {{"account", "eosio"}, {"name", "go"}};
        transactions.append(
            QJsonObject {{"transaction_id", name}, {"transaction", QJsonObject {{"actions", QJsonArray {act}}}}});
    }
    QTest::newRow("table rows") << "table" << QJsonObject {{"rows", rows}};
    QTest::newRow("accounts by authorizers") << "authorizers" << QJsonObject {{"accounts", authorizers}};
    QTest::newRow("controlled accounts") << "controlled" << QJsonObject {{"controlled_accounts", names}};
    QTest::newRow("2018 transactions") << "transactions" << QJsonObject {{"transactions", transactions}};
}

void OffThreadTest::stoppedReaderEndsEarly()
{
    QFETCH(QString, reader);
    QFETCH(QJsonObject, reply);
    const QByteArray bytes = QJsonDocument(reply).toJson(QJsonDocument::Compact);
    StopToken stop;
    const auto readAll = [&](const StopToken& token) -> int {
        if (reader == "table")
            return readTableReply(bytes, 200, JobKnowledge(), token).rows.columns.size();
        const HistorySource source = reader == "authorizers" ? HistorySource::NodeAuthorizers
            : reader == "controlled"                         ? HistorySource::HyperionControlledAccounts
                                                             : HistorySource::AccountHistoryTransactions;
        const SourceOutcome outcome = judgeSourceReply(source, 200, bytes, 0, token);
        return outcome.page.servants.size() + outcome.page.actions.size();
    };
    QVERIFY(readAll(stop) > 0);
    stop.requestStop();
    QCOMPARE(readAll(stop), 0);
}

QTEST_GUILESS_MAIN(OffThreadTest)
#include "OffThreadTest.moc"
