/*
 * Takes an EOSWallet through making, importing, saving, locking and reloading, and compares its
 * file with what OpenSSL computes from the same password. openWithOpenSsl splits a written file
 * into its parts, and sealWithOpenSsl builds one from any container text for the wallet to read.
 * Expected keys come from lists of eos_key, turned by pairsOf into the map that listKeys returns.
 * Two orders matter throughout: a wallet gets its path before it loads or saves, and a loaded
 * wallet is locked until unlock is given the right password.
 */
#include "Crypto/EosKey.h"
#include "OpenSslReference.h"
#include "Wallet/EOSWallet.h"
#include "Wallet/Packer.h"
#include "Wallet/SecretStrings.h"
#include "WalletTestSupport.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchWorkingDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>
#include <random>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// One wallet and its file: the bytes on disk checked with OpenSSL, the lock
// state, imports, damaged files, and saves that fail or are killed midway.

using KeyMap = QMap<QString, QString>;
Q_DECLARE_METATYPE(KeyMap)

namespace {

const QString password = "PW7KDedXonlW0FqHamqU94MSHJC3AamvYR1zjHfKkjGrH75gfsKC9";

// The state a wallet has right after the manager made it.
EOSWallet unlockedWallet(const QString& path, const QString& pass = password)
{
    EOSWallet wallet;
    wallet.setPassword(pass);
    wallet.setWalletFilePath(path);
    // Leaves an unlocked wallet without keys and with nothing on disk; the file first appears with
    // a save.
    wallet.unlock(pass);
    return wallet;
}

// An empty name makes loadFile use the path set just before. The wallet comes back locked and the
// result of the load is dropped, so a missing file shows only in later checks.
EOSWallet walletFromFile(const QString& path)
{
    EOSWallet wallet;
    wallet.setWalletFilePath(path);
    wallet.loadFile(QString());
    return wallet;
}

QString wifOf(const eos_key& key)
{
    return plainQString(key.wif_private_key);
}

QString publicOf(const eos_key& key)
{
    return QString::fromStdString(key.eos_public_key);
}

// The map sorts by public key, which is also the order of the pairs in the file.
KeyMap pairsOf(const QVector<eos_key>& keys)
{
    KeyMap pairs;
    for (const eos_key& key : keys)
        pairs.insert(publicOf(key), wifOf(key));
    return pairs;
}

// Rebuilds the eight decimal words of a checksum from a 64-byte digest, lowest byte first: bytes
// 01 02 and six zeros give 2 * 256 + 1 = 513. Going down from byte 7 leaves byte 0 lowest. The
// quint8 cast keeps a byte above 127 from turning negative and spoiling the higher bits.
QStringList checksumWords(const QByteArray& digest)
{
    QStringList words;
    for (int w = 0; w < 8; ++w) {
        quint64 value = 0;
        for (int i = 7; i >= 0; --i)
            value = value << 8 | quint8(digest[8 * w + i]);
        words << QString::number(value);
    }
    return words;
}

// A wallet file taken apart with OpenSSL alone.
struct OpenedFile {
    QByteArray container; // up to the first zero byte
    QByteArray fill; // the rest of the decrypted blocks
    QByteArray filler; // the bytes after the cipher text
};

// The AES key is bytes 0 to 15 of the password's SHA-512 and the iv is bytes 32 to 47. A file is
// 16 bytes longer than its container, so the cipher text is found from the size alone: a container
// of 20 bytes makes a file of 36, and 35 / 16 * 16 = 32 leaves 4 filler bytes. For 32 bytes the
// file has 48, and 47 / 16 * 16 = 32 leaves 16.
OpenedFile openWithOpenSsl(const QByteArray& file, const QString& pass = password)
{
    const QByteArray digest = openssl::sha512(pass.toUtf8());
    const int cipherLength = file.isEmpty() ? 0 : (file.size() - 1) / 16 * 16;
    const QByteArray plain = openssl::aes128CbcDecrypt(digest.left(16), digest.mid(32, 16), file.left(cipherLength));
    // A container that fills its blocks exactly has no zero after it, so indexOf finds none and
    // fill stays empty.
    const int end = plain.indexOf('\0') < 0 ? plain.size() : plain.indexOf('\0');
    return {plain.left(end), plain.mid(end), file.mid(cipherLength)};
}

// A file as the wallet writes it, made with OpenSSL from any container text.
QByteArray sealWithOpenSsl(const QByteArray& container, const QString& pass = password)
{
    const QByteArray digest = openssl::sha512(pass.toUtf8());
    QByteArray blocks = container;
    // The outer remainder turns 16 into 0 for whole blocks. A container of 20 bytes gets 12 zeros
    // here and 20 + 16 - 32 = 4 behind the cipher text; one of 32 gets none here and 16 there.
    blocks.append((16 - container.size() % 16) % 16, '\0');
    return openssl::aes128CbcEncrypt(digest.left(16), digest.mid(32, 16), blocks) +
        QByteArray(container.size() + 16 - blocks.size(), '\0');
}

// True for no bytes at all, which the check of fill needs when a container ends on a block
// boundary.
bool allZero(const QByteArray& bytes)
{
    return bytes.count('\0') == bytes.size();
}

// The seed fixes the bytes, so a row is the same file in every run.
QByteArray randomBytes(int size, quint64 seed)
{
    std::mt19937_64 rng(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(rng());
    return bytes;
}

} // namespace

class WalletFileTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each row, so no row sees files that an earlier
    // one left in its scratch directory.
    void init() { scratch = std::make_unique<ScratchWorkingDir>(); }
    void cleanup() { scratch.reset(); }

    void fileIsContainerUnderPasswordDigest_data();
    void fileIsContainerUnderPasswordDigest();
    void sameKeysAndPasswordGiveSameBytes();
    void containerOfWholeBlocksIsFollowedBySixteenZeros();
    void unlock_data();
    void unlock();
    void onlyTheContainerOfThisPasswordUnlocks_data();
    void onlyTheContainerOfThisPasswordUnlocks();
    void damagedFilesStayLocked_data();
    void damagedFilesStayLocked();
    void lockedSaveKeepsTheBytesOfTheFileTaken();
    void lockForgetsKeysAndLeavesTheFile();
    void importSameKeyTwice();
    void importRefused_data();
    void importRefused();
    void noPathNoFile();
    void interruptedSaveKeepsOldFile_data();
    void interruptedSaveKeepsOldFile();
    void filesAreOwnerOnly_data();
    void filesAreOwnerOnly();
    void failedSaveKeepsKeyInMemory_data();
    void failedSaveKeepsKeyInMemory();

private:
    std::unique_ptr<ScratchWorkingDir> scratch;
};

void WalletFileTest::fileIsContainerUnderPasswordDigest_data()
{
    QTest::addColumn<int>("keyCount");
    QTest::addColumn<QString>("pass");

    QTest::newRow("no keys") << 0 << password;
    QTest::newRow("one key") << 1 << password;
    // The digest is taken over the UTF-8 bytes of the password; with ASCII alone, another encoding
    // could go unnoticed.
    QTest::newRow("three keys, non-ASCII password") << 3 << QString::fromUtf8("p\xc3\xa4ssw\xc3\xb6rd \xe2\x82\xac");
    // Far more than the empty wallet's file held: written afresh in one buffer.
    QTest::newRow("forty keys at once") << 40 << password;
}

void WalletFileTest::fileIsContainerUnderPasswordDigest()
{
    QFETCH(int, keyCount);
    QFETCH(QString, pass);

    const QString path = scratch->path("w.wallet");
    EOSWallet wallet = unlockedWallet(path, pass);
    // A default-constructed eos_key serves as a ready key pair in these tests. The pairs have to
    // differ, because importing a key already held returns false.
    const QVector<eos_key> keys(keyCount);
    // Importing an eos_key changes only memory, unlike importing key text, which also saves. Hence
    // the saveFile below.
    for (const eos_key& key : keys)
        QVERIFY(wallet.importKey(key));
    QVERIFY(wallet.saveFile(QString()));

    const QByteArray file = readAll(path);
    const OpenedFile opened = openWithOpenSsl(file, pass);
    const int length = opened.container.size();
    // Zeros inside the last block and filler behind it together come to 16. For a container of 20
    // bytes that is 12 and 4.
    QCOMPARE(file.size(), length + 16);
    QCOMPARE(opened.container.size() + opened.fill.size(), (length + 15) / 16 * 16);
    QVERIFY(allZero(opened.fill));
    QVERIFY(allZero(opened.filler));

    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(opened.container, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Parsing alone would accept any layout; writing the document again and comparing pins the
    // indented form byte for byte.
    QCOMPARE(opened.container, document.toJson());
    const QJsonObject container = document.object();
    QCOMPARE(container.keys(), QStringList({"checksum", "keys"}));
    // The digest that supplies the AES key is also stored inside, which lets a reader tell whether
    // what it decrypted belongs to the password.
    QCOMPARE(container.value("checksum").toVariant().toStringList(), checksumWords(openssl::sha512(pass.toUtf8())));

    // A list rather than a map, so that the order of the pairs in the file is compared and a pair
    // written twice would show.
    QList<QPair<QString, QString>> written;
    for (const QJsonValue& element : container.value("keys").toArray()) {
        const QJsonObject pair = element.toObject();
        QCOMPARE(pair.size(), 1);
        written.append({pair.begin().key(), pair.begin().value().toString()});
    }
    QList<QPair<QString, QString>> expected;
    const KeyMap pairs = pairsOf(keys);
    for (auto it = pairs.begin(); it != pairs.end(); ++it)
        expected.append({it.key(), it.value()});
    QCOMPARE(written, expected);
}

void WalletFileTest::sameKeysAndPasswordGiveSameBytes()
{
    const QVector<eos_key> keys(3);
    EOSWallet first = unlockedWallet(scratch->path("first.wallet"));
    EOSWallet second = unlockedWallet(scratch->path("second.wallet"));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(first.importKey(keys[i]));
        // The second wallet gets the keys in the order 2, 1, 0. Equal files then show that import
        // order leaves no trace and that nothing random goes into them.
        QVERIFY(second.importKey(keys[2 - i]));
    }
    QVERIFY(first.saveFile(QString()));
    QVERIFY(second.saveFile(QString()));
    const QByteArray bytes = readAll(scratch->path("first.wallet"));
    QCOMPARE(readAll(scratch->path("second.wallet")), bytes);

    // Locking and unlocking sends the keys through the cipher once, and must bring back all that a
    // save writes.
    first.lock();
    first.unlock(password);
    QVERIFY(first.saveFile(QString()));
    QCOMPARE(readAll(scratch->path("first.wallet")), bytes);
}

// The boundary case: the cipher text holds no zero after the container, so only the filler ends
// it.
void WalletFileTest::containerOfWholeBlocksIsFollowedBySixteenZeros()
{
    // Each real key pair adds a multiple of 16 bytes to the container, so a
    // pair is given a public key text of chosen length: the wallet keeps
    // whatever text it is given.
    eos_key key;
    sha512 digest;
    // The checksum has to be the real one, because its words vary in decimal length and so change
    // the size of the container.
    digest.hash(password.toStdString());
    // Each added 'x' makes the container one byte longer, so sixteen lengths in a row meet a
    // multiple of 16 exactly once.
    for (int extra = 0; extra < 16; ++extra) {
        const std::string padded = "EOS" + std::string(size_t(extra), 'x');
        if (Packer::pack(plain_keys {digest, {{QString::fromStdString(padded), key.wif_private_key}}}).size() % 16 == 0)
            key.eos_public_key = padded;
    }
    // The padded texts have 3 to 18 characters. A real public key text is longer, so this fails if
    // the loop found no match.
    QVERIFY(key.eos_public_key.size() < 19);

    const QString path = scratch->path("w.wallet");
    EOSWallet wallet = unlockedWallet(path);
    QVERIFY(wallet.importKey(key));
    QVERIFY(wallet.saveFile(QString()));

    const QByteArray file = readAll(path);
    QCOMPARE(file.size() % 16, 0);
    QVERIFY(allZero(file.right(16)));
    const OpenedFile opened = openWithOpenSsl(file);
    // The whole cipher text is container, which leaves the last 16 bytes as pure filler.
    QCOMPARE(opened.container.size(), file.size() - 16);
    QVERIFY(opened.fill.isEmpty());

    // The wallet must find the same split itself and not decrypt the filler as one more block.
    EOSWallet reread = walletFromFile(path);
    reread.unlock(password);
    QCOMPARE(reread.listKeys(), pairsOf({key}));
}

void WalletFileTest::unlock_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("unlocks");

    QTest::newRow("right") << password << true;
    QTest::newRow("wrong") << "PW5wrong" << false;
    // A password is taken exactly as given; trimming it would open the wallet here.
    QTest::newRow("right with a trailing space") << password + " " << false;
    QTest::newRow("empty") << QString() << false;
}

void WalletFileTest::unlock()
{
    QFETCH(QString, given);
    QFETCH(bool, unlocks);

    const QString path = scratch->path("w.wallet");
    const QVector<eos_key> keys(2);
    EOSWallet made = unlockedWallet(path);
    // Importing key text saves by itself, so the file below holds both keys without a saveFile.
    for (const eos_key& key : keys)
        QVERIFY(made.importKey(wifOf(key)));

    EOSWallet wallet = walletFromFile(path);
    QVERIFY(wallet.isLocked());
    wallet.unlock(given);
    QCOMPARE(wallet.isLocked(), !unlocks);
    QCOMPARE(wallet.listKeys(), unlocks ? pairsOf(keys) : KeyMap());
    // While locked, asking for a key gives an empty text rather than an error.
    QCOMPARE(plainQString(wallet.getPrivateKey(publicOf(keys[0]))), unlocks ? wifOf(keys[0]) : QString());
}

// A file that decrypts under the password still unlocks only when its
// container was written under that password: saving one that was not would
// encrypt the wallet under a key that no password gives.
void WalletFileTest::onlyTheContainerOfThisPasswordUnlocks_data()
{
    QTest::addColumn<QByteArray>("container");
    QTest::addColumn<bool>("unlocks");

    // Writes JSON without spaces or line breaks, unlike the wallet's own layout; the first row
    // shows that unlocking does not depend on it.
    auto container = [](const QStringList& words, const QByteArray& keys) {
        return "{\"checksum\":[\"" + words.join("\",\"").toUtf8() + "\"],\"keys\":[" + keys + "]}";
    };
    const QStringList own = checksumWords(openssl::sha512(password.toUtf8()));
    const QStringList other = checksumWords(openssl::sha512("PW5other"));
    const QByteArray key = R"({"EOSk":"5k"})";

    QTest::newRow("compact, from another writer") << container(own, key) << true;
    QTest::newRow("checksum of another password") << container(other, key) << false;
    // The seven words are correct ones, so a comparison of only the words present would let this
    // through.
    QTest::newRow("seven checksum words") << container(own.mid(0, 7), key) << false;
    QTest::newRow("all-zero checksum with keys") << container(QVector<QString>(8, "0").toList(), key) << false;
    QTest::newRow("no checksum") << QByteArray(R"({"keys":[{"EOSk":"5k"}]})") << false;
}

void WalletFileTest::onlyTheContainerOfThisPasswordUnlocks()
{
    QFETCH(QByteArray, container);
    QFETCH(bool, unlocks);

    const QString path = scratch->path("w.wallet");
    // Every row is sealed under the right password and decrypts cleanly, which leaves the checksum
    // to decide.
    writeAll(path, sealWithOpenSsl(container));
    EOSWallet wallet = walletFromFile(path);
    wallet.unlock(password);
    QCOMPARE(wallet.isLocked(), !unlocks);
    const KeyMap held {{"EOSk", "5k"}};
    QCOMPARE(wallet.listKeys(), unlocks ? held : KeyMap());
}

void WalletFileTest::damagedFilesStayLocked_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("damage");

    // Qt Test calls a _data method before init, when scratch holds no directory, so the sample
    // files need one of their own.
    const QTemporaryDir dir;
    EOSWallet made = unlockedWallet(dir.filePath("good.wallet"));
    QVERIFY(made.importKey(eos_key()));
    QVERIFY(made.saveFile(QString()));
    const QByteArray good = readAll(dir.filePath("good.wallet"));
    QByteArray flipped = good;
    // In CBC one changed cipher bit garbles its own 16-byte block and flips one bit of the next.
    // The size and the zeros at the end stay right, so the file looks like one written under
    // another password.
    flipped[5] = char(flipped[5] ^ 0x20);
    EOSWallet other = unlockedWallet(dir.filePath("other.wallet"), "PW5other");
    QVERIFY(other.saveFile(QString()));

    // What the failed unlock says of the file: bytes that the right password
    // could have written under another one are not called damaged.
    const QString tooShort = "too short to hold a wallet";
    const QString noFiller = "does not end in the zero bytes that end every wallet file";
    QTest::newRow("empty") << QByteArray() << tooShort;
    QTest::newRow("one byte") << QByteArray("{") << tooShort;
    // A file is its container plus 16 bytes, so even a container of one byte would need 17.
    QTest::newRow("sixteen zero bytes") << QByteArray(16, '\0') << tooShort;
    QTest::newRow("cut in half") << good.left(good.size() / 2) << noFiller;
    // The filler is at most 16 bytes, so taking off 17 always removes some cipher text as well.
    QTest::newRow("last block and filler cut off") << good.left(good.size() - 17) << noFiller;
    QTest::newRow("one bit changed") << flipped << QString();
    QTest::newRow("file of another password") << readAll(dir.filePath("other.wallet")) << QString();
    // The fixed seed matters here: the bytes these files end in decide which message is expected.
    QTest::newRow("random 4 KiB") << randomBytes(4096, 1) << noFiller;
    QTest::newRow("random 8 MiB") << randomBytes(8 << 20, 2) << noFiller;
}

void WalletFileTest::damagedFilesStayLocked()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, damage);

    const QString path = scratch->path("w.wallet");
    writeAll(path, bytes);
    EOSWallet wallet;
    wallet.setWalletFilePath(path);
    // Loading succeeds even for damaged bytes; only the unlock judges them.
    QVERIFY(wallet.loadFile(QString()));
    QString why;
    QVERIFY(!wallet.unlock(password, &why));
    QVERIFY(wallet.isLocked());
    QVERIFY(wallet.listKeys().isEmpty());
    // An empty damage column means that unlock fails without giving a reason, as the file has the
    // right shape.
    if (damage.isEmpty())
        QCOMPARE(why, QString());
    else
        QVERIFY2(why.startsWith("the file " + path + " is damaged: ") && why.contains(damage), qPrintable(why));
}

// A wallet that took its file without reading it writes that file's bytes
// when saved while locked; a file gone by then fails the save, writing nothing.
void WalletFileTest::lockedSaveKeepsTheBytesOfTheFileTaken()
{
    const QString path = scratch->path("w.wallet");
    EOSWallet made = unlockedWallet(path);
    QVERIFY(made.importKey(eos_key()));
    QVERIFY(made.saveFile(QString()));
    const QByteArray file = readAll(path);

    EOSWallet taken;
    // No password is ever given to this wallet, so its save can only pass on the bytes as they
    // are.
    QVERIFY(taken.takeFile(path));
    QVERIFY(taken.saveFile(scratch->path("copy.wallet")));
    QCOMPARE(readAll(scratch->path("copy.wallet")), file);

    EOSWallet gone;
    QVERIFY(gone.takeFile(path));
    // Removing the file after it was taken shows that its bytes are read at the save and not
    // earlier.
    QVERIFY(QFile::remove(path));
    QString why;
    QVERIFY(!gone.saveFile(scratch->path("other.wallet"), &why));
    // The reason names the file that was taken, not the one that was to be written.
    QCOMPARE(why, "the bytes it keeps could not be read from " + path + ": it is no longer there");
    QVERIFY(!QFile::exists(scratch->path("other.wallet")));
}

void WalletFileTest::lockForgetsKeysAndLeavesTheFile()
{
    const QString path = scratch->path("w.wallet");
    EOSWallet wallet = unlockedWallet(path);
    QVERIFY(wallet.saveFile(QString()));
    const QByteArray file = readAll(path);
    const eos_key key;
    // This import does not save, so from here on memory holds a key that the file lacks.
    QVERIFY(wallet.importKey(key));

    wallet.lock();
    QVERIFY(wallet.isLocked());
    QVERIFY(wallet.listKeys().isEmpty());
    QVERIFY(wallet.getPrivateKey(publicOf(key)).empty());
    // A second lock must change nothing. If it encrypted the wallet again, with its keys already
    // forgotten, the unlock below would find none.
    wallet.lock();
    // Locking works in memory only; the file still has the content from before the import.
    QCOMPARE(readAll(path), file);

    // The key added without a save is in the cipher bytes that locking made.
    wallet.unlock(password);
    QCOMPARE(wallet.listKeys(), pairsOf({key}));
}

void WalletFileTest::importSameKeyTwice()
{
    const QString path = scratch->path("w.wallet");
    EOSWallet wallet = unlockedWallet(path);
    const eos_key key;
    QVERIFY(wallet.importKey(wifOf(key)));
    // Reading the file through a second wallet shows that the import itself saved the key.
    EOSWallet reread = walletFromFile(path);
    reread.unlock(password);
    QCOMPARE(reread.listKeys(), pairsOf({key}));

    // With the file gone, a save during the repeated import would show as a new file.
    QFile::remove(path);
    QVERIFY(!wallet.importKey(wifOf(key)));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(wallet.listKeys(), pairsOf({key}));
}

void WalletFileTest::importRefused_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("wif");

    const QString valid = wifOf(eos_key());
    // The key is a good one, so only the lock can be the reason for the refusal.
    QTest::newRow("locked wallet") << true << valid;
    QTest::newRow("empty text") << false << QString();
    // Base58 leaves out exactly these four characters. They replace four others, so the length
    // stays that of a real key.
    QTest::newRow("not Base58") << false << "0OIl" + valid.mid(4);
    QTest::newRow("too long to be a key") << false << valid + valid;
}

void WalletFileTest::importRefused()
{
    QFETCH(bool, locked);
    QFETCH(QString, wif);

    const QString path = scratch->path("w.wallet");
    EOSWallet wallet = unlockedWallet(path);
    if (locked)
        wallet.lock();
    MessageRecorder recorder;
    QVERIFY(!wallet.importKey(wif));
    QVERIFY(wallet.listKeys().isEmpty());
    // unlockedWallet writes no file, so one found here would come from the refused import.
    QVERIFY(!QFile::exists(path));
    // A refusal is told by the return value alone; a message appears when a save fails.
    QVERIFY(recorder.messages.isEmpty());
}

// An empty name falls back to the wallet's path. With no path set, save and load both fail, and
// the last check makes sure that neither created anything on the way.
void WalletFileTest::noPathNoFile()
{
    EOSWallet wallet;
    QVERIFY(!wallet.saveFile(QString()));
    QVERIFY(!wallet.loadFile(QString()));
    wallet.setWalletFilePath(scratch->path("missing.wallet"));
    QVERIFY(!wallet.loadFile(QString()));
    QVERIFY(QDir(scratch->path(".")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

void WalletFileTest::interruptedSaveKeepsOldFile_data()
{
    QTest::addColumn<bool>("killed");

    QTest::newRow("write fails midway") << false;
    QTest::newRow("process killed midway") << true;
}

void WalletFileTest::interruptedSaveKeepsOldFile()
{
    QFETCH(bool, killed);

    const QString path = scratch->path("w.wallet");
    EOSWallet wallet = unlockedWallet(path);
    const QVector<eos_key> keys(3);
    for (const eos_key& key : keys)
        QVERIFY(wallet.importKey(wifOf(key)));
    // Each import saved the wallet, so this is the complete file with three keys.
    const QByteArray before = readAll(path);
    const QString extra = wifOf(eos_key());
    // The new file is longer than the old one, so it breaks off in its middle.
    const rlim_t limit = rlim_t(before.size() / 2);

    if (killed) {
        // Empties the stdio buffers first, so the child starts without a copy of waiting test
        // output that it could print a second time.
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            // SIGXFSZ dumps core by default; a limit of zero keeps the child from leaving a core
            // file.
            const rlimit noCore {0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            limitFileSize(limit);
            wallet.importKey(extra);
            // Reached only if the limit did not kill the child. The parent then fails at
            // WIFSIGNALED, and _exit keeps the copied test program from running its exit handlers.
            _exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGXFSZ);
    } else {
        MessageRecorder recorder;
        // Starts as true so that the check below passes only if importKey really returned false.
        bool imported = true;
        {
            // The inner block ends the life of this object before the checks run. Here the write
            // returns an error instead of killing the process.
            const FileSizeLimit full(limit);
            imported = wallet.importKey(extra);
        }
        QVERIFY(!imported);
        QCOMPARE(recorder.messages.size(), 1);
        // Hidden entries are listed too, so a half-written temporary file under a dotted name
        // would be found. The other branch does not look, as a killed process gets no chance to
        // tidy up.
        QCOMPARE(QDir(scratch->path(".")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
            QStringList {"w.wallet"});
    }

    QCOMPARE(readAll(path), before);
    EOSWallet reread = walletFromFile(path);
    reread.unlock(password);
    // The fourth key must be absent: the old wallet is whole, not partly updated.
    QCOMPARE(reread.listKeys(), pairsOf(keys));
}

void WalletFileTest::filesAreOwnerOnly_data()
{
    QTest::addColumn<bool>("existed");

    QTest::newRow("new file") << false;
    QTest::newRow("file that others could read") << true;
}

void WalletFileTest::filesAreOwnerOnly()
{
    QFETCH(bool, existed);

    const QString path = scratch->path("w.wallet");
    // With no umask the default permissions would let everyone read.
    const mode_t previous = umask(0);
    if (existed) {
        writeAll(path, "old");
        // Sets the mode explicitly, so that a save which kept the permissions of the old file
        // would end in 0644 and fail.
        chmod(QFile::encodeName(path).constData(), 0644);
    }
    EOSWallet wallet = unlockedWallet(path);
    // The result is held back until the umask is restored, because a failing QVERIFY leaves the
    // method at once and later tests would run with no umask.
    const bool saved = wallet.importKey(wifOf(eos_key()));
    umask(previous);
    QVERIFY(saved);
    // Read and write for the owner, nothing for group or others.
    QCOMPARE(modeBits(path), 0600);
}

void WalletFileTest::failedSaveKeepsKeyInMemory_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("blocked");

    QTest::newRow("folder missing") << "missing" << false;
    // The path then runs through a plain file, so the folder cannot be created either.
    QTest::newRow("a file where the folder should be") << "blocker" << true;
}

void WalletFileTest::failedSaveKeepsKeyInMemory()
{
    QFETCH(QString, folder);
    QFETCH(bool, blocked);

    if (blocked)
        writeAll(scratch->path(folder), "not a folder");
    const QString path = scratch->path(folder + "/w.wallet");
    EOSWallet wallet = unlockedWallet(path);
    const eos_key key;
    MessageRecorder recorder;
    // False here means not saved, although the key was taken in, as listKeys shows below. A
    // refused key also gives false, but without a message.
    QVERIFY(!wallet.importKey(wifOf(key)));

    QCOMPARE(recorder.messages.size(), 1);
    const Message& message = recorder.messages.first();
    QCOMPARE(message.severity, WalletMessages::Severity::Warning);
    QCOMPARE(message.title, QString("Error"));
    const QString prefix = "The wallet file " + path + " could not be written: ";
    const QString suffix = ". The key is kept only in memory until Ferrowick closes.";
    QVERIFY2(message.text.startsWith(prefix) && message.text.endsWith(suffix), qPrintable(message.text));
    // Something must stand between the fixed beginning and end, or the user would not learn why
    // the write failed.
    QVERIFY2(message.text.size() > prefix.size() + suffix.size(), "the reason is missing");

    QCOMPARE(wallet.listKeys(), pairsOf({key}));
    // With no file to go back to, the key has to survive in the encrypted bytes that lock keeps in
    // memory.
    wallet.lock();
    wallet.unlock(password);
    QCOMPARE(wallet.listKeys(), pairsOf({key}));
}

QTEST_GUILESS_MAIN(WalletFileTest)
#include "WalletFileTest.moc"
