// Writes the seeds of the wallet targets from what Ferrowick itself makes:
// wallet files with and without keys, their decrypted containers and a
// saved-passwords file.
//
//   build-fuzz/WalletSeeds fuzz/corpus

#include "Crypto/EosKey.h"
#include "Crypto/WalletCipher.h"
#include "Wallet/EOSWallet.h"
#include "Wallet/EOSWalletManager.h"
#include "Wallet/Packer.h"
#include "Wallet/SecretStrings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The password the unlock target tries on every input.
const QString password = "PW5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvFD3";

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString& corpus, const QString& target, const QString& name, const QByteArray& bytes)
{
    const QString dir = corpus + "/" + target;
    QFile file(dir + "/" + name);
    return QDir().mkpath(dir) && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        file.write(bytes) == bytes.size();
}

QByteArray bytesOf(const SecretText& v)
{
    return QByteArray(v.data(), int(v.size()));
}

// A wallet file under the password holding count new keys.
QByteArray walletFile(const QString& dir, int count)
{
    const QString path = dir + QString("/seed%1.wallet").arg(count);
    EOSWallet wallet;
    wallet.setWalletFilePath(path);
    wallet.setPassword(password);
    wallet.unlock(password);
    for (int i = 0; i < count; ++i)
        wallet.importKey(plainQString(eos_key().wif_private_key));
    wallet.saveFile(QString());
    return readAll(path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: WalletSeeds CORPUS_DIR\n");
        return 2;
    }
    const QString corpus = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QTemporaryDir scratch;
    sha512 digest;
    digest.hash(password.toStdString());

    bool ok = true;
    for (int count : {0, 1, 3}) {
        const QByteArray file = walletFile(scratch.path(), count);
        const QByteArray plain = bytesOf(aes_decrypt(digest, std::vector<char>(file.begin(), file.end())));
        const QString name = QString("keys%1").arg(count);
        ok = ok && write(corpus, "WalletUnlockFuzzer", "file-" + name, QByteArray(1, '\0') + file) &&
            write(corpus, "WalletUnlockFuzzer", "container-" + name, QByteArray(1, '\1') + plain) &&
            write(corpus, "PackerUnpackFuzzer", name, plain);
    }

    // The manager reads and writes data/password under the working directory.
    if (!QDir::setCurrent(scratch.path()))
        return 1;
    EOSWalletManager manager;
    for (const QString& name : {"default", "alice", "tokens"}) {
        const QString walletPassword = manager.create(name);
        manager.addPasswords(name, walletPassword);
    }
    ok = ok && write(corpus, "SavedPasswordsFuzzer", "three", readAll(scratch.path() + "/data/password"));
    return ok ? 0 : 1;
}
