// EOSWallet::loadFile and unlock on any file. The first input byte chooses
// what the rest is: even, the file's bytes as they are; odd, a container
// that is encrypted here under the password, so that mutations reach the
// container's parsing and not only the cipher. An unlocked wallet must keep
// its keys through lock and unlock, and no other password may open it.

#include "Crypto/WalletCipher.h"
#include "FuzzWorkDir.h"
#include "Wallet/EOSWallet.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

const QString password = "PW5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvFD3";

std::vector<char> fileBytes(const uint8_t* data, size_t size)
{
    SecretText rest(data + 1, data + size);
    if ((data[0] & 1) == 0)
        return std::vector<char>(rest.begin(), rest.end());
    sha512 digest;
    digest.hash(password.toStdString());
    return aes_encrypt(digest, rest);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<char> bytes = fileBytes(data, size);
    const QString path = writeFuzzFile("fuzz.wallet", bytes.data(), qint64(bytes.size()));

    EOSWallet wallet;
    wallet.setWalletFilePath(path);
    if (!wallet.loadFile(QString()))
        abort();
    EOSWallet wrongPassword = wallet;
    wallet.unlock(password);
    if (wallet.isLocked()) {
        if (!wallet.listKeys().isEmpty())
            abort();
        return 0;
    }
    const QMap<QString, QString> keys = wallet.listKeys();
    wallet.lock();
    if (!wallet.isLocked() || !wallet.listKeys().isEmpty())
        abort();
    wallet.unlock(password);
    if (wallet.isLocked() || wallet.listKeys() != keys)
        abort();

    wrongPassword.unlock(password + "x");
    if (!wrongPassword.isLocked() || !wrongPassword.listKeys().isEmpty())
        abort();
    return 0;
}
