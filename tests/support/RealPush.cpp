#include "support/RealPush.h"

#include "support/DevKeys.h"
#include "support/UnlockedWallet.h"
#include "support/WidgetText.h"
#include "ui/MainWindow.h"
#include "ui/PushFrame.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

bool realPush(MainWindow* window, QString* error)
{
    unlockedWallet("screens", {devPrivateKey});
    auto* page = window->page(MainWindow::pushTab)->findChild<PushFrame*>();
    typeInto(page, "lineEditContractAccount", "eosio.token");
    typeInto(page, "lineEditContractAction", "transfer");
    setPlainText(page, "textEditAction",
        R"({"from": "eosio", "to": "eosio.token", "quantity": "1.0000 SYS", "memo": "a real push"})");
    typeInto(page, "lineEditPermission", "eosio");
    auto* send = page->findChild<QPushButton*>("pushButtonSend");
    QTest::mouseClick(send, Qt::LeftButton);
    if (!QTest::qWaitFor([send] { return send->isEnabled(); }, 20000)) {
        *error = "the push did not end";
        return false;
    }
    const QString status = page->findChild<QLabel*>("statusLine")->text();
    if (status == "The node accepted the transaction.")
        return true;
    *error = status;
    return false;
}
