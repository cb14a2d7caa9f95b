#pragma once

#include "Wallet/WalletMessages.h"

#include <QString>
#include <QVector>

// What the wallet store told the user, in order.
struct Message {
    WalletMessages::Severity severity;
    QString title;
    QString text;
};

// Records every message while it lives.
class MessageRecorder {
public:
    MessageRecorder()
    {
        WalletMessages::setHandler(
            [this](WalletMessages::Severity severity, const QString& title, const QString& text) {
                messages.append({severity, title, text});
            });
    }
    ~MessageRecorder() { WalletMessages::setHandler(nullptr); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QVector<Message> messages;
};

// Permission bits of a file, as stat reports them.
int modeBits(const QString& path);
