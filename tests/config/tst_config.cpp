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

private:
    void writeConfig(const QByteArray& text);

    std::unique_ptr<ScratchWorkingDir> folder;
    Settings values;
};

void ConfigTest::init()
{
    folder = std::make_unique<ScratchWorkingDir>();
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

QTEST_GUILESS_MAIN(ConfigTest)
#include "tst_config.moc"
