/*
 * Runs Ferrowick's start-up inside the test process on prepared temporary data folders, then
 * checks the exit code, the box texts and what is left on disk. A start-up test sets up its folder
 * first and has a BoxAnswer alive before it calls runFerrowick, because that call blocks until a
 * box is closed or the event loop ends. The settings test skips start-up and calls loadSettings
 * and saveSettings directly. Tests that change the working directory put it back before their
 * final checks, since a failing check returns from the function at once.
 */
#include "HolderProcess.h"
#include "ui/Ferrowick.h"
#include "ui/Settings.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

// Start-up on a data folder that another process holds: one box names the
// holder, and Ferrowick ends without reading or writing anything there. A
// settings file that is not a regular file is named and left alone.

namespace {

// Every entry of the folder with its bytes, to show nothing was touched.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile file(info.filePath());
        // A folder cannot be opened as a file, so it is recorded with empty bytes and only its
        // name counts. A link is recorded with the bytes of its target.
        entries.insert(info.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return entries;
}

// Records the message boxes and closes them; ends the event loop should the
// main window be shown instead.
class BoxAnswer {
public:
    BoxAnswer()
    {
        // The timer fires inside whichever event loop is running, so this works while runFerrowick
        // has not yet returned. The lambda keeps this, which stays valid because the QTimer member
        // makes the class impossible to copy or move.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            } else if (!QApplication::topLevelWidgets().isEmpty()) {
                QApplication::closeAllWindows();
                QApplication::quit();
            }
        });
        // The timer repeats, so a second box is recorded and closed too, and shows up as a wrong
        // count instead of a hang.
        timer.start(50);
    }

    QStringList texts;

private:
    QTimer timer;
};

} // namespace

// Qt Test calls a slot ending in _data first, then runs the slot of the same name without the
// suffix once for each row.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void secondStartLeavesHeldFolderAlone();
    void folderThatCannotBeLockedIsNotUsed_data();
    void folderThatCannotBeLockedIsNotUsed();
    void dataFolderThatCannotBeMadeLeavesNoParents();
    void startRemovesOnlyItsOwnSaveLeftovers();
    void settingsFileThatIsNotAFileIsLeftAlone_data();
    void settingsFileThatIsNotAFileIsLeftAlone();
};

void StartupTest::secondStartLeavesHeldFolderAlone()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString previous = QDir::currentPath();
    // This start gets no --data argument and must arrive at the folder named data under the
    // current directory.
    QVERIFY(QDir::setCurrent(work.path()));
    const QString folder = work.filePath("data");
    HolderProcess holder(folder);
    // Nothing else here creates the folder, so config.ini can be written only once the holder is
    // up.
    QVERIFY(holder.started());
    QFile config(folder + "/config.ini");
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("[Network]\nurl=127.0.0.1\n");
    config.close();
    QFile passwords(folder + "/password");
    QVERIFY(passwords.open(QIODevice::WriteOnly));
    passwords.write("not JSON, and kept as it is");
    passwords.close();
    const QMap<QString, QByteArray> before = snapshot(folder);

    int code = 0;
    QStringList boxes;
    {
        // The inner scope stops the timer as soon as the start has returned; the texts are copied
        // out before the object goes.
        BoxAnswer answer;
        code = runFerrowick(*qApp, {"ferrowick"});
        boxes = answer.texts;
    }
    QDir::setCurrent(previous);

    QCOMPARE(code, 1);
    QCOMPARE(boxes.size(), 1);
    // The words around the number make it match whole: for pid 412, a box naming process 4120
    // fails.
    const QString holderText = QString("process %1 on host ").arg(holder.pid());
    QVERIFY2(boxes.first().contains(folder) && boxes.first().contains(holderText), qPrintable(boxes.first()));
    QCOMPARE(snapshot(folder), before);
}

void StartupTest::folderThatCannotBeLockedIsNotUsed_data()
{
    // An empty target puts a folder at the lock's path; other values become the target of a
    // symbolic link there.
    QTest::addColumn<QString>("linkTarget");
    QTest::addColumn<QString>("reason");

    QTest::newRow("folder") << QString() << "is a folder";
    QTest::newRow("dangling link") << "nowhere"
                                   << "symbolic link";
    // A relative target is resolved from the link's own folder, so this one points at the settings
    // file. Opening the lock through it would put the settings at risk.
    QTest::newRow("link to a file") << "config.ini"
                                    << "symbolic link";
}

// Without the lock a second process could work on the same wallets: the
// start ends with a box that says why, and nothing in the folder changes.
void StartupTest::folderThatCannotBeLockedIsNotUsed()
{
    QFETCH(QString, linkTarget);
    QFETCH(QString, reason);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString folder = work.filePath("data");
    QVERIFY(QDir().mkpath(folder));
    QFile config(folder + "/config.ini");
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("[Network]\nurl=127.0.0.1\n");
    config.close();
    const QString lockPath = folder + "/.ferrowick.lock";
    if (linkTarget.isEmpty())
        QVERIFY(QDir().mkdir(lockPath));
    else
        QVERIFY(QFile::link(linkTarget, lockPath));
    const QMap<QString, QByteArray> before = snapshot(folder);

    int code = 0;
    QStringList boxes;
    {
        BoxAnswer answer;
        code = runFerrowick(*qApp, {"ferrowick", "--data", folder});
        boxes = answer.texts;
    }

    QCOMPARE(code, 1);
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().contains(lockPath) && boxes.first().contains(reason) &&
            boxes.first().contains("does not run without the lock"),
        qPrintable(boxes.first()));
    QCOMPARE(snapshot(folder), before);
}

// The parents are made before the last name is found too long.
void StartupTest::dataFolderThatCannotBeMadeLeavesNoParents()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    // Common Linux file systems allow 255 bytes in a name, so new and deeper can be made but the
    // 300-character name cannot.
    const QString folder = work.filePath("new/deeper/" + QString(300, 'x'));

    int code = 0;
    {
        BoxAnswer answer;
        code = runFerrowick(*qApp, {"ferrowick", "--data", folder});
    }

    QCOMPARE(code, 1);
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// A save killed midway leaves its temporary file. The next start removes
// those older than its lock and nothing else: not a newer one, a link or a
// folder of that name, nor a file of another pattern.
void StartupTest::startRemovesOnlyItsOwnSaveLeftovers()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString folder = work.filePath("data");
    QVERIFY(QDir().mkpath(folder));
    const QDateTime hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
    const QDateTime inAnHour = QDateTime::currentDateTimeUtc().addSecs(3600);
    // QVERIFY returns only from this lambda when it fails: the test is marked as failed, but the
    // lines after the call still run.
    const auto place = [&](const QString& name, const QDateTime& changed) {
        QFile file(folder + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("half a save");
        // Bytes still buffered here would be written on closing and set the modification time back
        // to now, undoing the next line.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(changed, QFileDevice::FileModificationTime));
    };
    place(".default.wallet.Ab12Cd", hourAgo);
    place(".My Keys.WALLET.zzzzzz", hourAgo);
    place(".password.q1W2e3", hourAgo);
    place(".config.ini.0O0o0O", hourAgo);
    place(".abi_hashes.json.p9O8i7", hourAgo);
    // From here on each entry misses one condition: too new, an unknown base name, five characters
    // at the end instead of six, no leading dot.
    place(".later.wallet.Ab12Cd", inAnHour);
    place(".notes.txt.Ab12Cd", hourAgo);
    place(".default.wallet.Ab12C", hourAgo);
    place("default.wallet.Ab12Cd", hourAgo);
    place("elsewhere", hourAgo);
    // The target is an hour old, so judging age through the link would make it look like a
    // leftover.
    QVERIFY(QFile::link("elsewhere", folder + "/.link.wallet.Ab12Cd"));
    QVERIFY(QDir().mkdir(folder + "/.folder.wallet.Ab12Cd"));

    int code = 0;
    {
        BoxAnswer answer;
        code = runFerrowick(*qApp, {"ferrowick", "--data", folder});
    }

    // BoxAnswer closes the main window, so a normal start ends with 0.
    QCOMPARE(code, 0);
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.removeOne(".ferrowick.lock");
    // entryList sorts by name, so the expected names must stay in that order.
    QCOMPARE(left,
        QStringList({".default.wallet.Ab12C", ".folder.wallet.Ab12Cd", ".later.wallet.Ab12Cd", ".link.wallet.Ab12Cd",
            ".notes.txt.Ab12Cd", "default.wallet.Ab12Cd", "elsewhere"}));
}

void StartupTest::settingsFileThatIsNotAFileIsLeftAlone_data()
{
    // Empty means a FIFO and "large" an oversized file; anything else is the target of a link.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");

    QTest::newRow("FIFO") << QString() << "not a regular file";
    // Reading this device never reaches an end, so a loader that followed the link and read to the
    // end would not return.
    QTest::newRow("link to /dev/zero") << "/dev/zero"
                                       << "symbolic link";
    QTest::newRow("link to a file elsewhere") << "../elsewhere.ini"
                                              << "symbolic link";
    QTest::newRow("over a mebibyte") << "large"
                                     << "larger than";
}

void StartupTest::settingsFileThatIsNotAFileIsLeftAlone()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    QVERIFY(QDir().mkpath("data"));
    QFile elsewhere("elsewhere.ini");
    QVERIFY(elsewhere.open(QIODevice::WriteOnly));
    elsewhere.write("[Network]\nurl=127.0.0.1\n");
    elsewhere.close();
    if (target.isEmpty()) {
        QCOMPARE(::mkfifo("data/config.ini", 0600), 0);
    } else if (target == "large") {
        QFile large("data/config.ini");
        QVERIFY(large.open(QIODevice::WriteOnly));
        // The valid text is 24 bytes and the blank lines fill the whole limit, so the file is 24
        // bytes too large and only its size can be the reason for refusal.
        QVERIFY(large.write("[Network]\nurl=127.0.0.1\n" + QByteArray(maxSettingsFileSize, '\n')) > 0);
    } else {
        QVERIFY(QFile::link(target, "data/config.ini"));
    }
    const QMap<QString, QByteArray> before = snapshot(work.path());

    Settings settings;
    const QString unread = loadSettings(QDir::currentPath() + "/data", settings);
    // With a changed value, a save that went through would leave different bytes behind.
    settings.base_url = "node.example";
    const QString unsaved = saveSettings(QDir::currentPath() + "/data", settings);
    QDir::setCurrent(previous);

    for (const QString& text : {unread, unsaved})
        QVERIFY2(text.contains(work.filePath("data/config.ini")) && text.contains(reason), qPrintable(text));
    // The snapshot does not descend into data, so it guards elsewhere.ini, while the next check
    // finds any temporary file a refused save left in data.
    QCOMPARE(snapshot(work.path()), before);
    QCOMPARE(
        QDir(work.filePath("data")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList {"config.ini"});
    // Replacing the link with a regular file would keep the name but fail here.
    QCOMPARE(QFileInfo(work.filePath("data/config.ini")).isSymLink(), !target.isEmpty() && target != "large");
}

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
