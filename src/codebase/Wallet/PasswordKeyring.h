#pragma once

#include <QString>

// Where saved wallet passwords are kept when the machine has a keyring (the
// desktop's Secret Service, say): encrypted, out of the data folder. The
// wallet manager keeps them in its passwords file only where none answers.
class PasswordKeyring {
public:
    enum class Status {
        Done,
        // Reading: the keyring holds no password for the wallet.
        NotFound,
        // No keyring answers on this machine.
        Absent,
        // The keyring answered, but did not do it; reason says why.
        Failed
    };
    struct Reply {
        Status status = Status::Failed;
        // What was read; empty otherwise.
        QString password;
        QString reason;
    };

    virtual ~PasswordKeyring() = default;
    // The saved password of the named wallet of this data folder.
    virtual Reply read(const QString& walletName) = 0;
    virtual Reply write(const QString& walletName, const QString& password) = 0;
};
