#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <string>

// What a job that signs may ask of the wallets: the keys it may sign with,
// where a missing one may be, and a signature by one of them. No private key
// leaves the wallets through it.
class KeySigner {
public:
    // The SHA-256 a signature covers.
    using Digest = std::array<unsigned char, 32>;

    virtual ~KeySigner() = default;

    // The "EOS" texts of the keys the unlocked wallets hold, in wallet-name
    // order and by key text within a wallet.
    virtual QStringList unlockedPublicKeys() const = 0;
    // The names of the locked wallets, in name order: where a key that is
    // not held may be.
    virtual QStringList lockedWalletNames() const = 0;
    // The "SIG_K1_" text of the digest signed by the key, given in its "EOS"
    // text, that an unlocked wallet holds; empty when none holds it or it
    // does not sign.
    virtual std::string signDigest(const QString& publicKey, const Digest& digest) const = 0;

protected:
    KeySigner() = default;
    KeySigner(const KeySigner&) = default;
    KeySigner& operator=(const KeySigner&) = default;
};
