/*
 * Takes a proposal through the Multisig page in three steps: propose, list, then select a row to
 * have it reviewed. The first two go through pressOnMultisig, and its status line decides whether
 * to go on. That line is stored in error each time, so error holds text even after a success.
 */
#include "support/RealProposal.h"

#include "support/WidgetText.h"
#include "ui/MainWindow.h"
#include "ui/MultisigFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

QString pressOnMultisig(MainWindow* window, const char* button)
{
    QWidget* page = window->page(MainWindow::multisigTab);
    auto* pressed = page->findChild<QPushButton*>(button);
    QTest::mouseClick(pressed, Qt::LeftButton);
    // Waits up to 20 seconds for the button to be enabled again, which counts as the job's end.
    if (!QTest::qWaitFor([pressed] { return pressed->isEnabled(); }, 20000))
        return QStringLiteral("the job did not end");
    return page->findChild<QLabel*>("statusLine")->text();
}

bool realProposal(MainWindow* window, const QString& name, QString* error)
{
    QWidget* page = window->page(MainWindow::multisigTab);
    page->findChild<QLineEdit*>("lineEditProposer")->clear();
    typeInto(page, "lineEditProposer", "eosio");
    typeInto(page, "lineEditProposalName", name);
    typeInto(page, "lineEditRequested", "eosio@active");
    *error = pressOnMultisig(window, "pushButtonPropose");
    if (*error != QString("The node accepted proposal %1.").arg(name))
        return false;
    *error = pressOnMultisig(window, "pushButtonList");
    if (!error->startsWith("eosio has"))
        return false;
    auto* list = page->findChild<QListWidget*>("listWidgetProposals");
    // Chosen by position, not by the name just proposed.
    list->setCurrentRow(0);
    auto* approvals = page->findChild<QLabel*>("labelApprovals");
    // Any text in the approvals label counts as the review having come.
    if (QTest::qWaitFor([approvals] { return !approvals->text().isEmpty(); }, 20000))
        return true;
    *error = page->findChild<QLabel*>("statusLine")->text();
    return false;
}
