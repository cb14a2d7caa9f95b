#pragma once

#include <QString>

#include <functional>

// The wallet store has no user interface: what it has to tell the user goes
// through this one hook, which the application answers with a message box
// (no parent, one OK button). Until a handler is installed, messages are
// dropped; nothing is printed, since a text may name a wallet or a file.
class WalletMessages {
public:
    enum class Severity { Warning, Critical };
    using Handler = std::function<void(Severity severity, const QString& title, const QString& text)>;

    // Replaces the handler; an empty one drops messages again.
    static void setHandler(Handler handler);
    static void show(Severity severity, const QString& title, const QString& text);
};
