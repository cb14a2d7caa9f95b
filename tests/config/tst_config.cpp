#include "support/ScratchWorkingDir.h"
#include "ui/Settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QSize>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include <unistd.h>

// Each case runs in a fresh working folder, as a first start would.
class ConfigTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstStartCreatesNoFile();
    void defaults_data();
    void defaults();
    void saveWritesAllThreeKeys();
    void twoWorkingFoldersAreIndependent();
    void filesQSettingsWroteRoundTrip_data();
    void filesQSettingsWroteRoundTrip();
    void saveNeverWritesThroughSwappedLink();
    void lockFileOfQSettingsIsNotWaitedFor();
    void fileWithoutListGetsOneChain_data();
    void fileWithoutListGetsOneChain();
    void chainListRoundTripsBesideNetworkKeys();
    void networkKeysOfAnOlderBuildWin();
    void damagedListEntries();

private:
    void writeConfig(const QByteArray& text);

    std::unique_ptr<ScratchWorkingDir> folder;
    Settings values;
};

void ConfigTest::init()
{
    folder = std::make_unique<ScratchWorkingDir>();
    // No row of defaults() expects these texts, so a load that leaves a text field alone shows up
    // as a failure.
    values = {"stale", "stale", false};
}

void ConfigTest::cleanup()
{
    folder.reset();
}

void ConfigTest::writeConfig(const QByteArray& text)
{
    QDir().mkdir("data");
    QFile file("data/config.ini");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

void ConfigTest::firstStartCreatesNoFile()
{
    QVERIFY(QDir().mkdir("data"));
    QCOMPARE(loadSettings("data", values), QString());
    QCOMPARE(QDir("data").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void ConfigTest::defaults_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("skip");
    QTest::newRow("no file") << QByteArray() << ""
                             << "" << true;
    QTest::newRow("only url") << QByteArray("[Network]\nurl=node.example\n") << "node.example"
                              << "" << true;
    QTest::newRow("all keys") << QByteArray("[Network]\nurl=h\nport=8888\n[Common]\nskip-signature=false\n") << "h"
                              << "8888" << false;
    // A text in a QVariant converts to false only when it is empty, 0 or false, so maybe counts as
    // true.
    QTest::newRow("non-boolean flag reads true") << QByteArray("[Common]\nskip-signature=maybe\n") << ""
                                                 << "" << true;
    QTest::newRow("zero flag reads false") << QByteArray("[Common]\nskip-signature=0\n") << ""
                                           << "" << false;
}

void ConfigTest::defaults()
{
    QFETCH(QByteArray, ini);
    if (!ini.isEmpty())
        writeConfig(ini);
    loadSettings("data", values);
    QTEST(values.base_url, "url");
    QTEST(values.url_port, "port");
    QTEST(values.skip_signature, "skip");
}

void ConfigTest::saveWritesAllThreeKeys()
{
    values = {"https://node.example", "", false};
    QCOMPARE(saveSettings("data", values), QString());
    QSettings reread(QDir::currentPath() + "/data/config.ini", QSettings::IniFormat);
    QCOMPARE(reread.value("Network/url").toString(), QString("https://node.example"));
    QVERIFY(reread.contains("Network/port"));
    QCOMPARE(reread.value("Network/port").toString(), QString());
    QCOMPARE(reread.value("Common/skip-signature").toBool(), false);
}

void ConfigTest::twoWorkingFoldersAreIndependent()
{
    writeConfig("[Network]\nurl=first\n");
    const ScratchWorkingDir other;
    loadSettings("data", values);
    QCOMPARE(values.base_url, QString());
}

void ConfigTest::filesQSettingsWroteRoundTrip_data()
{
    QTest::addColumn<QVariantMap>("existing");
    QTest::addColumn<QStringList>("saved");
    const QStringList plain {"node.example", "8888", "https://history.example/"};
    QTest::newRow("no file") << QVariantMap() << plain;
    QTest::newRow("other groups and keys")
        << QVariantMap {{"Network/url", "old"}, {"Network/extra", 7}, {"Window/size", QSize(3, 4)}, {"top", "level"}}
        << plain;
    QTest::newRow("texts that need quotes or escapes")
        << QVariantMap {{"Common/skip-signature", true}} << QStringList {"a;b,c=\"d\"", " 88 ", "@String(x)"};
    QTest::newRow("not ASCII") << QVariantMap {{"Network/url", "nœud"}}
                               << QStringList {"nœud.example", "", "ヒストリー"};
    QTest::newRow("empty texts") << QVariantMap {{"Network/port", "1"}} << QStringList {"", "", ""};
}

// What is saved is byte for byte what QSettings writes when given the same
// keys on the same file, and it reads back as QSettings reads it.
void ConfigTest::filesQSettingsWroteRoundTrip()
{
    QFETCH(QVariantMap, existing);
    QFETCH(QStringList, saved);
    QVERIFY(QDir().mkdir("data"));
    QVERIFY(QDir().mkdir("direct"));
    for (const QString& folder : {QString("data"), QString("direct")}) {
        QSettings store(folder + "/config.ini", QSettings::IniFormat);
        for (auto it = existing.constBegin(); it != existing.constEnd(); ++it)
            store.setValue(it.key(), it.value());
    }
    values = {saved[0], saved[1], false};
    values.history_api = saved[2];

    QCOMPARE(saveSettings("data", values), QString());
    {
        QSettings direct("direct/config.ini", QSettings::IniFormat);
        direct.setValue("Network/url", values.base_url);
        direct.setValue("Network/port", values.url_port);
        direct.setValue("Common/skip-signature", values.skip_signature);
        direct.setValue("Network/history_api", values.history_api);
    }
    QFile ours("data/config.ini");
    QFile theirs("direct/config.ini");
    QVERIFY(ours.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly));
    QCOMPARE(ours.readAll(), theirs.readAll());

    Settings reread;
    QCOMPARE(loadSettings("data", reread), QString());
    QCOMPARE(reread.base_url, values.base_url);
    QCOMPARE(reread.url_port, values.url_port);
    QCOMPARE(reread.skip_signature, false);
    QCOMPARE(reread.history_api, values.history_api);
    QSettings kept("data/config.ini", QSettings::IniFormat);
    for (auto it = existing.constBegin(); it != existing.constEnd(); ++it)
        if (!it.key().startsWith("Network/url") && !it.key().startsWith("Network/port") &&
            !it.key().startsWith("Common/"))
            QCOMPARE(kept.value(it.key()), it.value());
}

// config.ini is swapped between a file and a link to a file outside the
// folder while it is saved again and again: the outside file never changes.
void ConfigTest::saveNeverWritesThroughSwappedLink()
{
    QVERIFY(QDir().mkdir("data"));
    const QByteArray outsideText = "[Network]\nurl=outside\n";
    QFile outside("outside.ini");
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.write(outsideText);
    outside.close();
    writeConfig("[Network]\nurl=inside\n");
    const QByteArray config = QFile::encodeName(folder->path("data/config.ini"));
    const QByteArray parked = QFile::encodeName(folder->path("data/parked"));

    std::atomic<bool> done {false};
    std::thread swapper([&] {
        // Each turn puts the link in the file's place and then the file back.
        while (!done) {
            std::rename(config.constData(), parked.constData());
            ::symlink(QFile::encodeName(folder->path("outside.ini")).constData(), config.constData());
            std::rename(parked.constData(), config.constData());
            // Long enough with the file in place for some saves to get by the
            // check, however busy the machine.
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    });
    values = {"node.example", "8888", true};
    int saved = 0;
    QElapsedTimer running;
    running.start();
    for (int tries = 0; (tries < 300 || saved < 20) && running.elapsed() < 20000; ++tries)
        saved += saveSettings("data", values).isEmpty();
    done = true;
    swapper.join();

    QVERIFY(outside.open(QIODevice::ReadOnly));
    QCOMPARE(outside.readAll(), outsideText);
    // Some saves found the file in place; the others were refused.
    QVERIFY(saved >= 20);
}

// QSettings guards its saves with the lock file config.ini.lock and waits
// for it without end; a folder of that name would hold every save.
void ConfigTest::lockFileOfQSettingsIsNotWaitedFor()
{
    QVERIFY(QDir().mkpath("data/config.ini.lock"));
    values = {"node.example", "8888", true};
    QCOMPARE(saveSettings("data", values), QString());
    Settings reread;
    QCOMPARE(loadSettings("data", reread), QString());
    QCOMPARE(reread.base_url, QString("node.example"));
}

void ConfigTest::fileWithoutListGetsOneChain_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("name");
    QTest::newRow("no file") << QByteArray() << "Local";
    QTest::newRow("the local node") << QByteArray("[Network]\nurl=127.0.0.1\nport=8888\n") << "Local";
    QTest::newRow("another port of this machine") << QByteArray("[Network]\nurl=127.0.0.1\nport=9999\n") << "127.0.0.1";
    QTest::newRow("a host with a scheme")
        << QByteArray("[Network]\nurl=https://jungle.example\nport=443\nhistory_api=https://h.example\n")
        << "jungle.example";
}

// An older config.ini, with [Network] alone, opens as one chain at its
// address, that chain's id not yet seen and unpinned.
void ConfigTest::fileWithoutListGetsOneChain()
{
    QFETCH(QByteArray, ini);
    if (!ini.isEmpty())
        writeConfig(ini);
    QCOMPARE(loadSettings("data", values), QString());
    QCOMPARE(values.chains.size(), 1);
    QCOMPARE(values.currentChain, 0);
    const ChainEntry chain = values.chain();
    QTEST(chain.name, "name");
    QCOMPARE(chain.base_url, values.base_url);
    QCOMPARE(chain.url_port, values.url_port);
    QCOMPARE(chain.history_api, values.history_api);
    QCOMPARE(chain.chainId, QString());
    QCOMPARE(chain.pinned, false);
}

// A list saved with its second chain in use keeps that chain's address in
// [Network], where an older build reads it, and reads back whole.
void ConfigTest::chainListRoundTripsBesideNetworkKeys()
{
    const QString idA(64, 'a');
    values.chains = {{"Local", "127.0.0.1", "8888", "", idA, true},
        {"Jungle", "https://jungle.example", "443", "https://h.example", "", false}};
    // The address of the chain in use is the one the pages read.
    values.base_url = "127.0.0.1";
    values.url_port = "8888";
    values.useChain(1);
    QCOMPARE(saveSettings("data", values), QString());
    {
        QSettings reread(QDir::currentPath() + "/data/config.ini", QSettings::IniFormat);
        QCOMPARE(reread.value("Network/url").toString(), QString("https://jungle.example"));
        QCOMPARE(reread.value("Network/port").toString(), QString("443"));
        QCOMPARE(reread.value("Network/history_api").toString(), QString("https://h.example"));
        QCOMPARE(reread.value("Chains/current").toString(), QString("Jungle"));
    }
    Settings loaded;
    QCOMPARE(loadSettings("data", loaded), QString());
    QCOMPARE(loaded.chains.size(), 2);
    QCOMPARE(loaded.currentChain, 1);
    QCOMPARE(loaded.node().url(QString()), QString("https://jungle.example:443"));
    const ChainEntry local = loaded.chains[0];
    QCOMPARE(local.name, QString("Local"));
    QCOMPARE(local.base_url, QString("127.0.0.1"));
    QCOMPARE(local.url_port, QString("8888"));
    QCOMPARE(local.chainId, idA);
    QCOMPARE(local.pinned, true);
    loaded.useChain(0);
    QCOMPARE(loaded.node().url(QString()), QString("http://127.0.0.1:8888"));
    QCOMPARE(loaded.history_api, QString());

    // Fewer chains saved later leave none of the old entries behind.
    loaded.chains.remove(1);
    QCOMPARE(saveSettings("data", loaded), QString());
    Settings again;
    QCOMPARE(loadSettings("data", again), QString());
    QCOMPARE(again.chains.size(), 1);
    QCOMPARE(again.chain().name, QString("Local"));
}

// An older build that changed the node wrote [Network] alone: the chain in
// use is at that address, its pin and chain id kept.
void ConfigTest::networkKeysOfAnOlderBuildWin()
{
    values.chains = {{"Local", "127.0.0.1", "8888", "", QString(64, 'a'), true}};
    QCOMPARE(saveSettings("data", values), QString());
    {
        QSettings older(QDir::currentPath() + "/data/config.ini", QSettings::IniFormat);
        older.setValue("Network/url", "other.example");
        older.setValue("Network/port", "9000");
    }
    Settings loaded;
    QCOMPARE(loadSettings("data", loaded), QString());
    QCOMPARE(loaded.chains.size(), 1);
    QCOMPARE(loaded.chain().name, QString("Local"));
    QCOMPARE(loaded.node().url(QString()), QString("http://other.example:9000"));
    QCOMPARE(loaded.chain().chainId, QString(64, 'a'));
    QVERIFY(loaded.chain().pinned);
}

// A list edited by hand or damaged: entries without a name of their own are
// left out, a chain id that is not 64 hexadecimal digits is taken as not
// seen, and a current name that names none gives the first chain.
void ConfigTest::damagedListEntries()
{
    writeConfig("[Network]\nurl=127.0.0.1\nport=8888\n"
                "[Chains]\ncurrent=Gone\nsize=4\n"
                "1\\name=Local\n1\\url=127.0.0.1\n1\\port=8888\n1\\chain_id=" +
        QByteArray(64, 'A') +
        "\n"
        "2\\name=\n2\\url=nameless.example\n"
        "3\\name=LOCAL\n3\\url=twin.example\n"
        "4\\name=Test\n4\\url=test.example\n4\\port=1\n4\\chain_id=xyz\n4\\pinned=true\n");
    QCOMPARE(loadSettings("data", values), QString());
    QCOMPARE(values.chains.size(), 2);
    QCOMPARE(values.currentChain, 0);
    QCOMPARE(values.chains[0].chainId, QString(64, 'a'));
    QCOMPARE(values.chains[1].name, QString("Test"));
    QCOMPARE(values.chains[1].chainId, QString());
    QVERIFY(values.chains[1].pinned);
}

QTEST_GUILESS_MAIN(ConfigTest)
#include "tst_config.moc"
