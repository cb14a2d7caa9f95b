// Saves that fail because of the disk: the data folder gone, a file where it
// should be, no space left (a full tmpfs where mounting is allowed, a file
// size limit otherwise). Every failed wallet save warns the user (a key
// import gives the reason to its caller, which does), keeps what it was
// saving in memory, and leaves the files that were there byte for
// byte as they were, with no temporary file left behind.

#include "Crypto/EosKey.h"
#include "Wallet/EOSWallet.h"
#include "Wallet/EOSWalletManager.h"
#include "Wallet/SecretStrings.h"
#include "Wallet/WalletMessages.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/KeyText.h"
#include "support/ScratchWorkingDir.h"
#include "ui/Settings.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>
#include <sys/mount.h>

enum class Fault { MissingFolder, FileInPlace, FullTmpfs, FileSizeLimit };
Q_DECLARE_METATYPE(Fault)

namespace {

// Every file of the folder with its bytes.
QMap<QString, QByteArray> snapshot(const QString& dir)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, readAll(dir + "/" + name));
    return files;
}

QString newWif()
{
    return plainQString(eos_key().wif_private_key);
}

// Writes that grow any file past this fail with EFBIG while a
// FileSizeLimit lives: the disk is full as far as a new file is concerned,
// while the files already there are left as they are.
constexpr rlim_t fullDiskBytes = 16;

} // namespace

class DiskFaultTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void failedSavesWarnAndKeepFiles_data();
    void failedSavesWarnAndKeepFiles();
    void failedSettingsSaveKeepsOldFile_data();
    void failedSettingsSaveKeepsOldFile();

private:
    bool mountFullTmpfs();
    void fillDisk();
    void prepareFault(Fault fault);
    bool faultHolds(Fault fault) const;
    void expectWarning(const QString& about);

    std::unique_ptr<ScratchWorkingDir> work;
    QString dataDir;
    bool mounted = false;
    QStringList warnings;
};

void DiskFaultTest::init()
{
    work = std::make_unique<ScratchWorkingDir>();
    dataDir = work->path("data");
    warnings.clear();
    WalletMessages::setHandler([this](WalletMessages::Severity, const QString& title, const QString& text) {
        warnings.append(title + ": " + text);
    });
}

void DiskFaultTest::cleanup()
{
    WalletMessages::setHandler({});
    if (mounted)
        umount2(qPrintable(dataDir), MNT_DETACH);
    mounted = false;
    work.reset();
}

// A small tmpfs as the data folder; false where mounting is not allowed.
bool DiskFaultTest::mountFullTmpfs()
{
    if (!QDir().mkpath(dataDir))
        return false;
    mounted = mount("tmpfs", qPrintable(dataDir), "tmpfs", 0, "size=256k,mode=0700") == 0;
    return mounted;
}

// Fills the tmpfs until a write fails.
void DiskFaultTest::fillDisk()
{
    QFile filler(dataDir + "/filler");
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) { }
    filler.close();
}

void DiskFaultTest::prepareFault(Fault fault)
{
    switch (fault) {
    case Fault::MissingFolder:
        QVERIFY(QDir(dataDir).removeRecursively());
        break;
    case Fault::FileInPlace: {
        QVERIFY(QDir(dataDir).removeRecursively());
        QFile file(dataDir);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
        break;
    }
    case Fault::FullTmpfs:
        fillDisk();
        break;
    case Fault::FileSizeLimit:
        break;
    }
}

// For the faults that keep the folder, whether the fault has taken: the
// tmpfs must really refuse a new file's bytes.
bool DiskFaultTest::faultHolds(Fault fault) const
{
    if (fault != Fault::FullTmpfs)
        return true;
    QFile probe(dataDir + "/probe");
    const bool refused =
        !probe.open(QIODevice::WriteOnly) || probe.write(QByteArray(8192, 'p')) != 8192 || !probe.flush();
    probe.remove();
    return refused;
}

void DiskFaultTest::expectWarning(const QString& about)
{
    QCOMPARE(warnings.size(), 1);
    const QString warning = warnings.takeFirst();
    QVERIFY2(warning.startsWith("Error: ") && warning.contains(about) && warning.contains("could not be written") &&
            warning.contains("kept only in memory"),
        qPrintable(warning));
    // The reason is given, not left empty.
    QVERIFY2(!warning.contains(": ."), qPrintable(warning));
}

void DiskFaultTest::failedSavesWarnAndKeepFiles_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("data folder missing") << Fault::MissingFolder;
    QTest::newRow("a file where the data folder is") << Fault::FileInPlace;
    QTest::newRow("no space left on a tmpfs") << Fault::FullTmpfs;
    QTest::newRow("file size limit") << Fault::FileSizeLimit;
}

void DiskFaultTest::failedSavesWarnAndKeepFiles()
{
    QFETCH(Fault, fault);
    if (fault == Fault::FullTmpfs && !mountFullTmpfs())
        QSKIP("mounting a tmpfs is not allowed here; the file size limit makes the same fault");

    // What was saved before the fault: a wallet with a key, its password.
    EOSWalletManager manager;
    const QString oldPassword = manager.create("old");
    QVERIFY(!oldPassword.isEmpty());
    const QString oldWif = newWif();
    importKeyText(manager, "old", oldWif);
    manager.addPasswords("old", oldPassword);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    QCOMPARE(manager.listKeys(state_unlocked).value("old").listKeys().size(), 1);

    prepareFault(fault);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(faultHolds(fault));
    const QString folderEntry = work->path("data");
    const QByteArray inPlace = readAll(folderEntry);
    const QMap<QString, QByteArray> before = snapshot(dataDir);

    QString newPassword;
    const QString importedWif = newWif();
    {
        std::unique_ptr<FileSizeLimit> limit;
        if (fault == Fault::FileSizeLimit)
            limit = std::make_unique<FileSizeLimit>(fullDiskBytes);
        newPassword = manager.create("new");
        expectWarning("wallet new");
        if (QTest::currentTestFailed())
            return;
        // A key import tells its caller, which shows the reason.
        const KeysImport imported = manager.importKey("old", keyReading(importedWif));
        QCOMPARE(imported.outcome, KeysImport::Outcome::notSaved);
        QVERIFY(!imported.saveError.isEmpty());
        manager.addPasswords("new", newPassword);
        expectWarning("The passwords file");
        if (QTest::currentTestFailed())
            return;
    }

    // Everything stays in memory for the rest of the session.
    QVERIFY(!newPassword.isEmpty());
    QVERIFY(!manager.isLocked("new"));
    QCOMPARE(manager.listKeys(state_unlocked).value("old").listKeys().size(), 2);
    QCOMPARE(manager.getPassword("new"), newPassword);

    // And on disk nothing changed: no file damaged, none left half-written.
    QCOMPARE(snapshot(dataDir), before);
    if (fault == Fault::FileInPlace)
        QCOMPARE(readAll(folderEntry), inPlace);
    if (fault == Fault::FullTmpfs || fault == Fault::FileSizeLimit) {
        EOSWallet onDisk;
        QVERIFY(onDisk.loadFile(dataDir + "/old.wallet"));
        onDisk.unlock(oldPassword);
        QVERIFY(!onDisk.isLocked());
        QCOMPARE(onDisk.listKeys().size(), 1);
        QCOMPARE(onDisk.listKeys().first(), oldWif);
    }
}

void DiskFaultTest::failedSettingsSaveKeepsOldFile_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("no space left on a tmpfs") << Fault::FullTmpfs;
    QTest::newRow("file size limit") << Fault::FileSizeLimit;
}

// A failed settings save says why and leaves the file as it was.
void DiskFaultTest::failedSettingsSaveKeepsOldFile()
{
    QFETCH(Fault, fault);
    if (fault == Fault::FullTmpfs && !mountFullTmpfs())
        QSKIP("mounting a tmpfs is not allowed here; the file size limit makes the same fault");
    Settings values {"node.example.org", "8888", false};
    QCOMPARE(saveSettings(dataDir, values), QString());
    const QByteArray saved = readAll(dataDir + "/config.ini");
    QVERIFY(saved.contains("node.example.org"));

    prepareFault(fault);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(faultHolds(fault));
    values.base_url = "another-node.example.org";
    {
        std::unique_ptr<FileSizeLimit> limit;
        if (fault == Fault::FileSizeLimit)
            limit = std::make_unique<FileSizeLimit>(fullDiskBytes);
        const QString why = saveSettings(dataDir, values);
        QVERIFY2(why.contains("could not be saved"), qPrintable(why));
    }
    QCOMPARE(readAll(dataDir + "/config.ini"), saved);
}

QTEST_GUILESS_MAIN(DiskFaultTest)
#include "DiskFaultTest.moc"
