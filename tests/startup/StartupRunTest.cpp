#include "Wallet/EOSWalletManager.h"
#include "ui/ErrorBox.h"
#include "ui/Ferrowick.h"
#include "ui/MainWindow.h"
#include "ui/SettingsFrame.h"

#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Ferrowick started as main starts it, in a scratch folder: a wallet made, its
// password saved and the settings saved must land in the data folder the
// command line or the environment chose, and nowhere else.
class StartupRunTest : public QObject {
    Q_OBJECT

private slots:
    void filesLandInChosenFolder_data();
    void filesLandInChosenFolder();
};

namespace {

// Every file under root, relative to it, in name order.
QStringList filesUnder(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// What a user does on the first window: a wallet with its password saved,
// then CONNECT, which saves the settings; then the window closes.
void useWindowAndQuit(const QString& expectedFolder)
{
    MainWindow* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        window = window ? window : qobject_cast<MainWindow*>(widget);
    QVERIFY(window);
    auto* shown =
        window->page(MainWindow::settingsTab)->findChild<SettingsFrame*>()->findChild<QLabel*>("labelDataFolder");
    QCOMPARE(shown->text(), "Data folder: " + expectedFolder);
    // The store this start made, which the window was handed.
    EOSWalletManager* manager = EOSWalletManager::instance();
    QVERIFY(manager);
    const QString password = manager->create("w");
    QVERIFY(!password.isEmpty());
    manager->addPasswords("w", password);
    // CONNECT sends nothing to an address without host or port: a loopback
    // port that refuses saves the settings all the same.
    window->findChild<QLineEdit*>("lineEditUrl")->setText("127.0.0.1");
    window->findChild<QLineEdit*>("lineEditPort")->setText("1");
    QTest::mouseClick(window->findChild<QPushButton*>("pushButtonConnect"), Qt::LeftButton);
}

} // namespace

void StartupRunTest::filesLandInChosenFolder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<int>("exitCode");
    // Relative to the scratch folder; the working folder is run/ in it.
    QTest::addColumn<QString>("folder");
    QTest::newRow("working folder") << QStringList {} << QByteArray() << 0 << "run/data";
    QTest::newRow("--data, made with parents") << QStringList {"--data", "../a/b"} << QByteArray() << 0 << "a/b";
    QTest::newRow("FERROWICK_DATA") << QStringList {} << QByteArray("../env") << 0 << "env";
    QTest::newRow("--data over FERROWICK_DATA")
        << QStringList {"--data", "opt"} << QByteArray("../env") << 0 << "run/opt";
    QTest::newRow("--user-data") << QStringList {"--user-data"} << QByteArray("../env") << 0 << "xdg/ferrowick";
    QTest::newRow("--data under a file") << QStringList {"--data", "../blocker/d"} << QByteArray() << 1 << "";
    QTest::newRow("FERROWICK_DATA a file") << QStringList {} << QByteArray("../blocker") << 1 << "";
    QTest::newRow("unknown option") << QStringList {"--bogus"} << QByteArray() << 2 << "";
}

void StartupRunTest::filesLandInChosenFolder()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, environment);
    QFETCH(int, exitCode);
    QFETCH(QString, folder);
    QTemporaryDir scratch;
    QVERIFY(QDir(scratch.path()).mkdir("run"));
    QFile blocker(scratch.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(QDir::setCurrent(scratch.filePath("run")));
    qputenv("XDG_DATA_HOME", scratch.filePath("xdg").toLocal8Bit());
    if (environment.isEmpty())
        qunsetenv("FERROWICK_DATA");
    else
        qputenv("FERROWICK_DATA", environment);

    QObject visit;
    QTimer::singleShot(0, &visit, [&] {
        useWindowAndQuit(QDir::cleanPath(scratch.filePath(folder)));
        QApplication::quit();
    });
    QCOMPARE(runFerrowick(*qApp, QStringList {"ferrowick"} + arguments), exitCode);
    QVERIFY(!QTest::currentTestFailed());

    QStringList expected {"blocker"};
    if (exitCode == 0)
        expected << folder + "/.ferrowick.lock" << folder + "/config.ini" << folder + "/password"
                 << folder + "/w.wallet";
    expected.sort();
    QCOMPARE(filesUnder(scratch.path()), expected);
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    StartupRunTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "StartupRunTest.moc"
