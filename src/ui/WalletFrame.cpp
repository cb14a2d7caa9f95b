#include "ui/WalletFrame.h"
#include "ui_WalletFrame.h"

#include "Wallet/EOSWalletManager.h"
#include "ui/ErrorBox.h"
#include "ui/KeysUnlockedDialog.h"
#include "ui/WalletItemFrame.h"
#include "ui/WalletPasswordDialog.h"

#include <QListWidgetItem>

namespace {

void showPasswordsFileNotice(const PasswordsFileNotice& notice)
{
    if (notice.unreadable.isEmpty())
        return;
    const QString found = "The saved-passwords file " + notice.path + " could not be read: " + notice.unreadable + ". ";
    if (notice.notMoved.isEmpty())
        showErrorBox(QMessageBox::Warning,
            found + "It was kept as " + notice.movedTo + " and a new one will be started when a password is saved.");
    else
        showErrorBox(QMessageBox::Warning,
            found + "It could not be moved aside (" + notice.notMoved +
                "), so it is left as it was and passwords are kept only in memory until Ferrowick closes.");
}

} // namespace

WalletFrame::WalletFrame(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_WalletFrame)
{
    ui->setupUi(this);
    initListUI();
}

WalletFrame::~WalletFrame() = default;

void WalletFrame::initListUI()
{
    EOSWalletManager* manager = EOSWalletManager::instance();
    showPasswordsFileNotice(manager->passwordsFileNotice());
    const QStringList refused = manager->openAll();
    if (!refused.isEmpty())
        showErrorBox(QMessageBox::Warning, "These wallet files were not opened:\n" + refused.join('\n'));
    for (const auto& wallet : manager->listWallets(state_all))
        addWalletToUIList(wallet.first);
}

void WalletFrame::addWalletToUIList(const QString& name)
{
    auto* row = new WalletItemFrame(this);
    row->setWalletName(name);
    row->setLockState(EOSWalletManager::instance()->isLocked(name));
    auto* item = new QListWidgetItem;
    item->setSizeHint(row->sizeHint());
    ui->listWidget->addItem(item);
    ui->listWidget->setItemWidget(item, row);
}

void WalletFrame::on_pushButtonCreateAccount_clicked()
{
    EOSWalletManager* manager = EOSWalletManager::instance();
    QString name = ui->lineEditWalletName->text();
    if (name.isEmpty()) {
        if (manager->defaultWalletExists) {
            showErrorBox(QMessageBox::Warning, "default wallet already exists!");
            return;
        }
        name = manager->defaultWalletName;
    }
    // An empty password means the manager refused the name and has said why.
    const QString password = manager->create(name);
    if (password.isEmpty())
        return;

    WalletPasswordDialog dialog(nullptr);
    dialog.setWalletName(name);
    dialog.showPassword(password);
    dialog.exec();
    addWalletToUIList(name);
}

void WalletFrame::on_pushButtonViewUnlockedKeys_clicked()
{
    KeysUnlockedDialog dialog(nullptr);
    dialog.exec();
}
