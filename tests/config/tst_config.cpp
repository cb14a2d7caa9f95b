/*
 * Checks how settings are loaded from and saved to data/config.ini. For every case init() makes a
 * new working folder and fills values with stale content; the case then loads or saves through
 * openSettings() and looks at values, or at the file itself. Paths are taken from the current
 * working folder, so that folder decides which file is meant.
 */
#include "support/ScratchWorkingDir.h"
#include "ui/Settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

#include <memory>

// Each case runs in a fresh working folder, as a first start would.
class ConfigTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstStartCreatesDataFolderOnly();
    void defaults_data();
    void defaults();
    void saveWritesAllThreeKeys();
    void twoWorkingFoldersAreIndependent();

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

void ConfigTest::firstStartCreatesDataFolderOnly()
{
    loadSettings(openSettings("data").get(), values);
    QVERIFY(QDir("data").exists());
    QVERIFY(!QFile::exists("data/config.ini"));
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
    // An empty text stands for no file at all, not for an empty file.
    if (!ini.isEmpty())
        writeConfig(ini);
    loadSettings(openSettings("data").get(), values);
    QTEST(values.base_url, "url");
    QTEST(values.url_port, "port");
    QTEST(values.skip_signature, "skip");
}

void ConfigTest::saveWritesAllThreeKeys()
{
    values = {"https://node.example", "", false};
    openSettings("data"); // creates data/
    saveSettings(openSettings("data").get(), values);
    QSettings reread(QDir::currentPath() + "/data/config.ini", QSettings::IniFormat);
    QCOMPARE(reread.value("Network/url").toString(), QString("https://node.example"));
    // toString() gives an empty text for a missing key too, so contains() has to show that the
    // empty port was really written.
    QVERIFY(reread.contains("Network/port"));
    QCOMPARE(reread.value("Network/port").toString(), QString());
    QCOMPARE(reread.value("Common/skip-signature").toBool(), false);
}

void ConfigTest::twoWorkingFoldersAreIndependent()
{
    writeConfig("[Network]\nurl=first\n");
    // The second folder becomes the working folder, which puts the url written above out of reach.
    // Being a local, it is gone before cleanup() resets the first one, so the two end in reverse
    // order.
    const ScratchWorkingDir other;
    loadSettings(openSettings("data").get(), values);
    QCOMPARE(values.base_url, QString());
    QVERIFY(QDir(other.path("data")).exists());
}

QTEST_GUILESS_MAIN(ConfigTest)
#include "tst_config.moc"
