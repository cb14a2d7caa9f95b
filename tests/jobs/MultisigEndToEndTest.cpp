/*
 * Drives the main window against a local node and checks what the Multisig page shows at each
 * stage of a proposal. A new fixture per test starts the node, opens the window, unlocks a wallet
 * and fills in the Push page, because a proposal is built from that page's fields. The tests then
 * find widgets by object name, type, press buttons and compare labels, list rows and sections of
 * the Output panel. Steps within a test depend on what the node holds after the step before, so
 * their order matters.
 */
#include "support/DevKeys.h"
#include "support/JobFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/ModalScript.h"
#include "support/RealProposal.h"
#include "support/UnlockedWallet.h"
#include "support/WidgetText.h"
#include "ui/MainWindow.h"
#include "ui/OutputFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The Multisig page in the window against today's simulated node: the
// Push page's transfer proposed, listed, reviewed decoded, refused where
// eosio.msig refuses, approved and executed, each push's stages in the
// page's Output panel.
class MultisigEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this pair around each test function, and around each row of a data-driven one,
    // so no row sees another's proposals.
    void init();
    void cleanup();

    void proposeReviewApproveExecute();
    void approvalNotRequestedIsRefused();
    void refusedBeforeAnythingIsSent_data();
    void refusedBeforeAnythingIsSent();

private:
    // These helpers look the widgets up again on each call and need a live fixture with its window
    // open.
    QWidget* page() const { return fixture->window()->page(MainWindow::multisigTab); }
    OutputFrame* panel() const { return page()->findChild<OutputFrame*>(); }
    QString text(const char* label) const { return page()->findChild<QLabel*>(label)->text(); }
    void as(const QString& level);

    std::unique_ptr<JobFixture> fixture;
};

void MultisigEndToEndTest::init()
{
    fixture = std::make_unique<JobFixture>();
    // A failed check returns from init and Qt Test then skips the test body, so no test runs
    // against a node that did not start.
    QVERIFY2(fixture->startNode({"--profile", "today"}), qPrintable(fixture->error()));
    fixture->openWindow();
    unlockedWallet(fixture->wallets, "default", {devPrivateKey});
    QWidget* push = fixture->window()->page(MainWindow::pushTab);
    // The quantity and memo typed here are what the review is later searched for.
    typeInto(push, "lineEditContractAccount", "eosio.token");
    typeInto(push, "lineEditContractAction", "transfer");
    setPlainText(push, "textEditAction",
        R"({"from": "eosio", "to": "eosio.token", "quantity": "2.5000 SYS", "memo": "proposed"})");
    typeInto(push, "lineEditPermission", "eosio");
}

void MultisigEndToEndTest::cleanup()
{
    // The leaks are asked for while the fixture still exists, but judged after the reset: a failed
    // check returns at once and would otherwise leave the fixture alive.
    const QStringList leaked = fixture->leaks();
    fixture.reset();
    QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join('\n')));
}

void MultisigEndToEndTest::as(const QString& level)
{
    // The page fills this field itself with a level it offers, so it is emptied before another is
    // typed.
    page()->findChild<QLineEdit*>("lineEditAs")->clear();
    typeInto(page(), "lineEditAs", level);
}

void MultisigEndToEndTest::proposeReviewApproveExecute()
{
    QString error;
    QVERIFY2(realProposal(fixture->window(), "payout", &error), qPrintable(error));
    QVERIFY2(text("labelPushActions").endsWith("1 action, packed as a push packs them: eosio.token::transfer (eosio)."),
        qPrintable(text("labelPushActions")));
    // Proposing does not count as approving: eosio is both the proposer and the one level asked
    // for, yet the count starts at 0 of 1.
    QCOMPARE(page()->findChild<QListWidget*>("listWidgetProposals")->item(0)->text(),
        QString("payout — approved by 0 of 1"));
    const QString review = plainText(page(), "textEditReview");
    QVERIFY2(review.contains("\"quantity\": \"2.5000 SYS\"") && review.contains("\"memo\": \"proposed\""),
        qPrintable(review));
    QVERIFY2(
        text("labelApprovals").contains("Asked for, not yet given: eosio@active"), qPrintable(text("labelApprovals")));
    QVERIFY(text("labelApprovals").contains("Not yet approved enough to execute."));
    // The first level asked for is offered to approve as.
    QCOMPARE(page()->findChild<QLineEdit*>("lineEditAs")->text(), QString("eosio@active"));

    const QString early = pressOnMultisig(fixture->window(), "pushButtonExec");
    QVERIFY2(early.contains("transaction authorization failed") && early.contains("needs more approvals"),
        qPrintable(early));
    // The refusal belongs to the push_transaction stage, so it came from the node and not from a
    // check in the page.
    QVERIFY2(section(panel(), 3).title.startsWith("push_transaction"), qPrintable(section(panel(), 3).title));

    QCOMPARE(pressOnMultisig(fixture->window(), "pushButtonApprove"),
        QString("The node accepted the approval. List the proposals again to see it."));
    QVERIFY(section(panel(), 3).request.contains("packed_trx"));
    // The page does not refresh itself after an approval, so the proposals are listed and chosen
    // again.
    QVERIFY(pressOnMultisig(fixture->window(), "pushButtonList").startsWith("eosio has 1 proposal"));
    page()->findChild<QListWidget*>("listWidgetProposals")->setCurrentRow(0);
    // Choosing the row only starts the review. The wait keeps the event loop running for up to 20
    // seconds until the label changes.
    QVERIFY(QTest::qWaitFor([this] { return text("labelApprovals").contains("Approved by: eosio@active ("); }, 20000));
    QVERIFY(text("labelApprovals").contains("Approved enough to execute since"));

    QCOMPARE(pressOnMultisig(fixture->window(), "pushButtonExec"),
        QString("The node accepted the execution. List the proposals again to see it."));
    // The transfer's name in the reply to exec shows that the proposed action ran, not just that
    // exec was accepted.
    QVERIFY2(section(panel(), 3).response.contains("\"name\": \"transfer\""), qPrintable(section(panel(), 3).response));
    QCOMPARE(pressOnMultisig(fixture->window(), "pushButtonList"), QString("eosio has no proposal."));
    QCOMPARE(page()->findChild<QListWidget*>("listWidgetProposals")->count(), 0);
}

// eosio.token, whose key the wallet holds too, was not asked to approve.
void MultisigEndToEndTest::approvalNotRequestedIsRefused()
{
    QString error;
    QVERIFY2(realProposal(fixture->window(), "asked", &error), qPrintable(error));
    as("eosio.token@active");
    const QString refused = pressOnMultisig(fixture->window(), "pushButtonApprove");
    QVERIFY2(refused.contains("approval is not on the list of requested approvals") &&
            refused.contains("approve as one of the approvals it still requests"),
        qPrintable(refused));
}

void MultisigEndToEndTest::refusedBeforeAnythingIsSent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    // The name and level are valid here, so the missing review is the only thing to refuse.
    QTest::newRow("an approval of nothing reviewed")
        << "payout"
        << "eosio@active"
        << "pushButtonApprove"
        << "Choose a proposal in the list first: its review shows what you act on.";
    // Chain names use a to z, 1 to 5 and the dot, so the capital P cannot be kept.
    QTest::newRow("a proposal name the chain reads otherwise") << "Payout"
                                                               << "eosio@active"
                                                               << "pushButtonPropose"
                                                               << "Proposal name";
    QTest::newRow("no approval requested") << "payout"
                                           << ""
                                           << "pushButtonPropose"
                                           << "Requested approvals: name at least one";
}

// A warning box and the status line say what is wrong; the node is sent
// nothing.
void MultisigEndToEndTest::refusedBeforeAnythingIsSent()
{
    QFETCH(QString, name);
    QFETCH(QString, requested);
    QFETCH(QString, button);
    QFETCH(QString, message);
    typeInto(page(), "lineEditProposalName", name);
    typeInto(page(), "lineEditRequested", requested);
    // Opening the window may already have sent requests, so the count is compared with this one
    // and not with zero.
    const int sent = fixture->proxy()->requests().size();
    QList<SeenBox> seen;
    ModalScript script;
    // The script is set up before the click because a modal box holds the click until it is
    // answered.
    script.then(answerBox(&seen));
    QTest::mouseClick(page()->findChild<QPushButton*>(qPrintable(button)), Qt::LeftButton);
    QVERIFY(script.finished());
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen[0].text.startsWith(message), qPrintable(seen[0].text));
    QVERIFY(text("statusLine").startsWith(message));
    // A request sent late would be missed by an immediate count, so it gets 200 ms to reach the
    // proxy.
    QTest::qWait(200);
    QCOMPARE(fixture->proxy()->requests().size(), sent);
}

QTEST_MAIN(MultisigEndToEndTest)
#include "MultisigEndToEndTest.moc"
