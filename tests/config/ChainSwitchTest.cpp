#include "ui/ChainSwitch.h"
#include "support/ScratchWorkingDir.h"
#include "ui/Settings.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString idA(64, 'a');
const QString idB(64, 'b');

TypeChainId chainId(const QString& hex)
{
    return *TypeChainId::fromHex(hex.toStdString());
}

} // namespace

// The list of chains as the Settings page and the chain bar change it, each
// case in a fresh working folder with two chains, the first in use.
class ChainSwitchTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void switchingMovesTheAddressThePagesRead();
    void namesRefused_data();
    void namesRefused();
    void addingMakesTheNewChainCurrent();
    void removing_data();
    void removing();
    void firstChainIdIsKept();
    void pinsOfPinnedChainsOnly();

private:
    std::unique_ptr<ScratchWorkingDir> folder;
    Settings settings;
    std::unique_ptr<ChainSwitch> chains;
};

void ChainSwitchTest::init()
{
    folder = std::make_unique<ScratchWorkingDir>();
    settings = Settings();
    settings.base_url = "127.0.0.1";
    settings.url_port = "8888";
    settings.chains = {{"Local", "", "", "", "", false},
        {"Jungle", "https://jungle.example", "443", "https://history.example", "", false}};
    chains = std::make_unique<ChainSwitch>(settings);
}

void ChainSwitchTest::cleanup()
{
    chains.reset();
    folder.reset();
}

// The pages read settings.node() and history() when a job starts: a switch
// changes both and saves the new chain's address in [Network].
void ChainSwitchTest::switchingMovesTheAddressThePagesRead()
{
    QSignalSpy changed(chains.get(), &ChainSwitch::changed);
    QCOMPARE(chains->switchTo(1), QString());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(settings.node().url(QString()), QString("https://jungle.example:443"));
    QCOMPARE(settings.history().url(QString()), QString("https://history.example"));
    QCOMPARE(QSettings("data/config.ini", QSettings::IniFormat).value("Network/port").toString(), QString("443"));

    QCOMPARE(chains->switchTo(0), QString());
    QCOMPARE(settings.node().url(QString()), QString("http://127.0.0.1:8888"));
    QCOMPARE(settings.history().url(QString()), QString("http://127.0.0.1:8888"));
    QVERIFY(!chains->switchTo(2).isEmpty());
    QCOMPARE(settings.currentChain, 0);
}

void ChainSwitchTest::namesRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << ""
                           << "A chain needs a name.";
    QTest::newRow("blank") << "   "
                           << "A chain needs a name.";
    QTest::newRow("too long") << QString(maxChainNameLength + 1, 'x') << "at most 32 characters";
    QTest::newRow("another's in another case") << "jUNGLE"
                                               << "There is a chain named \"Jungle\" already.";
}

// A name that will not do changes nothing, neither when the chain in use is
// edited nor when one is added.
void ChainSwitchTest::namesRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const ChainEntry typed {name, "other.example", "1", "", "", true};
    QSignalSpy changed(chains.get(), &ChainSwitch::changed);
    const QString edited = chains->editCurrent(typed);
    QVERIFY2(edited.contains(reason), qPrintable(edited));
    const QString added = chains->add(typed);
    QVERIFY2(added.contains(reason), qPrintable(added));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(settings.chains.size(), 2);
    QCOMPARE(settings.chain().name, QString("Local"));
    QCOMPARE(settings.base_url, QString("127.0.0.1"));
    QVERIFY(!QFile::exists("data/config.ini"));
}

// An added chain is in use at once, with no chain id of its own yet; the one
// left keeps its address. The chain in use may keep its own name in another
// case.
void ChainSwitchTest::addingMakesTheNewChainCurrent()
{
    QCOMPARE(chains->add({"Second", "127.0.0.1", "9999", "", idA, true}), QString());
    QCOMPARE(settings.currentChain, 2);
    QCOMPARE(settings.url_port, QString("9999"));
    QCOMPARE(settings.chain().chainId, QString());
    QVERIFY(settings.chain().pinned);
    QCOMPARE(chains->editCurrent({"SECOND", "127.0.0.1", "9998", "", "", false}), QString());
    QCOMPARE(settings.chain().name, QString("SECOND"));
    QCOMPARE(chains->switchTo(0), QString());
    QCOMPARE(settings.chains[2].url_port, QString("9998"));
    QCOMPARE(settings.url_port, QString("8888"));
}

void ChainSwitchTest::removing_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inUse");
    QTest::addColumn<QString>("port");
    QTest::newRow("the one in use, first") << 0 << 0 << "Jungle"
                                           << "443";
    QTest::newRow("the one in use, last") << 1 << 1 << "Local"
                                          << "8888";
    QTest::newRow("one before the one in use") << 1 << 0 << "Jungle"
                                               << "443";
    QTest::newRow("one after the one in use") << 0 << 1 << "Local"
                                              << "8888";
}

// Removing the chain in use hands over to a neighbour, whose address the
// pages then read; the last chain stays.
void ChainSwitchTest::removing()
{
    QFETCH(int, current);
    QFETCH(int, removed);
    QCOMPARE(chains->switchTo(current), QString());
    QCOMPARE(chains->remove(removed), QString());
    QCOMPARE(settings.chains.size(), 1);
    QCOMPARE(settings.currentChain, 0);
    QTEST(settings.chain().name, "inUse");
    QTEST(settings.url_port, "port");
    const QString last = chains->remove(0);
    QVERIFY2(last.contains("is the only chain"), qPrintable(last));
    QCOMPARE(settings.chains.size(), 1);
}

// The first chain id a node of a chain names is kept, for the chain at that
// address; later ones, and nodes at no chain's address, change nothing.
void ChainSwitchTest::firstChainIdIsKept()
{
    QSignalSpy changed(chains.get(), &ChainSwitch::changed);
    chains->recordChainId(NodeAddress::fromTyped("127.0.0.1", "8888"), chainId(idA));
    QCOMPARE(settings.chain().chainId, idA);
    chains->recordChainId(NodeAddress::fromTyped("127.0.0.1", "8888"), chainId(idB));
    QCOMPARE(settings.chain().chainId, idA);
    chains->recordChainId(NodeAddress::fromTyped("elsewhere.example", "1"), chainId(idB));
    // A job that started before a switch still names its own chain's id.
    chains->recordChainId(NodeAddress::fromTyped("https://jungle.example", "443"), chainId(idB));
    QCOMPARE(settings.chains[1].chainId, idB);
    QCOMPARE(changed.count(), 2);
    Settings saved;
    QCOMPARE(loadSettings("data", saved), QString());
    QCOMPARE(saved.chains[0].chainId, idA);
    QCOMPARE(saved.chains[1].chainId, idB);
}

// Only a pinned chain whose id was seen holds its nodes to it; of two chains
// at one address, the one in use speaks, pinned or not.
void ChainSwitchTest::pinsOfPinnedChainsOnly()
{
    const QString local = ChainIds::addressKey(settings.node());
    QVERIFY(chains->pins().isEmpty());
    QCOMPARE(chains->editCurrent({"Local", "127.0.0.1", "8888", "", "", true}), QString());
    QVERIFY(chains->pins().isEmpty());
    chains->recordChainId(settings.node(), chainId(idA));
    QCOMPARE(chains->pins().size(), 1);
    QCOMPARE(chains->pins().value(local).chainName, QString("Local"));
    QCOMPARE(QString::fromStdString(chains->pins().value(local).chainId.toHex()), idA);

    QCOMPARE(chains->add({"Fresh", "127.0.0.1", "8888", "", "", false}), QString());
    QVERIFY(chains->pins().isEmpty());
    QCOMPARE(chains->switchTo(0), QString());
    QCOMPARE(chains->pins().value(local).chainName, QString("Local"));
}

QTEST_GUILESS_MAIN(ChainSwitchTest)
#include "ChainSwitchTest.moc"
