#include "ui/WalletFrame.h"
#include "ui_WalletFrame.h"

#include "Wallet/EOSWalletManager.h"
#include "Wallet/WalletName.h"
#include "ui/ErrorBox.h"
#include "ui/KeysUnlockedDialog.h"
#include "ui/StatusLine.h"
#include "ui/WalletItemFrame.h"
#include "ui/WalletPasswordDialog.h"

#include <QLabel>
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
    statusLine = new QLabel(this);
    statusLine->setObjectName("statusLine");
    statusLine->setFont(ui->lineEditWalletName->font());
    statusLine->setWordWrap(true);
    statusLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ui->verticalLayout->insertWidget(ui->verticalLayout->indexOf(ui->label_2), statusLine);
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
    // Made in the list's viewport and placed before its size is asked: the
    // style sheet polishes the row once, not again when the list takes it.
    auto* row = new WalletItemFrame(ui->listWidget->viewport());
    connect(row, &WalletItemFrame::reported, this,
        [this](const JobResult& result, const QString& success) { showJobResult(statusLine, result, success); });
    row->setWalletName(name);
    row->setLockState(EOSWalletManager::instance()->isLocked(name));
    auto* item = new QListWidgetItem;
    ui->listWidget->addItem(item);
    ui->listWidget->setItemWidget(item, row);
    item->setSizeHint(row->sizeHint());
}

void WalletFrame::on_pushButtonCreateAccount_clicked()
{
    EOSWalletManager* manager = EOSWalletManager::instance();
    QString name = ui->lineEditWalletName->text();
    if (name.isEmpty()) {
        if (manager->defaultWalletExists) {
            refuse(QString("A wallet named \"%1\" already exists: type a name for the new wallet.")
                       .arg(manager->defaultWalletName));
            return;
        }
        name = manager->defaultWalletName;
    }
    const QString problem = walletNameProblem(name);
    if (!problem.isEmpty()) {
        refuse(problem);
        return;
    }
    for (const auto& wallet : manager->listWallets(state_all)) {
        if (wallet.first == name) {
            refuse(QString("A wallet named \"%1\" already exists: choose another name.").arg(name));
            return;
        }
    }
    // An empty password means the manager refused the name and has said why.
    const QString password = manager->create(name);
    if (password.isEmpty()) {
        showJobResult(
            statusLine, JobResult::failure("create", QString("Wallet %1 was not created.").arg(name)), QString());
        return;
    }
    showJobResult(statusLine, JobResult::success(), QString("Wallet %1 was created and is unlocked.").arg(name));

    WalletPasswordDialog dialog(nullptr);
    dialog.setWalletName(name);
    dialog.showPassword(password);
    dialog.exec();
    addWalletToUIList(name);
}

void WalletFrame::refuse(const QString& why)
{
    showJobResult(statusLine, JobResult::failure("create", why), QString());
    showErrorBox(QMessageBox::Warning, why);
}

void WalletFrame::on_pushButtonViewUnlockedKeys_clicked()
{
    KeysUnlockedDialog dialog(nullptr);
    dialog.exec();
}
