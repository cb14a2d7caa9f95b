/*
 * Checks the startup decisions in three steps: reading the options, choosing a data folder from
 * them, and making that folder ready. The first two work on strings passed in, with a pretend
 * working folder and user location, so their results do not depend on the machine. The folder
 * choice is fed by the real option reader, so a parsing mistake shows up there as well. Only the
 * last step uses the disk, inside a temporary folder made anew for each row.
 */
#include "ui/CommandLine.h"
#include "ui/DataFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Ferrowick's own options and the data folder they, the environment and the
// working folder choose.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void readsOptions_data();
    void readsOptions();
    void choosesFolder_data();
    void choosesFolder();
    void preparesFolder_data();
    void preparesFolder();
};

// Lets the enum be stored in a test data column and fetched again.
Q_DECLARE_METATYPE(CommandLine::Request)

void StartupTest::readsOptions_data()
{
    using R = CommandLine::Request;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<R>("request");
    QTest::addColumn<QString>("dataOption");
    QTest::addColumn<bool>("userData");
    // Holds a fragment the message must contain, not the whole message, so the wording can change
    // freely.
    QTest::addColumn<QString>("error");
    QTest::newRow("nothing") << QStringList {} << R::Run << "" << false << "";
    QTest::newRow("--data DIR") << QStringList {"--data", "w d"} << R::Run << "w d" << false << "";
    QTest::newRow("--data=DIR") << QStringList {"--data=w"} << R::Run << "w" << false << "";
    QTest::newRow("--user-data") << QStringList {"--user-data"} << R::Run << "" << true << "";
    QTest::newRow("--help") << QStringList {"--help"} << R::Help << "" << false << "";
    QTest::newRow("-h") << QStringList {"-h"} << R::Help << "" << false << "";
    // Qt's own options are still in the list before QApplication takes them.
    QTest::newRow("help beside Qt's options")
        << QStringList {"-style", "fusion", "--help"} << R::Help << "" << false << "";
    QTest::newRow("--version") << QStringList {"--version"} << R::Version << "" << false << "";
    // A request for version or help wins over a bad option, and no error is reported then.
    QTest::newRow("-v with a fault") << QStringList {"--bogus", "-v"} << R::Version << "" << false << "";
    QTest::newRow("unknown option") << QStringList {"--bogus"} << R::Error << "" << false << "bogus";
    QTest::newRow("--data without folder") << QStringList {"--data"} << R::Error << "" << false << "--data";
    // An empty value counts as a missing one, so it cannot silently stand for the working folder.
    QTest::newRow("--data empty") << QStringList {"--data", ""} << R::Error << "" << false << "--data";
    // On an error the other fields stay at their defaults: dataOption is expected empty although
    // "w" was given.
    QTest::newRow("both choices") << QStringList {"--data", "w", "--user-data"} << R::Error << "" << false
                                  << "--user-data";
    QTest::newRow("stray argument") << QStringList {"wallet.ini"} << R::Error << "" << false << "wallet.ini";
}

void StartupTest::readsOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    // The program name goes first, as in argv, and must not be taken for a stray argument.
    const CommandLine line = readCommandLine(QStringList {"ferrowick"} + arguments);
    QTEST(line.request, "request");
    QTEST(line.dataOption, "dataOption");
    QTEST(line.userData, "userData");
    // Every string contains the empty one, so the first half proves nothing for rows without an
    // error; the second half makes sure their message is empty.
    QVERIFY2(line.error.contains(error) && line.error.isEmpty() == error.isEmpty(), qPrintable(line.error));
}

void StartupTest::choosesFolder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("userLocation");
    QTest::addColumn<QString>("expected");
    const QString user = "/home/u/.local/share/ferrowick";
    QTest::newRow("working folder") << QStringList {} << "" << user << "/w/data";
    // Relative folders start from the working folder "/w" and are cleaned: "x/y" gives "/w/x/y"
    // and "../up" gives "/up". An absolute "/abs/" only loses its last slash.
    QTest::newRow("relative --data") << QStringList {"--data", "x/y"} << "" << user << "/w/x/y";
    QTest::newRow("absolute --data") << QStringList {"--data", "/abs/"} << "" << user << "/abs";
    QTest::newRow("--data climbing out") << QStringList {"--data", "../up"} << "" << user << "/up";
    QTest::newRow("environment") << QStringList {} << "env" << user << "/w/env";
    // The command line beats the environment, which beats the default of data/ in the working
    // folder.
    QTest::newRow("--data over environment") << QStringList {"--data", "/opt"} << "/env" << user << "/opt";
    QTest::newRow("--user-data") << QStringList {"--user-data"} << "" << user << user;
    QTest::newRow("--user-data over environment") << QStringList {"--user-data"} << "/env" << user << user;
    // Without a user location the answer is empty. It does not fall back to the environment, so
    // the caller can tell that the request cannot be met.
    QTest::newRow("no user location") << QStringList {"--user-data"} << "/env"
                                      << ""
                                      << "";
}

void StartupTest::choosesFolder()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(QString, userLocation);
    const CommandLine line = readCommandLine(QStringList {"ferrowick"} + arguments);
    // A row whose options failed to parse would otherwise go on to test the folder of a default
    // request.
    QCOMPARE(line.request, CommandLine::Request::Run);
    QTEST(chooseDataFolder(line, environment, "/w", userLocation), "expected");
}

void StartupTest::preparesFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("why");
    QTest::newRow("missing, with parents") << "a/b/c"
                                           << "";
    // Names the scratch folder itself, which already exists; that counts as success.
    QTest::newRow("already there") << "."
                                   << "";
    QTest::newRow("a file in its place") << "file"
                                         << "it is not a folder";
    // A plain file cannot have children, so making the folder fails whatever the user's
    // permissions.
    QTest::newRow("under a file") << "file/sub"
                                  << "it could not be made";
}

void StartupTest::preparesFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, why);
    QTemporaryDir scratch;
    QFile file(scratch.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString path = scratch.filePath(folder);
    QString reason;
    // An empty reason in the table stands for success, so one column gives the expected result,
    // message and state on disk.
    QCOMPARE(prepareDataFolder(path, &reason), why.isEmpty());
    QCOMPARE(reason, why);
    QCOMPARE(QFileInfo(path).isDir(), why.isEmpty());
}

// No widgets are used, so the test runs on a core application without a display.
QTEST_GUILESS_MAIN(StartupTest)
#include "StartupTest.moc"
