/*
 * Drives EOSWalletManager through its public calls and checks the outcome in what it returns, in
 * the files under data/ and in the messages a MessageRecorder collects. Wallets live both in
 * memory and on disk, so many tests build a second manager, call openAll and unlock, and see what
 * really reached the file. Signatures are judged by OpenSSL through signerOf and not by the wallet
 * code. Relative paths such as data/x.wallet work because init puts each test in a scratch working
 * directory, which must exist before a manager is made.
 */
#include "Chain/SignedTransaction.h"
#include "Chain/TypeChainId.h"
#include "Crypto/EosKey.h"
#include "OpenSslReference.h"
#include "Wallet/EOSWalletManager.h"
#include "Wallet/SecretStrings.h"
#include "WalletTestSupport.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/KeyText.h"
#include "support/ScratchWorkingDir.h"

#include <QtTest>

#include <memory>

// The set of wallets in the data folder: creating, opening, listing, lock
// state by name, saved passwords, signing, and what the user is told.

using KeyMap = QMap<QString, QString>;
using WalletList = QVector<QPair<QString, bool>>;
// passwordsFileReading_data uses KeyMap as a column type, which needs a metatype. The alias keeps
// the comma of the map type out of the macro's single argument.
Q_DECLARE_METATYPE(KeyMap)
Q_DECLARE_METATYPE(WalletList)

namespace {

QString wifOf(const eos_key& key)
{
    return plainQString(key.wif_private_key);
}

QString publicOf(const eos_key& key)
{
    return QString::fromStdString(key.eos_public_key);
}

// Keeps the order of the list, so tests can check the sorting with the names alone.
QStringList namesOf(const WalletList& wallets)
{
    QStringList names;
    for (const auto& wallet : wallets)
        names << wallet.first;
    return names;
}

// Hidden and system entries are included so that a leftover temporary file would show up in the
// exact comparisons made with this list. Names are sorted and carry no path.
QStringList folderEntries(const QString& path)
{
    return QDir(path).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
}

// Makes data/<name>.wallet for each name, all copies of one wallet whose
// password is returned.
QString placeWalletFiles(const QStringList& fileNames)
{
    QString password;
    QByteArray bytes;
    {
        // The maker works in a scratch directory of its own, and the bytes are read before the
        // block ends and that directory goes. Only then does the test's directory become current
        // again, so no seed.wallet is left among the files under test.
        const ScratchWorkingDir elsewhere;
        EOSWalletManager maker;
        password = maker.create("seed");
        bytes = readAll("data/seed.wallet");
    }
    // The callers make their manager after this, so the folder does not exist yet and has to be
    // made here.
    QDir().mkpath("data");
    for (const QString& name : fileNames)
        writeAll("data/" + name, bytes);
    return password;
}

// The index of the key whose private key made the "SIG_K1_" signature over
// the transaction, checked with OpenSSL; -1 when none did.
int signerOf(const std::string& signature, const SignedTransaction& transaction, const QVector<eos_key>& keys)
{
    const QByteArray text = QByteArray::fromStdString(signature);
    if (!text.startsWith("SIG_K1_"))
        return -1;
    // The prefix is 7 characters long. The 69 bytes after it are one recovery byte, 64 bytes of r
    // and s and a 4-byte checksum, so mid(1, 64) below cuts out r and s. The first byte and the
    // checksum are not compared.
    const QByteArray payload = openssl::base58Decode(text.mid(7), 69);
    if (payload.isEmpty())
        return -1;
    // Despite its name the call gives the bytes to be hashed, so SHA-256 is applied here. The
    // chain id is part of what is signed: the default one used here must be the one the test
    // passed to signTransaction.
    const std::vector<unsigned char> preimage = transaction.getDigestForSignature(TypeChainId());
    const QByteArray digest =
        openssl::sha256(QByteArray(reinterpret_cast<const char*>(preimage.data()), int(preimage.size())));
    for (int i = 0; i < keys.size(); ++i) {
        const QByteArray privateKey(
            reinterpret_cast<const char*>(keys[i].private_key.data()), int(keys[i].private_key.size()));
        if (openssl::verifySecp256k1(privateKey, digest, payload.mid(1, 64)))
            return i;
    }
    return -1;
}

// The same WIF with its last character changed: the key bytes, and so the
// public key, stay; the checksum no longer matches.
QString withBrokenChecksum(const eos_key& key)
{
    const QString wif = wifOf(key);
    for (const QChar c : QString("123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz")) {
        const QString broken = wif.left(wif.size() - 1) + c;
        const std::string bytes = broken.toStdString();
        if (broken != wif && eos_key::get_private_key_by_wif(bytes).empty() &&
            eos_key::get_eos_public_key_by_wif(bytes) == key.eos_public_key)
            return broken;
    }
    return QString();
}

// Common end of the wallet and the password warning; failedSavesWarnAndKeepWorking puts the
// subject in front, hence the leading space.
const QString keptInMemory = " is kept only in memory until Ferrowick closes.";

} // namespace

class WalletManagerTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every data row too, so each row starts without a data folder and without
    // wallets.
    void init() { scratch = std::make_unique<ScratchWorkingDir>(); }
    void cleanup() { scratch.reset(); }

    void instanceIsTheStoreMade();
    void startsInEmptyFolder();
    void createGivesUnlockedEmptyWallet();
    void createRefusesTakenName_data();
    void createRefusesTakenName();
    void createRefusesInvalidName_data();
    void createRefusesInvalidName();
    void createUsesOtherNamesUnchanged_data();
    void createUsesOtherNamesUnchanged();
    void openAllFindsWalletFilesInAnyCase();
    void walletFileIsReadWhenUnlocked();
    void defaultWalletExists_data();
    void defaultWalletExists();
    void listsInNameOrderByLockState();
    void lockUnlockImportByName();
    void unknownNamesDoNothing();
    void importKeyStatus_data();
    void importKeyStatus();
    void importKeyTakesTheReadingAsRead();
    void passwordsSavedInNameOrder();
    void passwordsFileReading_data();
    void passwordsFileReading();
    void passwordsOfOtherWalletsAreKept();
    void interruptedPasswordsSaveKeepsOldFile();
    void failedSavesWarnAndKeepWorking_data();
    void failedSavesWarnAndKeepWorking();
    void signTransaction_data();
    void signTransaction();

private:
    std::unique_ptr<ScratchWorkingDir> scratch;
};

// instance() never makes a store: it names the one makeInstance made while
// that lives, and a second cannot be made beside it.
void WalletManagerTest::instanceIsTheStoreMade()
{
    // A manager built directly does not become the instance. It stays alive to the end of the test
    // and does not stop makeInstance from working beside it.
    EOSWalletManager own(scratch->path("own"));
    QVERIFY(!EOSWalletManager::instance());
    QVERIFY(!QFileInfo(scratch->path("data")).exists());
    {
        const std::unique_ptr<EOSWalletManager> made = EOSWalletManager::makeInstance(scratch->path("made"));
        QVERIFY(made);
        QCOMPARE(EOSWalletManager::instance(), made.get());
        QVERIFY(QFileInfo(scratch->path("made")).isDir());
        // The refusal has to come before any folder is made, as the next check shows. When made
        // goes at the end of the block the place is free again and makeInstance succeeds once
        // more.
        QVERIFY(!EOSWalletManager::makeInstance(scratch->path("second")));
        QVERIFY(!QFileInfo(scratch->path("second")).exists());
    }
    QVERIFY(!EOSWalletManager::instance());
    const std::unique_ptr<EOSWalletManager> again = EOSWalletManager::makeInstance(scratch->path("again"));
    QCOMPARE(EOSWalletManager::instance(), again.get());
}

void WalletManagerTest::startsInEmptyFolder()
{
    // The constructor alone makes the data folder and puts nothing in it. Wallets are looked for
    // only by openAll, which must cope with finding none.
    EOSWalletManager manager;
    QVERIFY(QFileInfo(scratch->path("data")).isDir());
    QVERIFY(folderEntries(scratch->path("data")).isEmpty());
    manager.openAll();
    QVERIFY(manager.listWallets(state_all).isEmpty());
    QVERIFY(manager.listKeys(state_all).isEmpty());
    QCOMPARE(manager.getPassword("default"), QString());
    QVERIFY(!manager.defaultWalletExists);
}

void WalletManagerTest::createGivesUnlockedEmptyWallet()
{
    QString password;
    {
        EOSWalletManager manager;
        MessageRecorder recorder;
        password = manager.create("alpha");
        // 53 is the two letters PW and the 51 characters of a WIF that starts with 5.
        QCOMPARE(password.size(), 53);
        QVERIFY(password.startsWith("PW5"));
        // This line also creates beta, which the lists below count on.
        QVERIFY(manager.create("beta") != password);
        QVERIFY(recorder.messages.isEmpty());
        QCOMPARE(manager.listWallets(state_all), WalletList({{"alpha", false}, {"beta", false}}));
        QVERIFY(manager.listKeys(state_unlocked).value("alpha").listKeys().isEmpty());
        QCOMPARE(modeBits(scratch->path("data/alpha.wallet")), 0600);
        // create hands the password out once and does not save it: only addPasswords writes the
        // passwords file, so a caller that drops the result cannot open the wallet after a
        // restart.
        QCOMPARE(manager.getPassword("alpha"), QString());
        QVERIFY(!QFile::exists(scratch->path("data/password")));
    }
    // The first manager is gone, so everything from here on comes from the files. Wallets found by
    // openAll start locked, and unlocking one leaves the others as they are.
    EOSWalletManager restarted;
    restarted.openAll();
    QCOMPARE(restarted.listWallets(state_all), WalletList({{"alpha", true}, {"beta", true}}));
    restarted.unlock("alpha", password);
    QVERIFY(!restarted.isLocked("alpha"));
    QVERIFY(restarted.isLocked("beta"));
}

void WalletManagerTest::createRefusesTakenName_data()
{
    QTest::addColumn<QString>("takenBy");

    QTest::newRow("a file of that name") << "file";
    QTest::newRow("a wallet created before") << "create";
    QTest::newRow("a wallet held only in memory") << "memory";
}

void WalletManagerTest::createRefusesTakenName()
{
    QFETCH(QString, takenBy);

    EOSWalletManager manager;
    MessageRecorder recorder;
    QString password;
    if (takenBy == "file") {
        // The manager has not read the folder, so it can learn that the name is taken only by
        // looking at the disk.
        writeAll("data/x.wallet", "keep");
    } else {
        // The constructor has just made the folder. Without it create cannot write the file, and
        // the name is then taken in memory alone.
        if (takenBy == "memory")
            QDir("data").removeRecursively();
        password = manager.create("x");
        QVERIFY(!password.isEmpty());
    }
    const QByteArray before = readAll("data/x.wallet");
    // In the memory case the first create has already recorded its warning about the failed save,
    // so the new message is counted from here.
    const int earlier = recorder.messages.size();

    QCOMPARE(manager.create("x"), QString());
    QCOMPARE(recorder.messages.size(), earlier + 1);
    QCOMPARE(recorder.messages.last().severity, WalletMessages::Severity::Critical);
    QCOMPARE(recorder.messages.last().title, QString("Error"));
    QCOMPARE(recorder.messages.last().text, QString("Wallet x already exists!"));
    QCOMPARE(readAll("data/x.wallet"), before);
    // With no password the name was taken by a bare file and there is no wallet to try. Otherwise
    // the old password must still open the wallet after a lock, which proves that the refused
    // create did not replace it.
    if (!password.isEmpty()) {
        QVERIFY(!manager.isLocked("x"));
        manager.lock("x");
        manager.unlock("x", password);
        QVERIFY(!manager.isLocked("x"));
    }
}

void WalletManagerTest::createRefusesInvalidName_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("empty") << QString();
    QTest::newRow("slash") << "a/b";
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("parent path") << "../escape";
    QTest::newRow("hidden") << ".hidden";
    QTest::newRow("tab") << "tab\tname";
    QTest::newRow("line break") << "line\nbreak";
    // The NUL is appended as a QChar because a C string literal would end there. DEL and the C1
    // range from 0x80 to 0x9F lie outside the control characters below 0x20, so they get rows of
    // their own.
    QTest::newRow("nul") << QString("nul") + QChar(0);
    QTest::newRow("delete") << "del\x7f";
    QTest::newRow("C1 control") << QString("next") + QChar(0x85);
}

void WalletManagerTest::createRefusesInvalidName()
{
    QFETCH(QString, name);

    EOSWalletManager manager;
    MessageRecorder recorder;
    QCOMPARE(manager.create(name), QString());
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages[0].severity, WalletMessages::Severity::Warning);
    QCOMPARE(recorder.messages[0].title, QString("Error"));
    QCOMPARE(recorder.messages[0].text,
        QString("The wallet name is not valid: it may not be empty, start with \".\", "
                "or contain \"/\", \"\\\" or control characters."));
    QVERIFY(manager.listWallets(state_all).isEmpty());
    // The scratch folder itself is listed as well, because a name such as ../escape would leave
    // its file beside data and not in it.
    QCOMPARE(folderEntries(scratch->path(".")), QStringList {"data"});
    QVERIFY(folderEntries(scratch->path("data")).isEmpty());
}

void WalletManagerTest::createUsesOtherNamesUnchanged_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("space") << "my wallet";
    QTest::newRow("dots inside") << "a..b";
    QTest::newRow("dot at the end") << "x.";
    QTest::newRow("leading space") << " lead";
    // The literal is cut into pieces because a hex escape takes every hex digit that follows: \xaf
    // directly before c would be read as \xafc.
    QTest::newRow("non-ASCII") << QString::fromUtf8("\xc3\xbc"
                                                    "n\xc3\xaf"
                                                    "c\xc3\xb6"
                                                    "d\xe2\x82\xac");
    QTest::newRow("upper case") << "Default";
}

void WalletManagerTest::createUsesOtherNamesUnchanged()
{
    QFETCH(QString, name);

    EOSWalletManager manager;
    MessageRecorder recorder;
    QVERIFY(!manager.create(name).isEmpty());
    QVERIFY(recorder.messages.isEmpty());
    // The exact list shows that the name went into the file name as it is and that no temporary
    // file stayed behind. The name x. gives x..wallet, for example.
    QCOMPARE(folderEntries(scratch->path("data")), QStringList {name + ".wallet"});
    QCOMPARE(manager.listWallets(state_all), WalletList({{name, false}}));
}

void WalletManagerTest::openAllFindsWalletFilesInAnyCase()
{
    const QString password =
        placeWalletFiles({"Mixed.WaLlEt", "UPPER.WALLET", "plain.wallet", "notes.txt", ".hidden.wallet", "wallet"});
    // A folder with the right suffix must not count as a wallet. Also passed over are notes.txt
    // for its suffix, the hidden file, and the file named just wallet, which has no suffix.
    QDir().mkpath("data/folder.wallet");

    EOSWalletManager manager;
    manager.openAll();
    QCOMPARE(manager.listWallets(state_all), WalletList({{"Mixed", true}, {"UPPER", true}, {"plain", true}}));
    manager.unlock("Mixed", password);
    QVERIFY(!manager.isLocked("Mixed"));

    // The wallet keeps the file it was read from.
    const eos_key key;
    // The import saves the wallet, and the save must go to Mixed.WaLlEt. The restarted manager
    // finding the key there proves it.
    importKeyText(manager, "Mixed", wifOf(key));
    EOSWalletManager restarted;
    restarted.openAll();
    restarted.unlock("Mixed", password);
    QCOMPARE(restarted.listKeys(state_unlocked).value("Mixed").listKeys(), KeyMap({{publicOf(key), wifOf(key)}}));
    // Where the file system tells case apart, a save under the usual suffix would have left this
    // second file.
    QVERIFY(!QFile::exists("data/Mixed.wallet"));
}

// Listing a wallet reads none of its bytes: the file as it is at the unlock
// is the one unlocked.
void WalletManagerTest::walletFileIsReadWhenUnlocked()
{
    const eos_key key;
    QString passwordOfA;
    QString passwordOfB;
    {
        EOSWalletManager maker;
        passwordOfA = maker.create("a");
        passwordOfB = maker.create("b");
        QVERIFY(importKeyText(maker, "b", wifOf(key)));
    }
    EOSWalletManager manager;
    QVERIFY(manager.openAll().isEmpty());
    // Replaces the file between listing and unlocking. From here on the name a belongs to the
    // contents of b.wallet, so the password of a fails and that of b opens it.
    writeAll("data/a.wallet", readAll("data/b.wallet"));

    // Whole bytes under another password are no fault of the file.
    QString why;
    QVERIFY(!manager.unlock("a", passwordOfA, &why));
    // A wrong password is told by the false result alone; why stays empty.
    QCOMPARE(why, QString());
    QVERIFY(manager.unlock("a", passwordOfB, &why));
    QCOMPARE(manager.listKeys(state_unlocked).value("a").listKeys(), KeyMap({{publicOf(key), wifOf(key)}}));
    // Wallets are told apart by name: b stays locked although the same bytes and password were
    // just used for a.
    QVERIFY(manager.isLocked("b"));
}

void WalletManagerTest::defaultWalletExists_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("name");

    // Case is ignored in the suffix but not in the name: default.WALLET counts as the default
    // wallet and Default.WALLET does not.
    QTest::newRow("default.wallet") << QStringList {"default.wallet", "other.wallet"} << true << "default";
    QTest::newRow("suffix in capitals") << QStringList {"default.WALLET"} << true << "default";
    QTest::newRow("Default.WALLET") << QStringList {"Default.WALLET"} << false << "Default";
    QTest::newRow("no default") << QStringList {"other.wallet"} << false << "other";
}

void WalletManagerTest::defaultWalletExists()
{
    QFETCH(QStringList, files);
    QFETCH(bool, exists);
    QFETCH(QString, name);

    placeWalletFiles(files);
    EOSWalletManager manager;
    // A plain data member that openAll sets, so it says nothing about the folder until then.
    QVERIFY(!manager.defaultWalletExists);
    manager.openAll();
    QCOMPARE(manager.defaultWalletExists, exists);
    QVERIFY(namesOf(manager.listWallets(state_all)).contains(name));
}

void WalletManagerTest::listsInNameOrderByLockState()
{
    // Written in an order of their own; the folder lists them in yet another.
    const QStringList names {"b", "_z", "a", "10", QString::fromUtf8("\xc3\xa9"), "B", "9"};
    QStringList files;
    for (const QString& name : names)
        files << name + ".wallet";
    const QString password = placeWalletFiles(files);

    EOSWalletManager manager;
    manager.openAll();
    // Names sort as text by character code and not as numbers or by locale: 10 comes before 9,
    // capitals before the underscore, the underscore before small letters, and the accented letter
    // last.
    const QStringList ordered {"10", "9", "B", "_z", "a", "b", QString::fromUtf8("\xc3\xa9")};
    QCOMPARE(namesOf(manager.listWallets(state_all)), ordered);

    manager.unlock("a", password);
    manager.unlock("9", password);
    QCOMPARE(manager.listWallets(state_unlocked), WalletList({{"9", false}, {"a", false}}));
    // The five wallets not unlocked keep their order, so filtering by state does not disturb the
    // sorting.
    QCOMPARE(
        namesOf(manager.listWallets(state_locked)), QStringList({"10", "B", "_z", "b", QString::fromUtf8("\xc3\xa9")}));
    QCOMPARE(manager.listKeys(state_unlocked).keys(), QStringList({"9", "a"}));
    QCOMPARE(manager.listKeys(state_all).keys(), ordered);
}

void WalletManagerTest::lockUnlockImportByName()
{
    EOSWalletManager manager;
    const QString password = manager.create("w");
    const eos_key key;
    QVERIFY(importKeyText(manager, "w", wifOf(key)));
    const KeyMap pairs {{publicOf(key), wifOf(key)}};
    QCOMPARE(manager.listKeys(state_unlocked).value("w").listKeys(), pairs);

    manager.lock("w");
    QVERIFY(manager.isLocked("w"));
    // A locked wallet takes no key. The restarted manager at the end finds exactly one pair, so
    // nothing of this attempt reached the file either.
    QVERIFY(!importKeyText(manager, "w", wifOf(eos_key())));
    // A wrong password leaves the wallet locked and does not spoil it for the right one in the
    // next try.
    manager.unlock("w", password + "x");
    QVERIFY(manager.isLocked("w"));
    manager.unlock("w", password);
    QCOMPARE(manager.listKeys(state_unlocked).value("w").listKeys(), pairs);

    manager.create("v");
    // v is created after w but listed before it, and lockAll must reach both.
    manager.lockAll();
    QCOMPARE(manager.listWallets(state_all), WalletList({{"v", true}, {"w", true}}));

    EOSWalletManager restarted;
    restarted.openAll();
    restarted.unlock("w", password);
    QCOMPARE(restarted.listKeys(state_unlocked).value("w").listKeys(), pairs);
}

void WalletManagerTest::importKeyStatus_data()
{
    QTest::addColumn<QString>("wallet");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("lockFirst");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("added");
    QTest::addColumn<QVector<int>>("leftOut");
    // The outcomes travel as int so that the enum needs no metatype for its column.
    const int saved = int(KeysImport::Outcome::saved), refused = int(KeysImport::Outcome::refused);
    const QString fresh = wifOf(eos_key());
    QTest::newRow("a new key") << "w" << fresh << false << saved << 1 << QVector<int>();
    // The word held stands for a key that exists only once the test runs; importKeyStatus puts its
    // WIF in. saved with 0 added means that nothing was left to save, not that the file was
    // written.
    QTest::newRow("a key held") << "w" << QString("held") << false << saved << 0 << QVector<int> {0};
    // Text that is no key is left out at position 0 like a key already held, while a locked or
    // unknown wallet refuses the whole call and lists nothing as left out.
    QTest::newRow("no key") << "w" << QString("not a key") << false << saved << 0 << QVector<int> {0};
    QTest::newRow("a locked wallet") << "w" << fresh << true << refused << 0 << QVector<int>();
    QTest::newRow("a name not held") << "nope" << fresh << false << refused << 0 << QVector<int>();
}

// The status is importKeys' for the one key, and the file is written only
// when the key was added.
void WalletManagerTest::importKeyStatus()
{
    QFETCH(QString, wallet);
    QFETCH(QString, text);
    QFETCH(bool, lockFirst);
    QFETCH(int, outcome);
    QFETCH(int, added);
    QFETCH(QVector<int>, leftOut);
    EOSWalletManager manager;
    manager.create("w");
    const eos_key held;
    QVERIFY(importKeyText(manager, "w", wifOf(held)));
    if (text == "held")
        text = wifOf(held);
    if (lockFirst)
        manager.lock("w");
    // Taken after the first import and the lock, so any difference at the end comes from the
    // import under test.
    const QByteArray before = readAll("data/w.wallet");
    MessageRecorder recorder;

    const KeysImport status = manager.importKey(wallet, keyReading(text));
    QCOMPARE(int(status.outcome), outcome);
    QCOMPARE(status.added, added);
    QCOMPARE(status.leftOut, leftOut);
    QVERIFY(status.saveError.isEmpty());
    QVERIFY(recorder.messages.isEmpty());
    QCOMPARE(readAll("data/w.wallet") != before, added == 1);
}

// The store keeps the public key the reading gives: it does not derive it
// from the WIF text a second time.
void WalletManagerTest::importKeyTakesTheReadingAsRead()
{
    EOSWalletManager manager;
    manager.create("w");
    const eos_key key, other;
    PrivateKeyReading reading = keyReading(wifOf(key));
    QCOMPARE(reading.fault, PrivateKeyFault::none);
    // The public key now belongs to another private key, and the wallet must list the pair exactly
    // so. That the two match is therefore up to whoever makes the reading; the store does not
    // check it.
    reading.publicKey = other.eos_public_key;
    QCOMPARE(manager.importKey("w", reading).added, 1);
    QCOMPARE(manager.listKeys(state_unlocked).value("w").listKeys(), KeyMap({{publicOf(other), wifOf(key)}}));
}

void WalletManagerTest::unknownNamesDoNothing()
{
    EOSWalletManager manager;
    manager.create("w");
    MessageRecorder recorder;
    // false does not mean that the wallet exists and is open: an unknown name gives it as well.
    // Names are case-sensitive, so W is unknown beside w.
    QVERIFY(!manager.isLocked("nope"));
    QVERIFY(!manager.isLocked("W"));
    manager.lock("nope");
    manager.unlock("nope", "PW");
    QVERIFY(!importKeyText(manager, "nope", wifOf(eos_key())));
    QVERIFY(recorder.messages.isEmpty());
    QCOMPARE(manager.listWallets(state_all), WalletList({{"w", false}}));

    // Unlike the calls above, addPasswords tells the user about an unknown name. It keeps the
    // password neither in memory nor on disk.
    manager.addPasswords("nope", "PWsecret");
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages[0].severity, WalletMessages::Severity::Warning);
    QCOMPARE(recorder.messages[0].title, QString("Error"));
    QCOMPARE(recorder.messages[0].text, QString("No such wallet."));
    QCOMPARE(manager.getPassword("nope"), QString());
    QVERIFY(!QFile::exists("data/password"));
}

void WalletManagerTest::passwordsSavedInNameOrder()
{
    {
        EOSWalletManager manager;
        manager.create("b");
        manager.create("a");
        // Saved in the order b, a, yet the file must have a first. Each wallet gets an object of
        // its own in the array.
        manager.addPasswords("b", "PWb");
        manager.addPasswords("a", "PWa");
        QCOMPARE(readAll("data/password"),
            QByteArray("[\n"
                       "    {\n"
                       "        \"a\": \"PWa\"\n"
                       "    },\n"
                       "    {\n"
                       "        \"b\": \"PWb\"\n"
                       "    }\n"
                       "]\n"));
        QCOMPARE(modeBits("data/password"), 0600);
        // A second password for the same name replaces the first and does not add another entry.
        manager.addPasswords("a", "PWa2");
        QCOMPARE(manager.getPassword("a"), QString("PWa2"));
    }
    EOSWalletManager restarted;
    // getPassword works here without openAll, so the saved passwords do not depend on the wallets
    // having been listed.
    QCOMPARE(restarted.getPassword("a"), QString("PWa2"));
    QCOMPARE(restarted.getPassword("b"), QString("PWb"));
}

void WalletManagerTest::passwordsFileReading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<KeyMap>("passwords");

    QTest::newRow("object at the top") << QByteArray(R"({"a": "1"})") << KeyMap();
    QTest::newRow("not JSON") << QByteArray("[{\"a\": \"1\"},") << KeyMap();
    QTest::newRow("empty") << QByteArray() << KeyMap();
    // The length is given because the bytes contain a NUL, at which the constructor would
    // otherwise stop.
    QTest::newRow("binary") << QByteArray("\xff\xfe\0[{\"a\"", 9) << KeyMap();
    // 4 << 20 makes 4,194,304 opening brackets and none that closes. The reader has to give up
    // without a crash and without passwords.
    QTest::newRow("huge and deeply nested") << QByteArray(4 << 20, '[') << KeyMap();
    // Of the object with two members only a counts, although b is written first. A value that is
    // not a string gives nothing, objects in a nested array are not looked at, and of two entries
    // for d the later one wins.
    QTest::newRow("elements of every kind")
        << QByteArray(R"([{"b": "2", "a": "1"}, 5, "s", {}, null, [{"e": "x"}], {"c": 7}, {"d": "4"}, {"d": "5"}])")
        << KeyMap({{"a", "1"}, {"b", ""}, {"c", ""}, {"d", "5"}, {"e", ""}});
}

void WalletManagerTest::passwordsFileReading()
{
    QFETCH(QByteArray, file);
    QFETCH(KeyMap, passwords);

    QDir().mkpath("data");
    writeAll("data/password", file);
    EOSWalletManager manager;
    // A name missing from the expected map gives an empty QString, so the same comparison also
    // checks that no password was read for it.
    for (const QString name : {"a", "b", "c", "d", "e"})
        QCOMPARE(manager.getPassword(name), passwords.value(name));
}

void WalletManagerTest::passwordsOfOtherWalletsAreKept()
{
    QDir().mkpath("data");
    // No wallet named ghost exists. Saving the password of a writes the whole file anew, and the
    // entry must be carried over and not dropped.
    writeAll("data/password", R"([{"ghost": "PWg"}])");
    EOSWalletManager manager;
    manager.create("a");
    manager.addPasswords("a", "PWa");
    EOSWalletManager restarted;
    QCOMPARE(restarted.getPassword("ghost"), QString("PWg"));
    QCOMPARE(restarted.getPassword("a"), QString("PWa"));
}

void WalletManagerTest::interruptedPasswordsSaveKeepsOldFile()
{
    EOSWalletManager manager;
    manager.create("a");
    manager.addPasswords("a", "PWa");
    const QByteArray before = readAll("data/password");
    MessageRecorder recorder;
    {
        // Allows half the size of the present file, while the new password alone is longer than
        // that file, so the write must break off. The old bytes survive only if the save does not
        // write over them in place. The block lifts the limit before anything else is done.
        const FileSizeLimit full(rlim_t(before.size() / 2));
        manager.addPasswords("a", "PW" + QString(before.size(), 'x'));
    }
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(readAll("data/password"), before);
    EOSWalletManager restarted;
    QCOMPARE(restarted.getPassword("a"), QString("PWa"));
}

void WalletManagerTest::failedSavesWarnAndKeepWorking_data()
{
    QTest::addColumn<bool>("blocked");

    QTest::newRow("data folder removed") << false;
    QTest::newRow("a file where the data folder should be") << true;
}

void WalletManagerTest::failedSavesWarnAndKeepWorking()
{
    QFETCH(bool, blocked);

    // The two cases need opposite orders: the blocking file must be there before the constructor
    // tries to make the folder, but the folder can be removed only after the constructor has made
    // it.
    if (blocked)
        writeAll("data", "not a folder");
    EOSWalletManager manager;
    if (!blocked)
        QDir("data").removeRecursively();
    const QString folder = QDir::currentPath() + "/data";
    MessageRecorder recorder;

    // create still returns a password and an unlocked wallet when the file could not be written;
    // only a warning tells of it.
    const QString password = manager.create("w");
    QVERIFY(!password.isEmpty());
    QCOMPARE(manager.listWallets(state_all), WalletList({{"w", false}}));
    const eos_key key;
    // The import's status carries why; the page tells it.
    const KeysImport imported = manager.importKey("w", keyReading(wifOf(key)));
    QCOMPARE(imported.outcome, KeysImport::Outcome::notSaved);
    QCOMPARE(imported.added, 1);
    QVERIFY(!imported.saveError.isEmpty());
    QCOMPARE(manager.listKeys(state_unlocked).value("w").listKeys(), KeyMap({{publicOf(key), wifOf(key)}}));
    manager.addPasswords("w", password);
    QCOMPARE(manager.getPassword("w"), password);

    // One warning comes from create and one from addPasswords, in that order. The import in
    // between adds none, hence exactly two messages.
    const QStringList starts {"The file of wallet w could not be written to " + folder + "/w.wallet: ",
        "The passwords file " + folder + "/password could not be written: "};
    const QStringList ends {". The wallet" + keptInMemory, ". The password" + keptInMemory};
    QCOMPARE(recorder.messages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const Message& message = recorder.messages[i];
        QCOMPARE(message.severity, WalletMessages::Severity::Warning);
        QCOMPARE(message.title, QString("Error"));
        QVERIFY2(message.text.startsWith(starts[i]) && message.text.endsWith(ends[i]), qPrintable(message.text));
        // Start and end match fixed text, so a longer message must have something between them:
        // the reason for the failure.
        QVERIFY2(message.text.size() > starts[i].size() + ends[i].size(), "the reason is missing");
    }

    // The key was never written to disk, but signing must work from memory all the same.
    SignedTransaction transaction;
    manager.signTransaction(transaction, {key.eos_public_key}, TypeChainId());
    QCOMPARE(signerOf(transaction.getSignatures().at(0), transaction, {key}), 0);
}

void WalletManagerTest::signTransaction_data()
{
    // The numbers in required, inA and inB are indexes into the three keys the test makes. signer
    // is the index of the key expected to sign, or -1 for no signature.
    QTest::addColumn<QVector<int>>("required");
    QTest::addColumn<QVector<int>>("inA");
    QTest::addColumn<QVector<int>>("inB");
    QTest::addColumn<QStringList>("locked");
    QTest::addColumn<bool>("brokenFirstKeyInA");
    QTest::addColumn<int>("signer");

    using V = QVector<int>;
    // Key 1 is in wallet a and key 0 in wallet b, yet key 0 signs: the order of the required keys
    // decides, not that of the wallets. One signature is made although both keys are at hand.
    QTest::newRow("two required keys in two wallets") << V {0, 1} << V {1} << V {0} << QStringList() << false << 0;
    QTest::newRow("first required key held nowhere") << V {2, 1} << V {1} << V {0} << QStringList() << false << 1;
    QTest::newRow("keys only in locked wallets") << V {0, 1} << V {1} << V {0} << QStringList {"a", "b"} << false << -1;
    // With b locked key 0 is out of reach, so the next required key, 1, signs from wallet a.
    QTest::newRow("holder of the first key locked") << V {0, 1} << V {1} << V {0} << QStringList {"b"} << false << 1;
    QTest::newRow("no required keys") << V {} << V {0} << V {1} << QStringList() << false << -1;
    // Wallet a comes first by name but holds key 0 as a WIF that does not decode. The search must
    // go on to the good copy in b and not give up on the key.
    QTest::newRow("undecodable stored WIF skipped") << V {0} << V {} << V {0} << QStringList() << true << 0;
    QTest::newRow("only an undecodable WIF") << V {0} << V {} << V {} << QStringList() << true << -1;
}

void WalletManagerTest::signTransaction()
{
    QFETCH(QVector<int>, required);
    QFETCH(QVector<int>, inA);
    QFETCH(QVector<int>, inB);
    QFETCH(QStringList, locked);
    QFETCH(bool, brokenFirstKeyInA);
    QFETCH(int, signer);

    const QVector<eos_key> keys(3);
    EOSWalletManager manager;
    manager.create("a");
    manager.create("b");
    // Importing has to come before the locking below, since a locked wallet refuses keys.
    for (int i : inA)
        importKeyText(manager, "a", wifOf(keys[i]));
    for (int i : inB)
        importKeyText(manager, "b", wifOf(keys[i]));
    if (brokenFirstKeyInA) {
        const QString broken = withBrokenChecksum(keys[0]);
        QVERIFY(!broken.isEmpty());
        // Stored as a file another program wrote could hold it.
        PrivateKeyReading reading = keyReading(wifOf(keys[0]));
        // Only the WIF is swapped; the public key of the reading stays right, so the wallet will
        // offer this entry when key 0 is required. The check after the import confirms that the
        // text was stored as given.
        reading.wif = secretUtf8(broken);
        QCOMPARE(manager.importKey("a", reading).added, 1);
        QCOMPARE(plainQString(manager.listKeys(state_unlocked).value("a").getPrivateKey(publicOf(keys[0]))), broken);
    }
    for (const QString& name : locked)
        manager.lock(name);

    std::vector<std::string> requiredKeys;
    for (int i : required)
        requiredKeys.push_back(keys[i].eos_public_key);
    SignedTransaction transaction;
    manager.signTransaction(transaction, requiredKeys, TypeChainId());

    const std::vector<std::string> signatures = transaction.getSignatures();
    // At most one signature is expected whatever the number of required keys, and none at all when
    // signer is -1.
    QCOMPARE(int(signatures.size()), signer < 0 ? 0 : 1);
    if (signer >= 0)
        QCOMPARE(signerOf(signatures[0], transaction, keys), signer);
}

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(WalletManagerTest)
#include "WalletManagerTest.moc"
