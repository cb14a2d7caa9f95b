/*
 * Carries out a deploy through the Deploy page's own widgets: it makes the account, writes the
 * contract's files, fills in the fields, clicks, waits and judges by the status line. Each step
 * relies on the one before, and the first to fail sets error and ends the run.
 */
#include "support/RealDeploy.h"

#include "Wallet/EOSWalletManager.h"
#include "support/DevAccounts.h"
#include "support/JobWindow.h"
#include "support/WidgetText.h"
#include "ui/MainWindow.h"
#include "ui/Settings.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

bool realDeploy(MainWindow* window, EOSWalletManager& wallets, bool systemContract, QString* error)
{
    if (!createDevAccount(wallets, testSettings().node(), "hello", 20000, systemContract)) {
        *error = "the account hello could not be made";
        return false;
    }
    QFile abi(QStringLiteral(DEPLOY_TEST_DIR) + "/hello.abi.json");
    // Relative, like the paths typed below, so the files and the page meet in the current working
    // folder.
    QDir().mkpath("hello");
    // An empty module with a custom section: the devnode runs no code.
    if (!abi.open(QIODevice::ReadOnly) || !writeFile("hello/hello.abi", abi.readAll()) ||
        !writeFile("hello/hello.wasm", QByteArray("\0asm\1\0\0\0\0\6\5hello", 15))) {
        *error = "the contract's files could not be written";
        return false;
    }
    QWidget* page = window->page(MainWindow::deployTab);
    typeInto(page, "lineEditAccount", "hello");
    typeInto(page, "lineEditWasm", "hello/hello.wasm");
    typeInto(page, "lineEditAbi", "hello/hello.abi");
    auto* deploy = page->findChild<QPushButton*>("pushButtonDeploy");
    QTest::mouseClick(deploy, Qt::LeftButton);
    // The enabled button is the sign that the job has ended. The click must therefore have
    // disabled it already, or the wait would end at once.
    if (!QTest::qWaitFor([deploy] { return deploy->isEnabled(); }, 20000)) {
        *error = "the deploy did not end";
        return false;
    }
    const QString status = page->findChild<QLabel*>("statusLine")->text();
    if (status.startsWith("hello runs the new contract"))
        return true;
    *error = status;
    return false;
}
