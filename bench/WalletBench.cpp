// Unlocking a wallet of 10,000 keys against its floor, the decryption of the
// same file by OpenSSL plus Qt's parse of the container it holds; the cost
// of one importKey as the wallet grows from 100 to 10,000 keys; and adding
// 10,000 keys at once, or one key to 10,000, beside that unlock.
#include "Crypto/EosKey.h"
#include "Wallet/EOSWallet.h"
#include "Wallet/KeyList.h"
#include "Wallet/SecretStrings.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <chrono>

namespace {

constexpr int UNLOCK_KEYS = 10000;
constexpr int IMPORTS = 10;
const QString PASSWORD = "PW5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvFD3";

using Clock = std::chrono::steady_clock;

// Keys for every wallet built here; made once, since each costs a point
// multiplication.
const std::vector<eos_key>& keyPool()
{
    static const std::vector<eos_key> keys(UNLOCK_KEYS + IMPORTS);
    return keys;
}

QTemporaryDir& folder()
{
    static QTemporaryDir shared;
    return shared;
}

// A folder in memory where the system has one: the rows that save "without
// the fsync" measure the wallet's own work, not the disk's flush.
QTemporaryDir& memoryFolder()
{
    static QTemporaryDir shared(QDir("/dev/shm").exists() ? "/dev/shm/ferrowick-bench-XXXXXX" : QString());
    return shared;
}

// An unlocked wallet holding the first count keys of the pool, with its own
// file in the temporary folder.
EOSWallet walletOf(int count, const QString& fileName)
{
    EOSWallet wallet;
    wallet.setPassword(PASSWORD);
    wallet.unlock(PASSWORD);
    wallet.setWalletFilePath(folder().filePath(fileName));
    for (int i = 0; i < count; ++i)
        wallet.importKey(keyPool()[size_t(i)]);
    wallet.saveFile(QString());
    return wallet;
}

struct UnlockSetup {
    QString path;
    QByteArray file;
    EOSWallet locked;

    UnlockSetup()
    {
        walletOf(UNLOCK_KEYS, "unlock.wallet");
        path = folder().filePath("unlock.wallet");
        QFile in(path);
        if (in.open(QIODevice::ReadOnly))
            file = in.readAll();
        locked.loadFile(path);
    }
};

const UnlockSetup& unlockSetup()
{
    static const UnlockSetup shared;
    return shared;
}

void unlockOurs(benchmark::State& state)
{
    const UnlockSetup& setup = unlockSetup();
    for (auto _ : state) {
        EOSWallet wallet = setup.locked;
        const auto start = Clock::now();
        wallet.unlock(PASSWORD);
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (wallet.listKeys().size() != UNLOCK_KEYS) {
            state.SkipWithError("the wallet did not unlock");
            break;
        }
    }
}

// What no unlock can do without: the key from the password, the decryption
// of the cipher blocks and the parse of the container text.
void unlockFloor(benchmark::State& state)
{
    const UnlockSetup& setup = unlockSetup();
    const QByteArray password = PASSWORD.toUtf8();
    const int cipherLength = (setup.file.size() - 1) / 16 * 16;
    QByteArray plain(cipherLength, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    for (auto _ : state) {
        const auto start = Clock::now();
        uint8_t digest[64];
        SHA512(reinterpret_cast<const uint8_t*>(password.constData()), size_t(password.size()), digest);
        int written = 0;
        EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, digest, digest + 32);
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_DecryptUpdate(ctx, reinterpret_cast<uint8_t*>(plain.data()), &written,
            reinterpret_cast<const uint8_t*>(setup.file.constData()), cipherLength);
        const int length = int(qstrnlen(plain.constData(), uint(written)));
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(plain.constData(), length));
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (document.object().value("keys").toArray().size() != UNLOCK_KEYS) {
            state.SkipWithError("the container did not parse");
            break;
        }
    }
    EVP_CIPHER_CTX_free(ctx);
}

// Each import derives the public key and rewrites the whole file; the wallet
// grows by IMPORTS keys over the run, a tenth of the smallest size.
void importKey(benchmark::State& state)
{
    const int held = int(state.range(0));
    EOSWallet wallet = walletOf(held, QString("import%1.wallet").arg(held));
    size_t next = UNLOCK_KEYS;
    for (auto _ : state) {
        if (!wallet.importKey(plainQString(keyPool()[next++].wif_private_key))) {
            state.SkipWithError("the key was not imported");
            break;
        }
    }
}

// The 10,000 keys of the unlock wallet, added at once to an empty wallet:
// the same key set, so the wallet that results is the one unlock/ours opens.
// The empty wallet has its file, as one the manager creates has; the save
// replaces that, not the 10,000-key file of the run before.
void bulkImport(benchmark::State& state)
{
    std::vector<WalletKey> pairs;
    for (int i = 0; i < UNLOCK_KEYS; ++i)
        pairs.push_back(
            {QString::fromStdString(keyPool()[size_t(i)].eos_public_key), keyPool()[size_t(i)].wif_private_key});
    const QString path = memoryFolder().filePath("bulk.wallet");
    for (auto _ : state) {
        EOSWallet wallet;
        wallet.setPassword(PASSWORD);
        wallet.unlock(PASSWORD);
        wallet.setWalletFilePath(path);
        if (!wallet.saveFile(QString())) {
            state.SkipWithError("the empty wallet was not saved");
            break;
        }
        const auto start = Clock::now();
        const KeysImport result = wallet.importKeys(pairs);
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (result.outcome != KeysImport::Outcome::saved || result.added != UNLOCK_KEYS) {
            state.SkipWithError("the keys were not imported");
            break;
        }
    }
}

// One key into the unlock wallet as a user has it: opened from its file and
// unlocked, its map laid out as unlocking lays it out.
void importOne(benchmark::State& state)
{
    const UnlockSetup& setup = unlockSetup();
    const QString path = memoryFolder().filePath("one.wallet");
    const QString wif = plainQString(keyPool()[UNLOCK_KEYS].wif_private_key);
    for (auto _ : state) {
        EOSWallet wallet = setup.locked;
        wallet.setWalletFilePath(path);
        wallet.unlock(PASSWORD);
        const auto start = Clock::now();
        const bool imported = wallet.importKey(wif);
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (!imported) {
            state.SkipWithError("the key was not imported");
            break;
        }
    }
}

// Reading a key file of the unlock wallet's keys, one WIF a line: each line
// is checked and its public key derived.
void readKeyFile(benchmark::State& state)
{
    QByteArray text;
    for (int i = 0; i < UNLOCK_KEYS; ++i)
        text += plainQString(keyPool()[size_t(i)].wif_private_key).toLatin1() + '\n';
    for (auto _ : state) {
        KeyList list;
        readKeyList(text, list);
        if (list.keys.size() != size_t(UNLOCK_KEYS)) {
            state.SkipWithError("the lines were not read");
            break;
        }
    }
}

const bool registered = [] {
    benchmark::RegisterBenchmark("unlock/ours", unlockOurs)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("unlock/openssl", unlockFloor)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("import_key/ours", importKey)
        ->Arg(100)
        ->Arg(1000)
        ->Arg(UNLOCK_KEYS)
        ->Iterations(IMPORTS)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("bulk_import/ours", bulkImport)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("import_one/ours", importOne)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("read_key_list/ours", readKeyFile)->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
