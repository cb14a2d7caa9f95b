/*
 * Checks bulk import from both ends: how the bytes of a key file become keys, faults and repeats
 * tied to line numbers, and how a batch of keys enters a wallet and its file. The reading tests
 * build their expected lists and hand them to readsAs for comparison. The import tests start from
 * unlockedWallet, and where the save should succeed they read the file back through a second
 * wallet object, so that memory and disk are both covered. Every test runs in its own scratch
 * folder, so the file name w.wallet can be used again and again.
 */
#include "Crypto/EosKey.h"
#include "Wallet/EOSWallet.h"
#include "Wallet/EOSWalletManager.h"
#include "Wallet/KeyList.h"
#include "Wallet/SecretStrings.h"
#include "WalletTestSupport.h"
#include "support/FileBytes.h"
#include "support/ScratchWorkingDir.h"
#include "support/TestSeed.h"

#include <QtTest>

#include <memory>
#include <random>

// Key files read line by line, and many keys added to a wallet with one save.

using LineFaults = QVector<QPair<int, PrivateKeyFault>>;
using LinePairs = QVector<QPair<int, int>>;
// QTest::addColumn and QFETCH need a metatype for these lists. The aliases are needed because the
// macro takes one argument and would split the full type at the comma inside QPair.
Q_DECLARE_METATYPE(LineFaults)
Q_DECLARE_METATYPE(LinePairs)

namespace {

// One key in its text forms. The private forms are bytes because they are pasted into file texts,
// the public key a QString because it is compared with what the wallet lists. k1 may be empty
// where no row needs that form, as in keyC.
struct Key {
    QByteArray wif;
    QByteArray k1;
    QString publicKey;
};

// Texts as @wharfkit/antelope writes them (toWif(), toString(), and
// toPublic().toLegacyString()).
const Key keyA {"5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvFD3",
    "PVT_K1_2bfGi9rYsXQSXXTvJbDAPhHLQUojjaNLomdm3cEJ1XTzMqUt3V",
    "EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV"};
const Key keyB {"5HueCGU8rMjxEXxiPuD5BDku4MkFqeZyd4dZ1jvhTVqvbTLvyTJ",
    "PVT_K1_6Mcb23muAxyXaSMhmB6B1mqkvLdWhtuFZmnZsxDczHRvQdp32",
    "EOS6UUbAGbTLLWfY2gAc8XmjGBz2c7WT4fYB5r1L1aHDwAY88ujex"};
const Key keyC {"5KXr89KHGjbDCyNV4U135WZnURaAsiFU5nsUD1X7ccKDEYBFYiP", QByteArray(),
    "EOS6GLF9GH3dksmre1J5ht1fdtD8ZvLiZn2uouozQEAvqZf6r39JD"};

const QString password = "PW7KDedXonlW0FqHamqU94MSHJC3AamvYR1zjHfKkjGrH75gfsKC9";

// No file is loaded here: the password is set and then used at once to unlock, so the wallet
// starts without keys and path only says where saves go.
EOSWallet unlockedWallet(const QString& path)
{
    EOSWallet wallet;
    wallet.setPassword(password);
    wallet.setWalletFilePath(path);
    wallet.unlock(password);
    return wallet;
}

// Reads with a fresh EOSWallet, so the result comes from the disk and not from the memory of the
// wallet under test. The path is set first because loadFile is given no name of its own. Nothing
// is verified here; a load or unlock that fails shows as missing keys in the caller's comparison.
QMap<QString, QString> keysInFile(const QString& path)
{
    EOSWallet wallet;
    wallet.setWalletFilePath(path);
    wallet.loadFile(QString());
    wallet.unlock(password);
    return wallet.listKeys();
}

// Labels are left at their default; a test that needs them sets them on the pairs afterwards.
std::vector<WalletKey> walletKeys(const QVector<Key>& keys)
{
    std::vector<WalletKey> pairs;
    for (const Key& key : keys)
        pairs.push_back({key.publicKey, SecretText(key.wif.begin(), key.wif.end())});
    return pairs;
}

// Reads text as a key file and checks what it gives, line by line.
void readsAs(const QByteArray& text, const QStringList& publicKeys, const QStringList& wifs,
    const QVector<int>& keyLines, const LineFaults& faults, const LinePairs& repeats)
{
    // A failing QCOMPARE returns from this helper only, not from the test that called it, so both
    // callers make the call their last statement.
    KeyList list;
    ::readKeyList(text, list);
    QStringList readPublic, readWif;
    for (const WalletKey& key : list.keys) {
        readPublic << key.publicKey;
        readWif << plainQString(key.wif);
    }
    QCOMPARE(readPublic, publicKeys);
    QCOMPARE(readWif, wifs);
    QCOMPARE(list.keyLines, keyLines);
    QCOMPARE(list.faults, faults);
    QCOMPARE(list.repeats, repeats);
}

} // namespace

// Stands after the namespace because the macro specializes a template at global scope and needs
// Key to be complete.
Q_DECLARE_METATYPE(QVector<Key>)

class KeyImportTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init before each test and each data row, and cleanup after it even when it
    // failed, so no row sees the files of another.
    void init() { scratch = std::make_unique<ScratchWorkingDir>(); }
    void cleanup() { scratch.reset(); }

    void readKeyList_data();
    void readKeyList();
    void readLongKeyListInLineOrder();
    void importKeys_data();
    void importKeys();
    void manyKeysInAnyOrder();
    void labelsThatNeedEscapesAreKept();
    void lockedWalletRefuses();
    void failedSaveKeepsKeysAndSaysWhy();

private:
    std::unique_ptr<ScratchWorkingDir> scratch;
};

void KeyImportTest::readKeyList_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("publicKeys");
    QTest::addColumn<QStringList>("wifs");
    QTest::addColumn<QVector<int>>("keyLines");
    QTest::addColumn<LineFaults>("faults");
    QTest::addColumn<LinePairs>("repeats");

    QTest::newRow("both forms, blank lines, CRLF, spaces, no final break")
        << QByteArray("\xEF\xBB\xBF" + keyA.wif + "\r\n\r\n  \t\n " + keyB.k1 + " \r\n" + keyC.wif)
        << QStringList {keyA.publicKey, keyB.publicKey, keyC.publicKey} << QStringList {keyA.wif, keyB.wif, keyC.wif}
        << QVector<int> {1, 4, 5} << LineFaults() << LinePairs();
    QTest::newRow("empty file") << QByteArray() << QStringList() << QStringList() << QVector<int>() << LineFaults()
                                << LinePairs();
    QTest::newRow("one key in both forms and twice as WIF")
        << QByteArray(keyA.k1 + "\n" + keyB.wif + "\n" + keyA.wif + "\n" + keyA.k1 + "\n")
        << QStringList {keyA.publicKey, keyB.publicKey} << QStringList {keyA.wif, keyB.wif} << QVector<int> {1, 2}
        << LineFaults() << LinePairs {{3, 1}, {4, 1}};
    QByteArray changed = keyB.wif;
    changed.back() = 'K';
    QTest::newRow("lines that are no key, the others still read")
        << QByteArray(keyA.wif + "\n" + changed + "\n" + keyC.publicKey.toLatin1() + "\n" + keyB.wif.left(40) + "\n" +
               keyB.wif + "\n" + keyB.wif + "x\n")
        << QStringList {keyA.publicKey, keyB.publicKey} << QStringList {keyA.wif, keyB.wif} << QVector<int> {1, 5}
        << LineFaults {{2, PrivateKeyFault::wrongChecksum}, {3, PrivateKeyFault::wrongPrefix},
               {4, PrivateKeyFault::wrongLength}, {6, PrivateKeyFault::wrongLength}}
        << LinePairs();
}

void KeyImportTest::readKeyList()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, publicKeys);
    QFETCH(QStringList, wifs);
    QFETCH(QVector<int>, keyLines);
    QFETCH(LineFaults, faults);
    QFETCH(LinePairs, repeats);

    readsAs(text, publicKeys, wifs, keyLines, faults, repeats);
}

// A file long enough that its lines are read on several threads comes out
// as a line-by-line reading would have it: keys in line order, each repeat
// naming the first line of its key, each bad line by its number.
void KeyImportTest::readLongKeyListInLineOrder()
{
    std::mt19937_64 rng(testSeed());
    QByteArray text;
    QStringList publicKeys, wifs;
    QVector<int> keyLines;
    LineFaults faults;
    LinePairs repeats;
    for (int line = 1; line <= 400; ++line) {
        // Kind 0 is a blank line, 1 a repeat, 2 a cut-off key and 3 to 7 a new key, so about five
        // lines in eight bring one. A repeat drawn before there is any key falls through to the
        // last branch and makes a new key.
        const int kind = int(rng() % 8);
        if (kind == 0) {
            text += "\n";
        } else if (kind == 1 && !keyLines.isEmpty()) {
            // wifs and keyLines grow together and only for new keys, so one index serves both and
            // keyLines[earlier] is the line where the key first stood, even if it has been
            // repeated since.
            const int earlier = int(rng() % quint64(keyLines.size()));
            text += wifs[earlier].toLatin1() + "\n";
            repeats.append({line, keyLines[earlier]});
        } else if (kind == 2) {
            text += wifs.value(0, QString(keyA.wif)).left(40).toLatin1() + "\n";
            faults.append({line, PrivateKeyFault::wrongLength});
        } else {
            const eos_key key;
            QVERIFY(!key.eos_public_key.empty());
            wifs << plainQString(key.wif_private_key);
            publicKeys << QString::fromStdString(key.eos_public_key);
            keyLines << line;
            text += wifs.back().toLatin1() + "\n";
        }
    }

    readsAs(text, publicKeys, wifs, keyLines, faults, repeats);
}

void KeyImportTest::importKeys_data()
{
    QTest::addColumn<QVector<Key>>("held");
    QTest::addColumn<QVector<Key>>("given");
    QTest::addColumn<int>("added");
    // Holds positions in given, counted from 0, unlike the line numbers of the reading tests,
    // which start at 1.
    QTest::addColumn<QVector<int>>("leftOut");

    QTest::newRow("into an empty wallet") << QVector<Key>() << QVector<Key> {keyC, keyA, keyB} << 3 << QVector<int>();
    // keyB stands at position 1 and is held, so two keys are added. keyC comes last here although
    // its public key sorts before the other two.
    QTest::newRow("beside a key already held")
        << QVector<Key> {keyB} << QVector<Key> {keyA, keyB, keyC} << 2 << QVector<int> {1};
    QTest::newRow("nothing new") << QVector<Key> {keyA, keyB} << QVector<Key> {keyB, keyA} << 0 << QVector<int> {0, 1};
}

void KeyImportTest::importKeys()
{
    QFETCH(QVector<Key>, held);
    QFETCH(QVector<Key>, given);
    QFETCH(int, added);
    QFETCH(QVector<int>, leftOut);

    const QString path = scratch->path("w.wallet");
    EOSWallet wallet = unlockedWallet(path);
    QMap<QString, QString> expected;
    for (const Key& key : held) {
        QVERIFY(wallet.importKey(QString::fromLatin1(key.wif)));
        expected.insert(key.publicKey, key.wif);
    }
    for (const Key& key : given)
        expected.insert(key.publicKey, key.wif);

    // Made after the held keys went in, so it records only what importKeys reports. A successful
    // import must show no message.
    MessageRecorder recorder;
    const KeysImport result = wallet.importKeys(walletKeys(given));
    QCOMPARE(result.outcome, KeysImport::Outcome::saved);
    QCOMPARE(result.added, added);
    QCOMPARE(result.leftOut, leftOut);
    QCOMPARE(wallet.listKeys(), expected);
    QCOMPARE(keysInFile(path), expected);
    QVERIFY(recorder.messages.isEmpty());
}

// Keys go in by public key order whatever order they come in; a key given
// twice is left out the second time.
void KeyImportTest::manyKeysInAnyOrder()
{
    // The sized constructor default-constructs each element, and each eos_key so made is a
    // different key; the count of 300 below depends on that.
    const QVector<eos_key> generated(300);
    std::vector<WalletKey> given;
    QMap<QString, QString> expected;
    for (const eos_key& key : generated) {
        given.push_back({QString::fromStdString(key.eos_public_key), key.wif_private_key});
        expected.insert(given.back().publicKey, plainQString(key.wif_private_key));
    }
    // The copy of element 7 lands at position 300, so 301 keys are given, 300 are added and
    // position 300 is the one left out.
    given.push_back(given[7]);
    const QString path = scratch->path("w.wallet");
    EOSWallet wallet = unlockedWallet(path);
    const KeysImport result = wallet.importKeys(given);
    QCOMPARE(result.added, 300);
    QCOMPARE(result.leftOut, QVector<int> {300});
    QCOMPARE(wallet.listKeys(), expected);
    QCOMPARE(keysInFile(path), expected);
}

// Many keys at once, some with labels JSON must escape: the file reads back
// whole, labels included.
void KeyImportTest::labelsThatNeedEscapesAreKept()
{
    const QVector<eos_key> generated(40);
    std::vector<WalletKey> given;
    QMap<QString, QString> expected;
    for (const eos_key& key : generated) {
        given.push_back({QString::fromStdString(key.eos_public_key), key.wif_private_key});
        expected.insert(given.back().publicKey, plainQString(key.wif_private_key));
    }
    // Unescaped quotes would end the JSON string early; the other label checks that text beyond
    // ASCII survives. The expected map has these two entries only, so keys without a label must
    // not appear in listLabels.
    given[3].label = "the \"old\" key";
    given[9].label = QString::fromUtf8("f\xc3\xbcr M\xc3\xbcnchen");
    const QMap<QString, QString> labels {{given[3].publicKey, given[3].label}, {given[9].publicKey, given[9].label}};
    const QString path = scratch->path("w.wallet");
    EOSWallet wallet = unlockedWallet(path);
    QCOMPARE(wallet.importKeys(given).outcome, KeysImport::Outcome::saved);

    EOSWallet reread;
    QVERIFY(reread.loadFile(path));
    QVERIFY(reread.unlock(password));
    QCOMPARE(reread.listKeys(), expected);
    QCOMPARE(reread.listLabels(), labels);
}

void KeyImportTest::lockedWalletRefuses()
{
    const QString path = scratch->path("w.wallet");
    EOSWallet wallet = unlockedWallet(path);
    QVERIFY(wallet.importKey(QString::fromLatin1(keyA.wif)));
    wallet.lock();
    // Read after lock(), so a write made by locking itself could not be mistaken for one made by
    // the refused import.
    const QByteArray before = readAll(path);

    const KeysImport result = wallet.importKeys(walletKeys({keyB}));
    QCOMPARE(result.outcome, KeysImport::Outcome::refused);
    QCOMPARE(result.added, 0);
    QCOMPARE(readAll(path), before);

    EOSWalletManager manager;
    QCOMPARE(manager.importKeys("absent", walletKeys({keyB})).outcome, KeysImport::Outcome::refused);
}

void KeyImportTest::failedSaveKeepsKeysAndSaysWhy()
{
    // A plain file stands where the path needs a folder, so the save must fail whatever rights the
    // test runs with.
    writeAll(scratch->path("blocked"), "not a folder");
    EOSWallet wallet = unlockedWallet(scratch->path("blocked/w.wallet"));
    MessageRecorder recorder;
    const KeysImport result = wallet.importKeys(walletKeys({keyA, keyB}));
    QCOMPARE(result.outcome, KeysImport::Outcome::notSaved);
    // notSaved still counts the keys as added, and they stay in memory. No message is shown
    // either, so telling the user is left to the caller, who has saveError for it.
    QCOMPARE(result.added, 2);
    QVERIFY(!result.saveError.isEmpty());
    QCOMPARE(wallet.listKeys().size(), 2);
    QVERIFY(recorder.messages.isEmpty());
}

QTEST_GUILESS_MAIN(KeyImportTest)
#include "KeyImportTest.moc"
