#include "ui/ErrorBox.h"

#include "Wallet/WalletMessages.h"

void showErrorBox(QMessageBox::Icon icon, const QString& text, const QString& title)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    // Texts can carry user input such as a wallet name: never read it as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void installWalletMessageHook()
{
    WalletMessages::setHandler([](WalletMessages::Severity severity, const QString& title, const QString& text) {
        const auto icon = severity == WalletMessages::Severity::Critical ? QMessageBox::Critical : QMessageBox::Warning;
        showErrorBox(icon, text, title);
    });
}
