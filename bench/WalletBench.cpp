// Unlocking a wallet of 10,000 keys against its floor, the decryption of the
// same file by OpenSSL plus Qt's parse of the container it holds; and the
// cost of one importKey as the wallet grows from 100 to 10,000 keys.
#include "Crypto/EosKey.h"
#include "Wallet/EOSWallet.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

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
        if (!wallet.importKey(QString::fromStdString(keyPool()[next++].wif_private_key))) {
            state.SkipWithError("the key was not imported");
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
    return true;
}();

} // namespace
