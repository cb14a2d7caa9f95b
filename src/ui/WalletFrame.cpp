#include "ui/WalletFrame.h"
#include "ui_WalletFrame.h"

#include "Wallet/EOSWalletManager.h"
#include "Wallet/WalletName.h"
#include "ui/ErrorBox.h"
#include "ui/KeysUnlockedDialog.h"
#include "ui/StatusLine.h"
#include "ui/WalletItemFrame.h"
#include "ui/WalletPasswordDialog.h"
#include "ui/WalletRowPictures.h"

#include <QEvent>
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

// Made and polished outside the window, then placed: the window's style
// sheet styles each widget of the row once, when it joins the window, not
// first as the widget is made, before it has its name, and again as it is
// shown.
WalletItemFrame* newRow()
{
    auto* row = new WalletItemFrame;
    row->ensurePolished();
    return row;
}

} // namespace

WalletFrame::WalletFrame(QWidget* parent, FirstRows firstRows)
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
    initListUI(firstRows);
}

WalletFrame::~WalletFrame() = default;

void WalletFrame::initListUI(FirstRows firstRows)
{
    EOSWalletManager* manager = EOSWalletManager::instance();
    showPasswordsFileNotice(manager->passwordsFileNotice());
    const QStringList refused = manager->openAll();
    if (!refused.isEmpty())
        showErrorBox(QMessageBox::Warning, "These wallet files were not opened:\n" + refused.join('\n'));
    const auto wallets = manager->listWallets(state_all);
    if (firstRows == FirstRows::pictures && !wallets.isEmpty()) {
        // In the window, so that its style sheet styles the picture as it
        // styles the rows, but not in the list: a widget drawn into the
        // list's own paint must not be one of the list's children. Hidden,
        // so that it never shows itself.
        rowPicture = newRow();
        rowPicture->setParent(this);
        rowPicture->hide();
        rowPictures = new WalletRowPictures(rowPicture, this);
        listDelegate = ui->listWidget->itemDelegate();
        ui->listWidget->setItemDelegate(rowPictures);
        ui->listWidget->viewport()->installEventFilter(this);
    }
    for (const auto& wallet : wallets) {
        if (rowPictures)
            addRowPicture(wallet.first);
        else
            addWalletToUIList(wallet.first);
    }
}

void WalletFrame::addWalletToUIList(const QString& name)
{
    replaceRowPictures();
    auto* item = new QListWidgetItem;
    ui->listWidget->addItem(item);
    placeRow(item, name);
}

void WalletFrame::placeRow(QListWidgetItem* item, const QString& name)
{
    WalletItemFrame* row = newRow();
    connect(row, &WalletItemFrame::reported, this,
        [this](const JobResult& result, const QString& success) { showJobResult(statusLine, result, success); });
    row->setWalletName(name);
    row->setLockState(EOSWalletManager::instance()->isLocked(name));
    ui->listWidget->setItemWidget(item, row);
    item->setSizeHint(row->sizeHint());
}

void WalletFrame::addRowPicture(const QString& name)
{
    const bool locked = EOSWalletManager::instance()->isLocked(name);
    auto* item = new QListWidgetItem;
    item->setData(WalletRowPictures::nameRole, name);
    item->setData(WalletRowPictures::lockedRole, locked);
    item->setSizeHint(rowPictures->rowSizeHint(name, locked));
    ui->listWidget->addItem(item);
}

// Each row gets its widget, in the state the manager has now, and the list
// paints as it did before it had pictures.
void WalletFrame::replaceRowPictures()
{
    if (!rowPictures)
        return;
    ui->listWidget->viewport()->removeEventFilter(this);
    ui->listWidget->setItemDelegate(listDelegate);
    delete rowPictures;
    delete rowPicture;
    rowPictures = nullptr;
    rowPicture = nullptr;
    for (int i = 0; i < ui->listWidget->count(); ++i) {
        QListWidgetItem* item = ui->listWidget->item(i);
        item->setData(WalletRowPictures::lockedRole, QVariant());
        placeRow(item, item->data(WalletRowPictures::nameRole).toString());
    }
    // In their places before anything paints again, so that no frame shows
    // a row widget where the list has not yet put it.
    ui->listWidget->doItemsLayout();
}

// The row widgets are made once the list's first paint is over, not in it.
bool WalletFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->listWidget->viewport() && event->type() == QEvent::Paint && !replacementQueued) {
        replacementQueued = true;
        QMetaObject::invokeMethod(this, &WalletFrame::replaceRowPictures, Qt::QueuedConnection);
    }
    return QFrame::eventFilter(watched, event);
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
