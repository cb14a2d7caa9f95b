#pragma once

#include "Wallet/WalletKey.h"

#include <QMap>
#include <QString>

#include <vector>

// Where a job keeps the key pairs it made: in a named wallet, labelled.
class KeyKeeper {
public:
    virtual ~KeyKeeper() = default;

    // Adds the keys to the named wallet if it is unlocked, writing its file
    // once; refused for a locked wallet or a name not held.
    virtual KeysImport importKeys(const QString& name, const std::vector<WalletKey>& keys) = 0;
    // Labels held keys of the named wallet and writes its file; false for a
    // locked wallet, a name not held or a file that cannot be written.
    virtual bool setLabels(const QString& name, const QMap<QString, QString>& byPublicKey) = 0;

protected:
    KeyKeeper() = default;
    KeyKeeper(const KeyKeeper&) = default;
    KeyKeeper& operator=(const KeyKeeper&) = default;
};
