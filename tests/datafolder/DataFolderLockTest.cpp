/*
 * Drives DataFolderLock to the outcomes Taken, Held and Unavailable on real paths. init() gives
 * each test its own temporary directory, and the test then locks a path below it. Where another
 * process has to own the lock, a HolderProcess runs the helper program, and the test goes on only
 * once started() confirms that the lock is held.
 */
#include "Wallet/DataFolderLock.h"
#include "HolderProcess.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// One process per data folder: a running holder keeps others out and is
// named; the lock of a process that died is taken over.
class DataFolderLockTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Replacing the pointer deletes the previous test's directory, so the tests can all reuse
        // the name "data" without meeting each other's lock files.
        work = std::make_unique<QTemporaryDir>();
        QVERIFY(work->isValid());
    }

    void makesMissingFolder()
    {
        // Neither "a" nor "a/data" exists yet, so acquire() has to create both levels.
        const QString folder = work->filePath("a/data");
        DataFolderLock lock(folder);
        QCOMPARE(lock.acquire().status, DataFolderLock::Status::Taken);
        QVERIFY(QFileInfo(folder).isDir());
    }

    void heldFolderNamesItsHolder()
    {
        const QString folder = work->filePath("data");
        HolderProcess holder(folder);
        QVERIFY(holder.started());

        DataFolderLock lock(folder);
        const DataFolderLock::Result result = lock.acquire();
        QCOMPARE(result.status, DataFolderLock::Status::Held);
        // Only the start of the reason is compared, because the host name that follows differs
        // between machines.
        const QString expected = QString("process %1 on host ").arg(holder.pid());
        QVERIFY2(result.reason.startsWith(expected), qPrintable(result.reason));
    }

    // Within one process as well: a second lock on the folder is refused.
    void heldWhileTheLockLives()
    {
        const QString folder = work->filePath("data");
        {
            DataFolderLock first(folder);
            QCOMPARE(first.acquire().status, DataFolderLock::Status::Taken);
            // Both locks end with this block, which is what lets the third one succeed below.
            DataFolderLock second(folder);
            QCOMPARE(second.acquire().status, DataFolderLock::Status::Held);
        }
        DataFolderLock after(folder);
        QCOMPARE(after.acquire().status, DataFolderLock::Status::Taken);
    }

    void lockOfDeadProcessIsTakenOver()
    {
        const QString folder = work->filePath("data");
        HolderProcess holder(folder);
        QVERIFY(holder.started());
        holder.kill();
        // The lock file has to outlive the killed process; otherwise the next acquire() would find
        // a free folder and prove nothing about taking over.
        QVERIFY(QFileInfo::exists(folder + "/.ferrowick.lock"));

        DataFolderLock lock(folder);
        QCOMPARE(lock.acquire().status, DataFolderLock::Status::Taken);
    }

    void fileInPlaceOfFolderIsUnavailable()
    {
        // A regular file occupies the path, so no folder can be created there.
        QFile blocker(work->filePath("data"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DataFolderLock lock(blocker.fileName());
        const DataFolderLock::Result result = lock.acquire();
        QCOMPARE(result.status, DataFolderLock::Status::Unavailable);
        QVERIFY(!result.reason.isEmpty());
    }

private:
    std::unique_ptr<QTemporaryDir> work;
};

QTEST_GUILESS_MAIN(DataFolderLockTest)
#include "DataFolderLockTest.moc"
