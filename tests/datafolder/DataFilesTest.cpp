/*
 * Runs the wallet manager and the file helpers under it against a real data folder in a scratch
 * working directory. Most tests take a kind of entry from their table, let place() put it on disk,
 * note it with describe(), let the manager meet it, and then compare a second describe() with the
 * first. Where a test starts several managers, they share state only through the files, so a later
 * one shows what an earlier one really saved. The flush test relies on a replacement fsync that
 * logs into two globals while a flag is set.
 */
#include "Crypto/EosKey.h"
#include "Wallet/EOSWallet.h"
#include "Wallet/EOSWalletManager.h"
#include "Wallet/MoveAside.h"
#include "Wallet/RegularFile.h"
#include "Wallet/SecretStrings.h"
#include "WalletTestSupport.h"
#include "support/FileBytes.h"
#include "support/KeyText.h"
#include "support/ScratchWorkingDir.h"

#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// The files of the data folder are read and written only as regular files:
// links, FIFOs, devices and huge files are refused with their name, a
// passwords file that cannot be read is kept aside instead of overwritten,
// and every save is flushed, the folder included.

namespace {

// Every fsync of the process while recording, with what it flushed.
struct Flush {
    // True when the descriptor was a directory, which tells a flush of the folder from one of a
    // file.
    bool folder;
    // A rename keeps the inode, so a file flushed under a temporary name can still be matched to
    // its final path afterwards.
    ino_t inode;
};
// Switched on only around the saves under test. Neither the flag nor the list has a lock, so those
// saves have to run on the test's own thread.
bool recording = false;
QVector<Flush> flushes;

} // namespace

// With C linkage and the library's own name, this definition is the one that calls to fsync from
// code linked into the test program reach.
extern "C" int fsync(int fd)
{
    struct stat info { };
    // fstat needs only the descriptor, so the log works whatever the file is called at that
    // moment. The entry is added before the flush itself, so the list gives the order of the
    // calls, not their success.
    if (recording && ::fstat(fd, &info) == 0)
        flushes.append({S_ISDIR(info.st_mode), info.st_ino});
    // Calling fsync by name here would recurse without end. The raw system call still flushes and
    // sets errno on failure, so callers see the usual result.
    return int(::syscall(SYS_fsync, fd));
}

namespace {

// The first five differ from a usable file in kind or size, the next two and the last two in their
// bytes, and Removed stands for no entry at all.
enum class Entry {
    LinkToFile,
    Fifo,
    LinkToFifo,
    LinkToZero,
    Oversized,
    NotJson,
    ObjectAtTop,
    Removed,
    CutShort,
    TooShort
};

// lstat reports a link itself instead of its target. Its result is not checked: the structure
// starts zeroed, so a missing path comes out with mode 0 and inode 0.
struct stat lstatOf(const QString& path)
{
    struct stat info { };
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

ino_t inodeOf(const QString& path)
{
    return lstatOf(path).st_ino;
}

// Puts an entry of the given kind at path; a linked file lies outside the
// data folder and holds target.
void place(Entry entry, const QString& path, const QByteArray& target = "outside")
{
    const QByteArray name = QFile::encodeName(path);
    // For data/odd.wallet this is the file elsewhere next to the data folder. The path is
    // absolute, so a link to it resolves from any folder.
    const QString elsewhere = QFileInfo(path).absolutePath() + "/../elsewhere";
    switch (entry) {
    case Entry::LinkToFile:
        writeAll(elsewhere, target);
        // Mode 0604 is part of what describe() prints, so a save that tightened permissions
        // through the link would be noticed.
        QVERIFY(QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        QVERIFY(QFile::link(elsewhere, path));
        break;
    case Entry::Fifo:
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        break;
    case Entry::LinkToFifo:
        QCOMPARE(::mkfifo(QFile::encodeName(elsewhere).constData(), 0600), 0);
        QVERIFY(QFile::link(elsewhere, path));
        break;
    case Entry::LinkToZero:
        QVERIFY(QFile::link("/dev/zero", path));
        break;
    case Entry::Oversized: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize() sets the length without the test writing the bytes; one byte over the cap is
        // the smallest size to be refused.
        QVERIFY(file.resize(maxDataFileSize + 1));
        break;
    }
    case Entry::NotJson:
        // The array is never closed, so this does not parse, while the next case is valid JSON
        // with the wrong type at the top.
        writeAll(path, "[{\"w\": \"PWsaved\"},");
        break;
    case Entry::ObjectAtTop:
        writeAll(path, R"({"w": "PWsaved"})");
        break;
    // Nothing to place: the caller has already deleted the file.
    case Entry::Removed:
        break;
    case Entry::CutShort:
        // Needs the bytes of a real wallet as target, since the default text is itself shorter
        // than the 20 bytes cut off.
        writeAll(path, target.left(target.size() - 20));
        break;
    case Entry::TooShort:
        // Four bytes, the length that the expected message for this case names.
        writeAll(path, "keep");
        break;
    }
}

// What an entry is, to show it was left as it was: its kind, its link
// target, its permission bits and its bytes when it is a small regular file.
QString describe(const QString& path)
{
    const struct stat info = lstatOf(path);
    // The octal mode holds the kind as well as the permissions: a FIFO made with 0600 gives 10600.
    QString text = QString::number(info.st_mode, 8);
    // A link is followed by one more call on its target, so a change behind it shows too. FIFOs
    // and devices stop at their mode, because opening a FIFO could block and /dev/zero never ends.
    if (S_ISLNK(info.st_mode))
        text += " -> " + QFile::symLinkTarget(path) + " " + describe(QFile::symLinkTarget(path));
    else if (S_ISREG(info.st_mode) && info.st_size < 4096)
        text += " " + QString::fromLatin1(readAll(path).toHex());
    return text;
}

QStringList setAsideFiles()
{
    // QDir::System is needed because a FIFO that was moved aside is listed only with that filter.
    return QDir("data").entryList({"password.unreadable-*"}, QDir::AllEntries | QDir::System);
}

} // namespace

// Lets Entry travel through the QVariant-based test tables; it has to stand outside the namespace
// and before the first use as a column.
Q_DECLARE_METATYPE(Entry)

class DataFilesTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The scratch folder has to be in place first, because the relative path on the next line
        // is resolved against the working directory.
        scratch = std::make_unique<ScratchWorkingDir>();
        QVERIFY(QDir().mkpath("data"));
    }
    void cleanup() { scratch.reset(); }

    void readsUpToTheCap();
    void walletEntriesThatAreNotFilesAreRefused_data();
    void walletEntriesThatAreNotFilesAreRefused();
    void walletFileBrokenAfterStartKeepsItLocked_data();
    void walletFileBrokenAfterStartKeepsItLocked();
    void savesNeverGoThroughLinksOrFifos_data();
    void savesNeverGoThroughLinksOrFifos();
    void unreadablePasswordsFileIsKeptAside_data();
    void unreadablePasswordsFileIsKeptAside();
    void usablePasswordsFileStays_data();
    void usablePasswordsFileStays();
    void setAsideNamesAreNotReused();
    void savesAreFlushedWithTheirFolder_data();
    void savesAreFlushedWithTheirFolder();

private:
    std::unique_ptr<ScratchWorkingDir> scratch;
};

// The cap is inclusive: a file of exactly maxDataFileSize is read whole, one byte more is refused.
void DataFilesTest::readsUpToTheCap()
{
    QFile file("data/big");
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(maxDataFileSize));
    const FileRead whole = readRegularFile("data/big");
    QCOMPARE(whole.status, FileRead::Status::Read);
    // The cast gives both sides the same type, which QCOMPARE requires.
    QCOMPARE(qint64(whole.bytes.size()), maxDataFileSize);

    QVERIFY(file.resize(maxDataFileSize + 1));
    const FileRead over = readRegularFile("data/big");
    QCOMPARE(over.status, FileRead::Status::Refused);
    // A refused read hands back no partial content.
    QVERIFY(over.bytes.isEmpty());
    QVERIFY2(over.reason.contains("larger than"), qPrintable(over.reason));
}

void DataFilesTest::walletEntriesThatAreNotFilesAreRefused_data()
{
    // The reason is a fragment looked for in the message. Links are refused as links whatever they
    // lead to, so the row for a link to a FIFO expects the link wording.
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("reason");

    QTest::newRow("link to a wallet file elsewhere") << Entry::LinkToFile << "symbolic link";
    QTest::newRow("FIFO") << Entry::Fifo << "not a regular file";
    QTest::newRow("link to a FIFO") << Entry::LinkToFifo << "symbolic link";
    QTest::newRow("link to /dev/zero") << Entry::LinkToZero << "symbolic link";
    QTest::newRow("larger than the cap") << Entry::Oversized << "larger than";
}

void DataFilesTest::walletEntriesThatAreNotFilesAreRefused()
{
    QFETCH(Entry, entry);
    QFETCH(QString, reason);

    QByteArray walletBytes;
    {
        // Makes a genuine wallet whose bytes go behind the link, so following that link would find
        // a file that opens. The block ends this manager before the one under test starts.
        EOSWalletManager maker;
        QVERIFY(!maker.create("good").isEmpty());
        walletBytes = readAll("data/good.wallet");
    }
    place(entry, "data/odd.wallet", walletBytes);
    // A failed check inside place() returns only from place(), so the test has to stop itself
    // here.
    if (QTest::currentTestFailed())
        return;
    const QString before = describe("data/odd.wallet");

    EOSWalletManager manager;
    const QStringList refused = manager.openAll();
    // One refusal, for the odd entry alone: the good wallet beside it still opens, and the list
    // below shows it as locked.
    QCOMPARE(refused.size(), 1);
    const QString named = QDir::currentPath() + "/data/odd.wallet: ";
    QVERIFY2(refused.first().startsWith(named) && refused.first().contains(reason), qPrintable(refused.first()));
    // The extra parentheses keep the commas of the template and braces from being read as macro
    // arguments.
    QCOMPARE(manager.listWallets(state_all), (QVector<QPair<QString, bool>> {{"good", true}}));
    QCOMPARE(describe("data/odd.wallet"), before);
}

void DataFilesTest::walletFileBrokenAfterStartKeepsItLocked_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("reason");

    // Starts with a space because the test joins it straight onto the file's path.
    const QString unread = " could not be read: ";
    QTest::newRow("removed") << Entry::Removed << unread + "it is no longer there";
    QTest::newRow("link to a wallet file elsewhere") << Entry::LinkToFile << unread + "it is a symbolic link";
    QTest::newRow("FIFO") << Entry::Fifo << unread + "it is not a regular file";
    QTest::newRow("link to /dev/zero") << Entry::LinkToZero << unread + "it is a symbolic link";
    QTest::newRow("larger than the cap") << Entry::Oversized << unread + "it is larger than";
    // This row and the next are regular files of allowed size, so reading succeeds and it is the
    // content that is reported.
    QTest::newRow("cut short") << Entry::CutShort << " is damaged: it does not end in the zero bytes";
    QTest::newRow("too short") << Entry::TooShort << " is damaged: it is 4 bytes long";
}

// The wallet was listed at start and its file changed before an unlock read
// it: the unlock fails and says why, and the wallet stays listed and locked
// until its file is whole again.
void DataFilesTest::walletFileBrokenAfterStartKeepsItLocked()
{
    QFETCH(Entry, entry);
    QFETCH(QString, reason);

    const eos_key key;
    QString password;
    QByteArray walletBytes;
    {
        EOSWalletManager maker;
        password = maker.create("w");
        QVERIFY(importKeyText(maker, "w", plainQString(key.wif_private_key)));
        walletBytes = readAll("data/w.wallet");
    }
    EOSWalletManager manager;
    QVERIFY(manager.openAll().isEmpty());
    // The name has to be free first, since neither a link nor a FIFO can be created over an
    // existing entry.
    QVERIFY(QFile::remove("data/w.wallet"));
    place(entry, "data/w.wallet", walletBytes);
    if (QTest::currentTestFailed())
        return;

    MessageRecorder recorder;
    QString why;
    QVERIFY(!manager.unlock("w", password, &why));
    const QString wallet = "Wallet w stays locked: the file " + QDir::currentPath() + "/data/w.wallet";
    QVERIFY2(why.startsWith(wallet + reason) && why.endsWith('.'), qPrintable(why));
    QCOMPARE(manager.listWallets(state_all), (QVector<QPair<QString, bool>> {{"w", true}}));
    // The reason arrives through the why argument alone; nothing may be recorded as a message
    // besides.
    QVERIFY(recorder.messages.isEmpty());

    // Removing a link takes away the link, not its target, so the write below creates a new
    // regular file instead of writing through it. For Removed there is nothing to delete, and the
    // failure is accepted.
    QVERIFY(QFile::remove("data/w.wallet") || entry == Entry::Removed);
    writeAll("data/w.wallet", walletBytes);
    // The same manager succeeds without another openAll(), so the failed attempt left the wallet
    // usable.
    QVERIFY(manager.unlock("w", password));
    QCOMPARE(manager.listKeys(state_unlocked).value("w").listKeys().keys(),
        QStringList {QString::fromStdString(key.eos_public_key)});
}

void DataFilesTest::savesNeverGoThroughLinksOrFifos_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("reason");

    QTest::newRow("link to a file elsewhere") << Entry::LinkToFile << "symbolic link";
    QTest::newRow("FIFO") << Entry::Fifo << "not a regular file";
    QTest::newRow("link to /dev/zero") << Entry::LinkToZero << "symbolic link";
}

// The entry appears after the wallet was opened: the save refuses it and
// says why, leaving it and what it points at unchanged.
void DataFilesTest::savesNeverGoThroughLinksOrFifos()
{
    QFETCH(Entry, entry);
    QFETCH(QString, reason);

    EOSWalletManager manager;
    QVERIFY(!manager.create("w").isEmpty());
    QVERIFY(QFile::remove("data/w.wallet"));
    place(entry, "data/w.wallet");
    if (QTest::currentTestFailed())
        return;
    const QString before = describe("data/w.wallet");

    // Importing a key makes the manager save the wallet, which is where it meets the placed entry.
    const KeysImport status = manager.importKey("w", keyReading(plainQString(eos_key().wif_private_key)));
    QCOMPARE(status.outcome, KeysImport::Outcome::notSaved);
    QVERIFY2(status.saveError.contains(reason), qPrintable(status.saveError));
    QCOMPARE(describe("data/w.wallet"), before);
    // Hidden and system entries are listed as well, so a temporary file left by the refused save
    // would show up here.
    QCOMPARE(QDir("data").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList {"w.wallet"});
}

void DataFilesTest::unreadablePasswordsFileIsKeptAside_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("reason");

    QTest::newRow("not JSON") << Entry::NotJson << "JSON array";
    QTest::newRow("object at the top") << Entry::ObjectAtTop << "JSON array";
    QTest::newRow("FIFO") << Entry::Fifo << "not a regular file";
    QTest::newRow("link to a passwords file elsewhere") << Entry::LinkToFile << "symbolic link";
    QTest::newRow("link to /dev/zero") << Entry::LinkToZero << "symbolic link";
    QTest::newRow("larger than the cap") << Entry::Oversized << "larger than";
}

void DataFilesTest::unreadablePasswordsFileIsKeptAside()
{
    QFETCH(Entry, entry);
    QFETCH(QString, reason);

    // The linked file holds a valid password for w. The empty getPassword() further down therefore
    // also shows that the link was not followed.
    place(entry, "data/password", R"([{"w": "PWsaved"}])");
    if (QTest::currentTestFailed())
        return;
    const QString before = describe("data/password");

    MessageRecorder recorder;
    // The constructor already reads the passwords file and moves it aside, so the notice is ready
    // without a further call.
    EOSWalletManager manager;
    const PasswordsFileNotice notice = manager.passwordsFileNotice();
    QCOMPARE(notice.path, QDir::currentPath() + "/data/password");
    QVERIFY2(notice.unreadable.contains(reason), qPrintable(notice.unreadable));
    QVERIFY(notice.notMoved.isEmpty());
    QCOMPARE(setAsideFiles().size(), 1);
    QCOMPARE(notice.movedTo, QDir::currentPath() + "/data/" + setAsideFiles().first());
    // exists() follows links and is false for a dangling one, so the link itself is asked about
    // separately.
    QVERIFY(!QFileInfo::exists("data/password") && !QFileInfo("data/password").isSymLink());
    QCOMPARE(manager.getPassword("w"), QString());

    // The next save starts a new file and leaves the old one where it was put.
    const QString password = manager.create("w");
    manager.addPasswords("w", password);
    QVERIFY(recorder.messages.isEmpty());
    QCOMPARE(describe(notice.movedTo), before);
    // A new manager has only the disk to go by, so this shows that the password was saved and the
    // new file is readable.
    EOSWalletManager restarted;
    QCOMPARE(restarted.getPassword("w"), password);
    QVERIFY(restarted.passwordsFileNotice().unreadable.isEmpty());
}

void DataFilesTest::usablePasswordsFileStays_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("present");

    QTest::newRow("saved passwords") << QByteArray(R"([{"w": "PWsaved"}])") << true;
    // An empty file counts as usable, with no notice and no move.
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("missing") << QByteArray() << false;
}

void DataFilesTest::usablePasswordsFileStays()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, present);

    if (present)
        writeAll("data/password", file);
    EOSWalletManager manager;
    QVERIFY(manager.passwordsFileNotice().unreadable.isEmpty());
    QVERIFY(setAsideFiles().isEmpty());
    // Starting a manager neither removes a usable file nor creates a missing one.
    QCOMPARE(QFileInfo::exists("data/password"), present);
}

void DataFilesTest::setAsideNamesAreNotReused()
{
    // A fixed time makes the names predictable and puts all three moves in the same second, which
    // forces a clash.
    const QDateTime now(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC);
    QStringList moved;
    for (const QByteArray bytes : {"first", "second", "third"}) {
        writeAll("data/password", bytes);
        QString why;
        moved << moveAside(QDir::currentPath() + "/data/password", now, &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    const QString stem = QDir::currentPath() + "/data/password.unreadable-20240229-235958";
    // The first move takes the plain stamp, and the next two get -2 and -3 instead of replacing
    // it.
    QCOMPARE(moved, QStringList({stem, stem + "-2", stem + "-3"}));
    QCOMPARE(readAll(moved[0]), QByteArray("first"));
    QCOMPARE(readAll(moved[2]), QByteArray("third"));
}

void DataFilesTest::savesAreFlushedWithTheirFolder_data()
{
    QTest::addColumn<QString>("file");

    QTest::newRow("wallet") << "data/w.wallet";
    QTest::newRow("passwords") << "data/password";
}

// The new file's bytes reach the disk before the rename, and the rename
// itself after: the folder is flushed last.
void DataFilesTest::savesAreFlushedWithTheirFolder()
{
    QFETCH(QString, file);

    EOSWalletManager manager;
    // Starts from an empty log, since the list is global and outlives any one row.
    flushes.clear();
    recording = true;
    const QString password = manager.create("w");
    manager.addPasswords("w", password);
    recording = false;

    // Looked up after the saves, when the path already names the new file.
    const ino_t saved = inodeOf(file);
    const ino_t folder = inodeOf("data");
    int fileFlush = -1;
    // There is no break, so the last flush of the file counts, should it have been flushed more
    // than once.
    for (int i = 0; i < flushes.size(); ++i) {
        if (!flushes[i].folder && flushes[i].inode == saved)
            fileFlush = i;
    }
    QVERIFY2(fileFlush >= 0, "the file was not flushed");
    // The very next flush has to be the data folder's: with the file at index 0, the folder is
    // expected at 1. The size test comes first so that the index stays in range.
    QVERIFY2(fileFlush + 1 < flushes.size() && flushes[fileFlush + 1].folder && flushes[fileFlush + 1].inode == folder,
        "the folder was not flushed after the file");
}

QTEST_GUILESS_MAIN(DataFilesTest)
#include "DataFilesTest.moc"
