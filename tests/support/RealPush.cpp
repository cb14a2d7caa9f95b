/*
 * Plays a user's work on several pages against a node, typing into fields, clicking and waiting up
 * to 20 seconds for each job. The push and the dry run both build a transaction of two actions and
 * are judged by the status line; the queries are judged by whether a reply box fills. Only the
 * push makes a wallet, since the dry run works without one.
 */
#include "support/RealPush.h"

#include "support/DevKeys.h"
#include "support/JobWindow.h"
#include "support/UnlockedWallet.h"
#include "support/WidgetText.h"
#include "ui/MainWindow.h"
#include "ui/PushFrame.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

bool realPush(MainWindow* window, EOSWalletManager& wallets, QString* error)
{
    // Comes first, so that the key is at hand when the transaction is sent.
    unlockedWallet(wallets, "screens", {devPrivateKey});
    auto* page = window->page(MainWindow::pushTab)->findChild<PushFrame*>();
    typeInto(page, "lineEditContractAccount", "eosio.token");
    typeInto(page, "lineEditContractAction", "transfer");
    setPlainText(page, "textEditAction",
        R"({"from": "eosio", "to": "eosio.token", "quantity": "1.0000 SYS", "memo": "a real push"})");
    typeInto(page, "lineEditPermission", "eosio");
    // A second action in the same transaction, as the list shows it.
    QTest::mouseClick(page->findChild<QPushButton*>("pushButtonAddAction"), Qt::LeftButton);
    // Only the data is replaced: this relies on the account, action and permission still standing
    // as typed for the first transfer. The new memo tells the two apart.
    setPlainText(page, "textEditAction",
        R"({"from": "eosio", "to": "eosio.token", "quantity": "1.0000 SYS", "memo": "and a second action"})");
    auto* send = page->findChild<QPushButton*>("pushButtonSend");
    QTest::mouseClick(send, Qt::LeftButton);
    // The button stays disabled while the job runs, so its return marks the end; the status line
    // is read only after that.
    if (!QTest::qWaitFor([send] { return send->isEnabled(); }, 20000)) {
        *error = "the push did not end";
        return false;
    }
    const QString status = page->findChild<QLabel*>("statusLine")->text();
    // The whole text must match; any other status is handed back as the error.
    if (status == "The node accepted the transaction.")
        return true;
    *error = status;
    return false;
}

bool realDryRun(MainWindow* window, QString* error)
{
    auto* page = window->page(MainWindow::pushTab)->findChild<PushFrame*>();
    typeInto(page, "lineEditContractAccount", "devtest");
    typeInto(page, "lineEditContractAction", "greet");
    setPlainText(page, "textEditAction", R"({"user": "eosio", "text": "hi"})");
    typeInto(page, "lineEditPermission", "eosio");
    QTest::mouseClick(page->findChild<QPushButton*>("pushButtonAddAction"), Qt::LeftButton);
    // The contract account and permission carry over from the first action, so only the action's
    // name and data are typed anew.
    typeInto(page, "lineEditContractAction", "notify");
    setPlainText(page, "textEditAction", R"({"user": "eosio", "memo": "tried out"})");
    auto* dryRun = page->findChild<QPushButton*>("pushButtonDryRun");
    QTest::mouseClick(dryRun, Qt::LeftButton);
    if (!QTest::qWaitFor([dryRun] { return dryRun->isEnabled(); }, 20000)) {
        *error = "the dry run did not end";
        return false;
    }
    const QString status = page->findChild<QLabel*>("statusLine")->text();
    // Only the start is compared, which leaves the rest of the line free to vary.
    if (status.startsWith("Dry run: the transaction would pass"))
        return true;
    *error = status;
    return false;
}

namespace {
// Waits for text in the reply box, not for the button, so the box must be empty before the click
// for the wait to mean anything. The text itself is not judged: an error shown there would count
// as a reply too.
bool clickFor(QWidget* page, const char* button, const char* box, QString* error)
{
    QTest::mouseClick(page->findChild<QPushButton*>(button), Qt::LeftButton);
    auto* reply = page->findChild<QPlainTextEdit*>(box);
    if (QTest::qWaitFor([reply] { return !reply->toPlainText().isEmpty(); }, 20000))
        return true;
    *error = QString::fromLatin1(box) + " stayed empty";
    return false;
}
} // namespace

bool realQueries(MainWindow* window, QString* error)
{
    // The three queries run one after another, and the first box that stays empty ends the run
    // with its name in error.
    QWidget* account = window->page(MainWindow::accountTab);
    showTab(account, "tabGetAccount");
    typeInto(account, "lineEditGetAccountName", "eosio");
    if (!clickFor(account, "pushButtonGetAccount", "textEditGetAccountOutput", error))
        return false;
    // The items of devtables by their score, from a lower bound, with a
    // next page to read.
    QWidget* table = window->page(MainWindow::tableTab);
    typeInto(table, "lineEditCode", "devtables");
    typeInto(table, "lineEditScope", "devtables");
    typeInto(table, "lineEditTableName", "items");
    table->findChild<QSpinBox*>("spinBoxLimit")->setValue(20);
    typeInto(table, "lineEditLowerBound", "100");
    // Picked by position, the third entry, so this depends on the order of the list; the key type
    // below is picked by its text.
    table->findChild<QComboBox*>("comboBoxIndex")->setCurrentIndex(2);
    table->findChild<QComboBox*>("comboBoxKeyType")->setCurrentText("float64");
    if (!clickFor(table, "pushButtonGetTable", "textEditOutput", error))
        return false;
    return clickFor(window->page(MainWindow::settingsTab), "pushButtonConnect", "textEditOutput", error);
}
