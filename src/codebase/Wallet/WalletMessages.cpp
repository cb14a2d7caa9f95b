/*
 * Keeps one handler for the whole program in a function-local static, made on first use, and
 * passes each message straight to it.
 */
#include "Wallet/WalletMessages.h"

#include <utility>

namespace {

WalletMessages::Handler& handler()
{
    static WalletMessages::Handler installed;
    return installed;
}

} // namespace

void WalletMessages::setHandler(Handler newHandler)
{
    handler() = std::move(newHandler);
}

void WalletMessages::show(Severity severity, const QString& title, const QString& text)
{
    if (handler())
        handler()(severity, title, text);
}
