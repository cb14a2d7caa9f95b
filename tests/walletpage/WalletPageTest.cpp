/*
 * Drives the Wallet page and its dialogs through their widgets, then checks the rows, the status
 * line, the message boxes and the wallet files that result. A case usually writes its wallet
 * files, builds the page on wallets(), queues one handler per expected window in a ModalScript and
 * clicks; the windows open and are answered before that click returns. init and cleanup give each
 * case its own folder, and the paths hang from the current directory. Started with the print-rows
 * argument, the same executable prints the rows of a store instead of testing, which lets one case
 * check a real restart.
 */
#include "Crypto/EosKey.h"
#include "Wallet/EOSWallet.h"
#include "Wallet/EOSWalletManager.h"
#include "Wallet/WalletName.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/ModalScript.h"
#include "support/ScratchWorkingDir.h"
#include "ui/ErrorBox.h"
#include "ui/WalletFrame.h"
#include "ui/WalletListModel.h"
#include "ui/WalletRowDelegate.h"
#include "ui/WindowStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// A private key text and the public key that belongs to it. Wallets list keys as a map from
// publicKey to wif, so a case can import one half and expect both.
struct KeyPair {
    QString wif;
    QString publicKey;
};

// The first two are published private keys (the EOSIO development key and the
// WIF example of the Bitcoin wiki), the other two were generated with
// @wharfkit/antelope; every public key was derived with @wharfkit/antelope.
const KeyPair keyA {
    "5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvFD3", "EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV"};
const KeyPair keyB {
    "5HueCGU8rMjxEXxiPuD5BDku4MkFqeZyd4dZ1jvhTVqvbTLvyTJ", "EOS6UUbAGbTLLWfY2gAc8XmjGBz2c7WT4fYB5r1L1aHDwAY88ujex"};
const KeyPair keyC {
    "5KXr89KHGjbDCyNV4U135WZnURaAsiFU5nsUD1X7ccKDEYBFYiP", "EOS6GLF9GH3dksmre1J5ht1fdtD8ZvLiZn2uouozQEAvqZf6r39JD"};
const KeyPair keyD {
    "5KXk9HaRsbkZCVFWjA8Jt93PHUErwfJUBgK7VXwoYxeuyoHNQ28", "EOS6uodHTnZznC9zHrE2EvSnvqhF2Q1pmtWxsW8RHt8NZ3RGdQDff"};

// The password of the wallets made by writeWallet; unlockRow and keysInFile count on it. A wallet
// created through the page gets a generated password instead, so those two helpers cannot open it.
const QString fixturePassword = "PWfixture-password";
const QString noKeysText = "No keys, try create wallet or unlock wallets.";
// Passed by the restart case and compared in main, so both sides must go on using this one
// constant.
const char* const printRowsArgument = "--print-rows";

using Button = WalletRowDelegate::Button;

QString dataPath(const QString& file)
{
    // The current directory is read at call time and is the scratch folder of the running case, so
    // a path from here must not be kept for another case.
    return QDir::currentPath() + "/data/" + file;
}

QListView* walletList(const WalletFrame& page)
{
    // The list is found by its object name, which has to stay in step with the page: the row
    // helpers below all go through this lookup.
    return page.findChild<QListView*>("listViewWallets");
}

// "name state" per row, top to bottom, the state as its lock button shows it.
QStringList rowTexts(const WalletFrame& page)
{
    const QAbstractItemModel* model = walletList(page)->model();
    QStringList texts;
    for (int i = 0; i < model->rowCount(); ++i) {
        // The lock state goes through the model's own stateText, so a locked row named alpha reads
        // "alpha locked", the form the cases compare with.
        const QModelIndex row = model->index(i, 0);
        texts << row.data().toString() + ' ' +
                WalletListModel::stateText(row.data(WalletListModel::lockedRole).toBool());
    }
    return texts;
}

QModelIndex rowOf(const WalletFrame& page, const QString& name)
{
    const QAbstractItemModel* model = walletList(page)->model();
    // Searches from the first row for one whole-name match, letter case included. With no match
    // the list is empty and value(0) gives an invalid index, which click checks for.
    const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
    return found.value(0);
}

// Where the list shows a button of the named wallet's row, scrolled into view.
QPoint buttonCentre(const WalletFrame& page, const QString& name, Button button)
{
    QListView* list = walletList(page);
    const QModelIndex row = rowOf(page, name);
    // Scrolling has to come before visualRect, whose rectangle is in viewport coordinates and
    // moves with the scroll position. The buttons are points inside the row, not widgets to look
    // up, so the delegate's own geometry tells where they lie.
    list->scrollTo(row);
    const WalletRowDelegate::Geometry parts = WalletRowDelegate::geometry(list->visualRect(row));
    return (button == Button::import ? parts.import : parts.lock).center();
}

// Clicks a button inside a wallet's row. A failed check here leaves this helper alone: the case is
// marked as failed, but the calling function runs on, so later failures may be mere consequences
// of this one.
void click(const WalletFrame& page, const QString& name, Button button)
{
    QVERIFY2(rowOf(page, name).isValid(), qPrintable(name));
    // The event goes to the viewport because that is the widget whose coordinates buttonCentre
    // returns, and the one in which an item view takes its mouse events.
    QTest::mouseClick(walletList(page)->viewport(), Qt::LeftButton, Qt::NoModifier, buttonCentre(page, name, button));
}

// Clicks an ordinary push button found by object name anywhere below parent, so it serves the page
// as well as a dialog.
void click(QWidget* parent, const char* buttonName)
{
    auto* button = parent->findChild<QPushButton*>(buttonName);
    QVERIFY2(button, buttonName);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Answers the unlock dialog with a password, after noting what it was filled with.
ModalScript::Handler typePassword(const QString& password, const QString& button, QString* prefilled = nullptr)
{
    // The handler runs after this function has returned, so password and button are captured by
    // value. Of prefilled just the pointer is copied: the string it points to must live until the
    // dialog has been answered.
    return [=](QWidget* dialog) {
        auto* field = dialog->findChild<QLineEdit*>("textEditPasswd");
        // The field is read before it is overwritten; the other way round, prefilled would hold
        // the typed password.
        if (prefilled)
            *prefilled = field->text();
        field->setText(password);
        clickLater(dialog, qPrintable(button));
    };
}

// Writes a wallet file as an earlier run would have left it.
void writeWallet(const QString& name, const QList<KeyPair>& keys)
{
    // Works on an EOSWallet directly, not through the store, so the file can exist before
    // wallets() builds its manager. An empty key list still gives a wallet file, only one without
    // keys.
    EOSWallet wallet;
    wallet.setPassword(fixturePassword);
    wallet.setWalletFilePath(dataPath(name + ".wallet"));
    // The wallet is unlocked before the imports, with the password set just above; the keys then
    // go in and the save comes last, so the file holds them.
    wallet.unlock(fixturePassword);
    for (const KeyPair& key : keys)
        QVERIFY(wallet.importKey(key.wif));
    // No path is given here: the file lands at the one set above, where the cases read it back
    // through dataPath.
    QVERIFY(wallet.saveFile(QString()));
}

// Opens the file with a fresh EOSWallet and so tells what is on disk, whatever the store of the
// case holds in memory. The cases compare both to tell a saved key from one that is merely held.
// Gives a map from public key to private key.
QMap<QString, QString> keysInFile(const QString& name)
{
    EOSWallet wallet;
    wallet.setWalletFilePath(dataPath(name + ".wallet"));
    wallet.loadFile(QString());
    wallet.unlock(fixturePassword);
    return wallet.listKeys();
}

// The keys dialog's list: wallet and public key of each, no private key.
QString publicKeysText(const QList<QPair<QString, KeyPair>>& keys)
{
    // Spells out the JSON by hand, with its indentation and member order, so a comparison covers
    // the layout too.
    QString text = "[\n";
    for (int i = 0; i < keys.size(); ++i) {
        text += "    {\n        \"public_key\": \"" + keys[i].second.publicKey + "\",\n        \"wallet\": \"" +
            keys[i].first + "\"\n    }";
        // A comma follows each entry but the last: with three keys, i + 1 is 1, 2 and 3, so the
        // first two entries get ",\n" and the third a bare line break.
        text += i + 1 < keys.size() ? ",\n" : "\n";
    }
    return text + "]\n";
}

// Builds the page on a store of the working folder and prints its rows: a
// restart.
int printRows()
{
    // The parent process starts this one in its own scratch folder, so the same data folder is
    // read here by a manager that shares no memory with the first. The page is never shown: its
    // model is enough to list the rows.
    EOSWalletManager wallets(QDir::currentPath() + "/data");
    WalletFrame page(wallets);
    QTextStream(stdout) << rowTexts(page).join('\n') << '\n';
    return 0;
}

} // namespace

// The Wallet page and its dialogs, driven through their widgets. Each case
// runs in a fresh working folder, with a wallet store of its own made there
// when the case first needs it: after the files the case writes first.
class WalletPageTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each run of a test function, and a function with
    // data runs once per row, so rows share no files and no store.
    void init();
    void cleanup();

    // Qt Test finds the data of a function by name: the slot called like the test plus _data fills
    // its table. Renaming one without the other would leave the test without rows.
    void firstStartCreatesDefault_data();
    void firstStartCreatesDefault();
    void createRefusals_data();
    void createRefusals();
    void rowsInNameOrderThenAppendedAndLockedAfterRestart();
    void lockAndUnlock_data();
    void lockAndUnlock();
    void unlockTellsWhyTheFileKeepsItLocked();
    void importOnLockedRowRefused_data();
    void importOnLockedRowRefused();
    void importKey_data();
    void importKey();
    void importKeyFile_data();
    void importKeyFile();
    void saveFailuresReachTheUser();
    void keysDialogWithoutKeys_data();
    void keysDialogWithoutKeys();
    void keysDialogListsUnlockedWalletsInNameOrder();
    void privateKeyShownOnlyForWalletPassword_data();
    void privateKeyShownOnlyForWalletPassword();
    void createKeyPair_data();
    void createKeyPair();
    void createKeyPairNotSaved();

private:
    // These helpers are kept out of the private slots, since Qt Test would take a slot without
    // parameters for a test case.
    void unlockRow(WalletFrame& page, const QString& name);
    QString keysDialogText(WalletFrame& page);

    EOSWalletManager& wallets();

    // Declared before the store so that it is destroyed after it: the store works on files inside
    // this folder. cleanup keeps the same order by hand.
    std::unique_ptr<ScratchWorkingDir> folder;
    std::unique_ptr<EOSWalletManager> store;
};

void WalletPageTest::init()
{
    // The scratch folder comes first: the relative "data" in the next step, like the paths built
    // later, is resolved against the current directory.
    folder = std::make_unique<ScratchWorkingDir>();
    QVERIFY(QDir().mkpath("data"));
}

void WalletPageTest::cleanup()
{
    // A case that failed halfway can leave a dialog open. Closing one may bring another to the
    // top, so the loop asks again until no modal window is active.
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    // The store goes before the folder it works on. No page refers to it any more, as the pages
    // are locals of the test functions and have ended by now.
    store.reset();
    folder.reset();
}

EOSWalletManager& WalletPageTest::wallets()
{
    // Built on the first call and shared for the rest of the case, so the page and the checks see
    // the same manager. Wallet files written after that call are not part of what it read from the
    // folder.
    if (!store)
        store = std::make_unique<EOSWalletManager>(QDir::currentPath() + "/data");
    return *store;
}

void WalletPageTest::unlockRow(WalletFrame& page, const QString& name)
{
    // The script lives just for this one dialog and is gone on return, so a case creates its own
    // script after its calls to unlockRow.
    ModalScript script;
    script.then(typePassword(fixturePassword, "pushButtonOk"));
    click(page, name, Button::lock);
    QVERIFY(script.finished());
    // The row itself is asked, so a dialog that was answered without unlocking the wallet is
    // noticed here and not in some later step.
    QVERIFY(!rowOf(page, name).data(WalletListModel::lockedRole).toBool());
}

// Opens the keys dialog, takes its text and closes it again. When no dialog comes up, the
// placeholder text is returned, so the caller's comparison fails with a readable value instead of
// an empty one.
QString WalletPageTest::keysDialogText(WalletFrame& page)
{
    ModalScript script;
    QString shown = "(no dialog)";
    script.then([&shown](QWidget* dialog) {
        shown = dialog->findChild<QTextEdit*>("textEditKeys")->toPlainText();
        clickLater(dialog, "pushButton");
    });
    QTest::mouseClick(page.findChild<QPushButton*>("pushButtonViewUnlockedKeys"), Qt::LeftButton);
    return shown;
}

void WalletPageTest::firstStartCreatesDefault_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("password saved") << true;
    QTest::newRow("save unticked") << false;
}

void WalletPageTest::firstStartCreatesDefault()
{
    QFETCH(bool, save);
    // The folder made by init is removed before wallets() runs, because it is the building of the
    // manager and the page that should bring it back.
    QDir("data").removeRecursively();
    WalletFrame page(wallets());
    page.show();
    QVERIFY(QDir("data").exists());
    // Starting up makes the folder but no wallet: "default" appears only after the button is
    // pressed.
    QCOMPARE(rowTexts(page), QStringList());

    ModalScript script;
    QString title, password, copied;
    bool tickedAtOpen = false;
    // The handler fills locals of this function by reference, which works because it runs while
    // the click below is still in progress.
    script.then([&, save](QWidget* dialog) {
        title = dialog->windowTitle();
        password = dialog->findChild<QTextEdit*>("textEditPasswd")->toPlainText();
        QTest::mouseClick(dialog->findChild<QPushButton*>("pushButtonCopyPassword"), Qt::LeftButton);
        copied = QApplication::clipboard()->text();
        auto* box = dialog->findChild<QCheckBox*>("checkBoxSavePasswd");
        // The state of the box is noted before it is changed, as the first look must find it
        // ticked in both data rows.
        tickedAtOpen = box->isChecked();
        box->setChecked(save);
        clickLater(dialog, "pushButtonOk");
    });
    // Nothing was typed as a name, and the wallet comes out as "default".
    click(&page, "pushButtonCreateAccount");
    QVERIFY(script.finished());
    QCOMPARE(title, QString("Wallet password"));
    QCOMPARE(password.size(), 53);
    QCOMPARE(copied, password);
    QVERIFY(password.startsWith("PW"));
    QVERIFY(tickedAtOpen);
    QCOMPARE(rowTexts(page), QStringList {"default unlocked"});
    QVERIFY(QFile::exists(dataPath("default.wallet")));

    // The script has no handler left, so a window opened by locking would count as unexpected at
    // the end of the case.
    click(page, "default", Button::lock);
    QCOMPARE(rowTexts(page), QStringList {"default locked"});

    QString prefilled = "(no dialog)";
    // OK is pressed without typing, so the unlock can succeed only through a password the page
    // saved and filled in itself.
    script.then([&prefilled](QWidget* dialog) {
        prefilled = dialog->findChild<QLineEdit*>("textEditPasswd")->text();
        clickLater(dialog, "pushButtonOk");
    });
    // Without a saved password the field is empty, and OK says so.
    QList<SeenBox> noPassword;
    // With the password saved the unlock ends after one dialog. Without it a box follows, and its
    // answer must be queued before the click, since the click returns only when both windows are
    // gone.
    if (!save)
        script.then(answerBox(&noPassword));
    click(page, "default", Button::lock);
    QCOMPARE(prefilled, save ? password : QString());
    QCOMPARE(noPassword.size(), save ? 0 : 1);
    QCOMPARE(rowTexts(page), QStringList {save ? "default unlocked" : "default locked"});

    // "default" now exists on disk, made in this run: the manager refuses it.
    QList<SeenBox> boxes;
    // The name field is still empty, so this second press asks for "default" again.
    script.then(answerBox(&boxes));
    click(&page, "pushButtonCreateAccount");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes[0].text, QString("A wallet named \"default\" already exists: choose another name."));
    QCOMPARE(rowTexts(page).size(), 1);
    QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join("; ")));
}

void WalletPageTest::createRefusals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("text");
    const int warning = QMessageBox::Warning;
    // The rule text comes from the application's own constant, so rewording it there does not
    // break these rows.
    const QString invalid = walletNameRule;
    // An empty name means "default". As the user typed nothing, the box asks for a name here,
    // whereas a typed "default" is told to choose another.
    QTest::newRow("empty name with default on disk")
        << "" << warning << "A wallet named \"default\" already exists: type a name for the new wallet.";
    QTest::newRow("existing name") << "alpha" << warning
                                   << "A wallet named \"alpha\" already exists: choose another name.";
    QTest::newRow("default typed") << "default" << warning
                                   << "A wallet named \"default\" already exists: choose another name.";
    QTest::newRow("parent folder") << "../escape" << warning << invalid;
    QTest::newRow("inner slash") << "a/b" << warning << invalid;
    QTest::newRow("backslash") << "a\\b" << warning << invalid;
    QTest::newRow("dot") << "." << warning << invalid;
    QTest::newRow("dot dot") << ".." << warning << invalid;
    QTest::newRow("hidden") << ".hidden" << warning << invalid;
    QTest::newRow("control character") << "a\tb" << warning << invalid;
    // The one invalid name whose box is compared whole, with the sentence put before the rule; the
    // others are compared by the rule at its end.
    QTest::newRow("space") << "my wallet" << warning << "\"my wallet\" has a space. " + invalid;
}

void WalletPageTest::createRefusals()
{
    QFETCH(QString, typed);
    QFETCH(int, icon);
    QFETCH(QString, text);
    // Both wallets must be on disk before the page exists. The bytes of alpha are kept to show
    // later that a refused creation leaves an existing file as it was.
    writeWallet("default", {});
    writeWallet("alpha", {});
    const QByteArray alphaBytes = readAll(dataPath("alpha.wallet"));
    WalletFrame page(wallets());
    page.show();
    const QStringList before = rowTexts(page);
    QCOMPARE(before, (QStringList {"alpha locked", "default locked"}));

    ModalScript script;
    QList<SeenBox> boxes;
    script.then(answerBox(&boxes));
    page.findChild<QLineEdit*>("lineEditWalletName")->setText(typed);
    click(&page, "pushButtonCreateAccount");

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(int(boxes[0].icon), icon);
    QCOMPARE(boxes[0].title, QString("Error"));
    // A row that expects just the rule accepts a box with more text before it. The row with a
    // space expects more than the rule, so it has to match in full.
    QVERIFY2(
        boxes[0].text == text || (text == walletNameRule && boxes[0].text.endsWith(text)), qPrintable(boxes[0].text));
    // The status line says it too, in red.
    auto* status = page.findChild<QLabel*>("statusLine");
    // Contained, not equal: the line may put words of its own around the text of the box.
    QVERIFY2(status->text().contains(boxes[0].text), qPrintable(status->text()));
    QVERIFY(status->styleSheet().contains("rgb(255, 90, 90)"));
    QVERIFY(!boxes[0].hasParent);
    QCOMPARE(boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join("; ")));
    QCOMPARE(rowTexts(page), before);
    // Hidden entries are listed too, so a file made for ".hidden", or a leftover of a broken-off
    // save, would show up.
    QCOMPARE(QDir("data").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList {"alpha.wallet", "default.wallet"}));
    // A name that climbs out of the store would land here: "../escape" taken from data leads to
    // this folder, which must hold nothing but data.
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList {"data"});
    QCOMPARE(readAll(dataPath("alpha.wallet")), alphaBytes);
    // The refused name stays in the field, so the user can mend it.
    QCOMPARE(page.findChild<QLineEdit*>("lineEditWalletName")->text(), typed);
}

void WalletPageTest::rowsInNameOrderThenAppendedAndLockedAfterRestart()
{
    for (const char* name : {"charlie", "alpha", "Bravo"})
        writeWallet(name, {});
    WalletFrame page(wallets());
    page.show();
    // The order goes by character code, not by alphabet: B is 66 and a is 97, so Bravo stands
    // before alpha.
    QCOMPARE(rowTexts(page), (QStringList {"Bravo locked", "alpha locked", "charlie locked"}));

    ModalScript script;
    // One password dialog per wallet to be created; the handlers are used up in the order they
    // were queued.
    for (int i = 0; i < 2; ++i)
        script.then([](QWidget* dialog) { clickLater(dialog, "pushButtonOk"); });
    auto* name = page.findChild<QLineEdit*>("lineEditWalletName");
    name->setText("aaa");
    click(&page, "pushButtonCreateAccount");
    name->setText("zed");
    click(&page, "pushButtonCreateAccount");
    QVERIFY(script.finished());
    // New rows go to the end in the order of creation: aaa stays fourth although it would sort
    // between Bravo and alpha.
    QCOMPARE(rowTexts(page),
        (QStringList {"Bravo locked", "alpha locked", "charlie locked", "aaa unlocked", "zed unlocked"}));

    QProcess restart;
    // The second process builds its data path from its current directory, so it has to start in
    // this scratch folder to see the same wallets.
    restart.setWorkingDirectory(QDir::currentPath());
    restart.start(QCoreApplication::applicationFilePath(), {printRowsArgument});
    // Gives the second process up to 30 seconds; if it has not ended by then the case fails
    // instead of hanging.
    QVERIFY(restart.waitForFinished(30000));
    QCOMPARE(restart.exitCode(), 0);
    // The output ends with a line break, which would give an empty last piece; skipping empty
    // parts drops it. After the restart aaa has moved to its sorted place, and the two wallets
    // that were unlocked here are locked.
    QCOMPARE(QString::fromUtf8(restart.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
        (QStringList {"Bravo locked", "aaa locked", "alpha locked", "charlie locked", "zed locked"}));
}

void WalletPageTest::lockAndUnlock_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shown");
    // The status line; a failure is also told in a box.
    QTest::addColumn<QString>("told");
    const QString wrong = "The password does not unlock wallet alpha: it is wrong. A password is used exactly as "
                          "typed, spaces and letter case included.";
    QTest::newRow("right password") << fixturePassword << "pushButtonOk"
                                    << "unlocked"
                                    << "Wallet alpha is unlocked.";
    QTest::newRow("wrong password") << "PWnot-the-password"
                                    << "pushButtonOk"
                                    << "locked"
                                    << "unlock failed: " + wrong;
    // The right password with one space added must fail: what is typed is not trimmed.
    QTest::newRow("trailing space") << fixturePassword + ' ' << "pushButtonOk"
                                    << "locked"
                                    << "unlock failed: " + wrong;
    QTest::newRow("empty password") << ""
                                    << "pushButtonOk"
                                    << "locked"
                                    << "unlock failed: No password was typed for wallet alpha.";
    // The password is the right one, so a wallet that stays locked shows that Cancel did it.
    // Nothing is told, and the status line stays empty.
    QTest::newRow("cancel with right password") << fixturePassword << "pushButtonCancel"
                                                << "locked"
                                                << "";
}

void WalletPageTest::lockAndUnlock()
{
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, shown);
    QFETCH(QString, told);
    writeWallet("alpha", {keyA});
    WalletFrame page(wallets());
    page.show();
    QCOMPARE(rowTexts(page), QStringList {"alpha locked"});

    ModalScript script;
    QString prefilled = "(no dialog)";
    QString name;
    // typePassword returns a handler, which is called on the spot with the same dialog; wrapping
    // it like this lets the wallet name be read first.
    script.then([&](QWidget* dialog) {
        name = dialog->findChild<QLabel*>("labelWalletName")->text();
        typePassword(typed, button, &prefilled)(dialog);
    });
    QList<SeenBox> boxes;
    // The expected status line decides whether a box is due: a refusal has the form "unlock
    // failed: reason", and the other lines lack " failed: ".
    const bool refused = told.contains(" failed: ");
    if (refused)
        script.then(answerBox(&boxes));
    click(page, "alpha", Button::lock);
    QVERIFY(script.finished());
    QCOMPARE(page.findChild<QLabel*>("statusLine")->text(), told);
    // section(..., 1) takes what follows the first separator, so "unlock failed: No password was
    // typed for wallet alpha." leaves the sentence the box must show. That a box was seen follows
    // from the finished script above.
    if (refused)
        QCOMPARE(boxes[0].text, told.section(" failed: ", 1));
    QCOMPARE(name, QString("alpha"));
    // The wallet came from writeWallet and not from the page, so there is no saved password to
    // fill in.
    QCOMPARE(prefilled, QString());
    QCOMPARE(rowTexts(page), QStringList {"alpha " + shown});
    EOSWalletManager* manager = &wallets();
    // The row and the manager are asked separately, so a list that shows a stale state does not
    // pass.
    QCOMPARE(manager->isLocked("alpha"), shown == "locked");

    if (shown == "unlocked") {
        // Locking asks nothing: any window now would be unexpected.
        click(page, "alpha", Button::lock);
        QCOMPARE(rowTexts(page), QStringList {"alpha locked"});
        QVERIFY(manager->isLocked("alpha"));
        QCOMPARE(page.findChild<QLabel*>("statusLine")->text(), QString("Wallet alpha is locked."));
    }
    QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join("; ")));
}

// The page listed the wallet without reading its file, which became a link
// before the unlock: the unlock refuses it and says so, and the row stays
// locked.
void WalletPageTest::unlockTellsWhyTheFileKeepsItLocked()
{
    writeWallet("alpha", {keyA});
    WalletFrame page(wallets());
    page.show();
    const QString elsewhere = QDir::currentPath() + "/alpha.elsewhere";
    // The file moves only after the page has listed it. The link then leads to the same, still
    // valid wallet, so the refusal can come from nothing but the link itself.
    QVERIFY(QFile::rename(dataPath("alpha.wallet"), elsewhere));
    QVERIFY(QFile::link(elsewhere, dataPath("alpha.wallet")));

    ModalScript script;
    script.then(typePassword(fixturePassword, "pushButtonOk"));
    QList<SeenBox> boxes;
    script.then(answerBox(&boxes));
    click(page, "alpha", Button::lock);
    QVERIFY(script.finished());
    const QString why = "Wallet alpha stays locked: the file " + dataPath("alpha.wallet") +
        " could not be read: it is a symbolic link, which Ferrowick does not follow.";
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, why);
    QCOMPARE(page.findChild<QLabel*>("statusLine")->text(), "unlock failed: " + why);
    // A reason with a path is long: the line's Copy takes it whole.
    auto* copy = page.findChild<QPushButton*>("statusLineCopy");
    QVERIFY(copy);
    // Emptied first, so a text left from before cannot pass for what Copy put there.
    QApplication::clipboard()->clear();
    copy->click();
    QCOMPARE(QApplication::clipboard()->text(), "unlock failed: " + why);
    QCOMPARE(rowTexts(page), QStringList {"alpha locked"});
    QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join("; ")));
}

void WalletPageTest::importOnLockedRowRefused_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("clicked") << false;
    QTest::newRow("Down then Space from the first row") << true;
}

void WalletPageTest::importOnLockedRowRefused()
{
    QFETCH(bool, byKeyboard);
    writeWallet("alpha", {});
    writeWallet("beta", {});
    WalletFrame page(wallets());
    page.show();
    ModalScript script;
    QList<SeenBox> boxes;
    // The box is the one window expected: a locked wallet is refused before any import dialog
    // opens.
    script.then(answerBox(&boxes));
    if (byKeyboard) {
        QListView* list = walletList(page);
        // alpha is the first row, so Down moves to beta and Space acts on beta. The box names the
        // wallet, which shows that the key moved the row and did not act on alpha.
        list->setCurrentIndex(rowOf(page, "alpha"));
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Space);
    } else {
        click(page, "beta", Button::import);
    }
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes[0].title, QString("Error"));
    QCOMPARE(boxes[0].text, QString("Wallet beta is locked: unlock it first, then import keys."));
    QCOMPARE(page.findChild<QLabel*>("statusLine")->text(), "import key failed: " + boxes[0].text);
    QVERIFY(!boxes[0].hasParent);
    QCOMPARE(boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join("; ")));
}

void WalletPageTest::importKey_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("added");
    // The status line; a refusal is also told in a box. Where it ends in
    // ": ", the store's reason follows.
    QTest::addColumn<QString>("told");
    // What befalls the wallet while the dialog is open: "locked" or "full disk".
    QTest::addColumn<QString>("fault");
    const QString failed = "import key failed: ";
    const QString noKey = failed + "The key text is no private key: ";
    // Just the last character differs, 3 becoming K. Length and alphabet stay right, so the text
    // gets past those checks and fails on its checksum.
    QString changed = keyA.wif;
    changed.back() = 'K';
    QTest::newRow("valid WIF") << keyA.wif << "pushButtonOk" << true << "The key was imported into wallet alpha."
                               << QString();
    QTest::newRow("valid WIF, pasted with a line break")
        << " " + keyA.wif + "\n"
        << "pushButtonOk" << true << "The key was imported into wallet alpha." << QString();
    QTest::newRow("empty text") << ""
                                << "pushButtonOk" << false
                                << failed + "No key text was typed: paste a private key (WIF or PVT_K1_ text)."
                                << QString();
    // importKey writes alpha with keyB in it, so this row offers a key the wallet has.
    QTest::newRow("key already held") << keyB.wif << "pushButtonOk" << false
                                      << failed + "Wallet alpha already holds the key of " + keyB.publicKey + "."
                                      << QString();
    QTest::newRow("not Base58") << "not a private key"
                                << "pushButtonOk" << false
                                << noKey +
            "it has characters that are not Base58 (0, O, I, l, spaces and signs are "
            "not)." << QString();
    // Two characters short of 51, and still pure Base58, so the length is what gets named.
    QTest::newRow("length") << keyA.wif.left(49) << "pushButtonOk" << false
                            << noKey +
            "its length is not that of a private key (a WIF text has 51 characters). It "
            "has 49 characters."
                            << QString();
    QTest::newRow("checksum") << changed << "pushButtonOk" << false
                              << noKey + "its checksum does not match: a character is mistyped or missing."
                              << QString();
    QTest::newRow("prefix: a public key") << keyA.publicKey << "pushButtonOk" << false
                                          << noKey +
            "its prefix is not that of a private key: a private key is a "
            "WIF text (51 characters, most begin with 5) or begins with "
            "PVT_K1_; EOS and PUB_K1_ begin public keys."
                                          << QString();
    QTest::newRow("wallet locked meanwhile")
        << keyA.wif << "pushButtonOk" << false << failed + "Wallet alpha is locked or gone: the key was not imported."
        << "locked";
    QTest::newRow("wallet file not written") << keyA.wif << "pushButtonOk" << false
                                             << failed + "The key of " + keyA.publicKey +
            " is in wallet alpha only until Ferrowick closes: its file could not be written: "
                                             << "full disk";
    // CANCEL changes nothing: the line still tells of the unlock.
    QTest::newRow("cancel with valid WIF")
        << keyA.wif << "pushButtonCancel" << false << "Wallet alpha is unlocked." << QString();
}

void WalletPageTest::importKey()
{
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(bool, added);
    QFETCH(QString, told);
    QFETCH(QString, fault);
    writeWallet("alpha", {keyB});
    // Taken before the page opens the wallet; the last check compares the file with it byte by
    // byte.
    const QByteArray before = readAll(dataPath("alpha.wallet"));
    // Declared out here so that the limit set by a handler stays in force after the handler ends,
    // through the save that OK starts.
    std::unique_ptr<FileSizeLimit> fullDisk;
    WalletFrame page(wallets());
    page.show();
    unlockRow(page, "alpha");

    ModalScript script;
    QString name;
    // Turns null by itself once the dialog is deleted, so the later handler can ask whether there
    // is still a dialog to cancel.
    QPointer<QWidget> importDialog;
    script.then([&](QWidget* dialog) {
        importDialog = dialog;
        name = dialog->findChild<QLabel*>("labelWalletName")->text();
        dialog->findChild<QTextEdit*>("textEditKey")->setPlainText(typed);
        // The fault has to strike between the opening of the dialog and the press of OK. Earlier,
        // a locked wallet would be refused without a dialog, as importOnLockedRowRefused shows.
        if (fault == "locked")
            wallets().lock("alpha");
        else if (fault == "full disk")
            fullDisk = std::make_unique<FileSizeLimit>(16);
        clickLater(dialog, qPrintable(button));
    });
    // A text that is no key leaves the dialog open to mend it: it is then
    // cancelled.
    QList<SeenBox> boxes;
    const bool refused = told.contains(" failed: ");
    if (refused) {
        script.then([&](QWidget* box) {
            answerBox (&boxes)(box);
            // Cancel is needed only after a complaint about the text itself. The refusal for a key
            // already held names "Wallet alpha" and is left out by that; the full disk row has
            // "wallet alpha" in lower case, which contains does not match, so the fault is asked
            // as well.
            if (importDialog && fault.isEmpty() && !told.contains("Wallet alpha"))
                clickLater(importDialog, "pushButtonCancel");
        });
    }
    click(page, "alpha", Button::import);
    // The limit is lifted at once, before the checks below do their own work.
    fullDisk.reset();
    QVERIFY(script.finished());
    const QString line = page.findChild<QLabel*>("statusLine")->text();
    // Where the store's reason is open, it must at least be there: more than one character after
    // the expected start, the last one a full stop.
    if (told.endsWith(": "))
        QVERIFY2(line.startsWith(told) && line.size() > told.size() + 1 && line.endsWith("."), qPrintable(line));
    else
        QCOMPARE(line, told);
    if (refused) {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, line.section(" failed: ", 1));
    }
    QCOMPARE(name, QString("alpha"));
    QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join("; ")));

    // expected is what the file must hold, held what the unlocked wallet has in memory. On a full
    // disk they part: memory has keyA and keyB, the file keyB alone. Locked meanwhile, the wallet
    // is missing from the unlocked ones, so value gives an empty wallet, while the file still has
    // keyB.
    QMap<QString, QString> expected {{keyB.publicKey, keyB.wif}};
    if (added)
        expected.insert(keyA.publicKey, keyA.wif);
    QMap<QString, QString> held = expected;
    if (fault == "locked")
        held.clear();
    else if (fault == "full disk")
        held.insert(keyA.publicKey, keyA.wif);
    QCOMPARE(wallets().listKeys(state_unlocked).value("alpha").listKeys(), held);
    QCOMPARE(keysInFile("alpha"), expected);
    // The bytes change exactly when the key was added: a refused or failed import leaves the file
    // as it was, even when the write was tried and failed.
    QCOMPARE(readAll(dataPath("alpha.wallet")) != before, added);
}

void WalletPageTest::importKeyFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("told");

    QTest::newRow("a new key, a repeat and a key already held")
        << QByteArray(keyA.wif.toLatin1() + "\r\n\r\n" + keyB.wif.toLatin1() + "\r\n" + keyA.wif.toLatin1() + "\r\n")
        << true << QMessageBox::Information << "Import key"
        << QStringList {
               "Imported 1 key(s) into alpha.", "line 3 (already in the wallet)", "line 4 (the key of line 1)"};
    // The first line is a good key, yet nothing goes in: one bad line refuses the whole file.
    QTest::newRow("a line that is no key")
        << QByteArray(keyA.wif.toLatin1() + "\nnot a key\n") << false << QMessageBox::Warning << "Error"
        << QStringList {"Nothing was imported", "line 2: it has characters that are not Base58"};
    QTest::newRow("no key at all") << QByteArray("\n \n") << false << QMessageBox::Warning << "Error"
                                   << QStringList {"The file holds no private key."};
    // The bytes are a marker, not the file's content: importKeyFile makes a file of that size
    // instead of carrying it in the table.
    QTest::newRow("too large for a key list")
        << QByteArray("17 MiB") << false << QMessageBox::Warning << "Error" << QStringList {"larger than 16 MiB"};
}

// The dialog closes once keys are added and stays open otherwise; no box
// ever shows a key text.
void WalletPageTest::importKeyFile()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, added);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QString, title);
    QFETCH(QStringList, told);
    writeWallet("alpha", {keyB});
    const QString path = QDir::current().absoluteFilePath("keys.txt");
    QFile keys(path);
    QVERIFY(keys.open(QIODevice::WriteOnly));
    // Growing the empty file sets its size to 17 * 1024 * 1024 = 17825792 bytes without building
    // such a buffer in memory.
    if (file == "17 MiB")
        QVERIFY(keys.resize(17 * 1024 * 1024));
    else
        keys.write(file);
    // Closed before the page reads it, so the bytes written are no longer held in the buffer of
    // this QFile.
    keys.close();
    WalletFrame page(wallets());
    page.show();
    unlockRow(page, "alpha");

    ModalScript script;
    QPointer<QWidget> importDialog;
    QList<SeenBox> boxes;
    bool stayedOpen = false;
    // Three windows follow one another: the import dialog, the file dialog it opens, and the box
    // with the result. Each gets the handler queued in its turn.
    script.then([&](QWidget* dialog) {
        importDialog = dialog;
        clickLater(dialog, "pushButtonImportFile");
    });
    script.then([&](QWidget* dialog) {
        // Inside a handler a failed check leaves just the handler: the file dialog would stay
        // unanswered by it, and the case is marked as failed.
        QVERIFY(qobject_cast<QFileDialog*>(dialog));
        chooseFileLater(dialog, path);
    });
    script.then([&](QWidget* box) {
        answerBox (&boxes)(box);
        // Once the box is gone, the import dialog has closed itself or not.
        auto* check = new QTimer(&script);
        // check is captured by value because the local pointer is gone when the timer first fires;
        // the other names belong to the test function, which is still waiting in the click.
        connect(check, &QTimer::timeout, [&, check] {
            // The box is still up: look again in 5 ms.
            if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                return;
            check->stop();
            stayedOpen = importDialog && importDialog->isVisible();
            // An import dialog that stayed open has to be cancelled, or the click that opened it
            // would not return.
            if (stayedOpen)
                clickLater(importDialog, "pushButtonCancel");
        });
        check->start(5);
    });
    click(page, "alpha", Button::import);
    QVERIFY(script.finished());
    QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join("; ")));

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, icon);
    QCOMPARE(boxes[0].title, title);
    QVERIFY(!boxes[0].hasParent);
    for (const QString& part : told)
        QVERIFY2(boxes[0].text.contains(part), qPrintable(boxes[0].text));
    QVERIFY(!boxes[0].text.contains(keyA.wif) && !boxes[0].text.contains(keyB.wif));
    QCOMPARE(stayedOpen, !added);

    QMap<QString, QString> expected {{keyB.publicKey, keyB.wif}};
    if (added)
        expected.insert(keyA.publicKey, keyA.wif);
    // Nothing apart from keyB may be in memory or in the file unless the import went through, so a
    // list that was refused halfway cannot leave a first key behind.
    QCOMPARE(wallets().listKeys(state_unlocked).value("alpha").listKeys(), expected);
    QCOMPARE(keysInFile("alpha"), expected);
}

void WalletPageTest::saveFailuresReachTheUser()
{
    WalletFrame page(wallets());
    page.show();
    // The manager has read its folder; without it every save fails.
    QVERIFY(QDir("data").removeRecursively());

    QList<SeenBox> boxes;
    {
        // The block ends this script before keysDialogText starts its own at the end of the case.
        ModalScript script;
        // The order of the windows is part of the test: the box about the wallet file, the dialog
        // with the new password, then the box about the passwords file once OK tries to save it.
        script.then(answerBox(&boxes));
        script.then([](QWidget* dialog) { clickLater(dialog, "pushButtonOk"); });
        script.then(answerBox(&boxes));
        page.findChild<QLineEdit*>("lineEditWalletName")->setText("alpha");
        click(&page, "pushButtonCreateAccount");
        QVERIFY(script.finished());
        // The failed saves do not undo the creation: the wallet is listed and unlocked, so a key
        // can be imported into it next.
        QCOMPARE(rowTexts(page), QStringList {"alpha unlocked"});

        script.then([](QWidget* dialog) {
            dialog->findChild<QTextEdit*>("textEditKey")->setPlainText(keyA.wif);
            clickLater(dialog, "pushButtonOk");
        });
        script.then(answerBox(&boxes));
        click(page, "alpha", Button::import);
        QVERIFY(script.finished());
        QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join("; ")));
    }

    // The new wallet's file, the passwords file, the wallet file again.
    QCOMPARE(boxes.size(), 3);
    for (const SeenBox& box : boxes) {
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.title, QString("Error"));
        QVERIFY2(box.text.contains("could not be written"), qPrintable(box.text));
        QVERIFY(!box.hasParent);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    QVERIFY(boxes[1].text.contains("password"));
    // The key is kept in memory: it is still listed.
    QCOMPARE(keysDialogText(page), publicKeysText({{"alpha", keyA}}));
}

void WalletPageTest::createKeyPair_data()
{
    QTest::addColumn<QStringList>("walletNames");
    // The row clicked before Create key pair; none when empty.
    QTest::addColumn<QString>("chosen");
    // The box shown; none when the key is made in the chosen wallet.
    QTest::addColumn<QString>("refused");
    QTest::newRow("unlocked wallet chosen") << QStringList({"alpha", "beta"}) << "beta" << QString();
    // With a single wallet there is nothing to choose between, so it is taken even with no row
    // selected.
    QTest::newRow("the only wallet, none chosen") << QStringList({"beta"}) << QString() << QString();
    QTest::newRow("none chosen of two") << QStringList({"alpha", "beta"}) << QString()
                                        << "Choose a wallet in the list, then press Create key pair.";
    QTest::newRow("locked wallet chosen") << QStringList({"alpha", "beta"}) << "alpha"
                                          << "Wallet alpha is locked: unlock it first, then create the key pair.";
}

// A key pair made in the wallet of the chosen row, beta, the one unlocked:
// the wallet's file holds it, its public key is shown with Copy, and the
// private key nowhere on the page. A locked wallet or no choice is told,
// and nothing is made.
void WalletPageTest::createKeyPair()
{
    QFETCH(QStringList, walletNames);
    QFETCH(QString, chosen);
    QFETCH(QString, refused);
    for (const QString& name : walletNames)
        writeWallet(name, {});
    WalletFrame page(wallets());
    page.show();
    unlockRow(page, "beta");
    // The click that unlocked beta may have made its row the current one. The choice is therefore
    // set outright, and an invalid index clears it for the rows that choose nothing.
    walletList(page)->setCurrentIndex(chosen.isEmpty() ? QModelIndex() : rowOf(page, chosen));

    ModalScript script;
    QList<SeenBox> boxes;
    // Queued in all the rows, though a successful creation opens no box: there the handler must be
    // left over, which the check for an unfinished script tests further down.
    script.then(answerBox(&boxes));
    click(&page, "pushButtonCreateKeyPair");
    auto* shown = page.findChild<QLineEdit*>("lineEditNewPublicKey");
    auto* copy = page.findChild<QPushButton*>("pushButtonCopyNewPublicKey");
    const QString status = page.findChild<QLabel*>("statusLine")->text();
    if (!refused.isEmpty()) {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(boxes[0].text, refused);
        QCOMPARE(status, "create key pair failed: " + refused);
        QVERIFY(!shown->isVisible() && !copy->isVisible());
        // Both files are looked at, not just that of the chosen wallet, so a key put into the
        // wrong one would be found.
        for (const QString& name : walletNames)
            QVERIFY(keysInFile(name).isEmpty());
        return;
    }
    QVERIFY(!script.finished());
    QCOMPARE(status, QString("Wallet beta holds a new key pair; its public key is below the list."));
    const QMap<QString, QString> stored = keysInFile("beta");
    QCOMPARE(stored.size(), 1);
    const QString publicKey = stored.firstKey();
    // The key is random, so there is no fixed value to compare with. The public key is derived
    // again from the stored private key and must equal the one it is filed under.
    QCOMPARE(QString::fromStdString(eos_key::get_eos_public_key_by_wif(stored.first().toStdString())), publicKey);
    QVERIFY(shown->isVisible() && shown->isReadOnly() && copy->isVisible());
    QCOMPARE(shown->text(), publicKey);
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), publicKey);
    // The private key is known only from the file, so the labels are searched for that very text.
    for (const QLabel* label : page.findChildren<QLabel*>())
        QVERIFY(!label->text().contains(stored.first()));
}

// A wallet file that cannot be written: the reason is told, the key kept
// in memory as an import keeps it, and no key is shown as made.
void WalletPageTest::createKeyPairNotSaved()
{
    writeWallet("alpha", {});
    WalletFrame page(wallets());
    page.show();
    unlockRow(page, "alpha");
    // Removed after the unlock, which needs the file; from here on the wallet cannot be saved.
    QVERIFY(QDir("data").removeRecursively());
    ModalScript script;
    QList<SeenBox> boxes;
    script.then(answerBox(&boxes));
    click(&page, "pushButtonCreateKeyPair");
    QCOMPARE(boxes.size(), 1);
    // The new key is random, so its public key is taken from the unlocked wallet in memory and
    // then put into the expected message.
    const QStringList held = wallets().listKeys(state_unlocked).value("alpha").listKeys().keys();
    QCOMPARE(held.size(), 1);
    QVERIFY2(boxes[0].text.startsWith(QString("The new key %1 is in wallet alpha only until Ferrowick closes: its "
                                              "file could not be written: ")
                                          .arg(held[0])),
        qPrintable(boxes[0].text));
    QVERIFY(!page.findChild<QLineEdit*>("lineEditNewPublicKey")->isVisible());
}

void WalletPageTest::keysDialogWithoutKeys_data()
{
    QTest::addColumn<bool>("unlock");
    QTest::newRow("only a locked wallet with a key") << false;
    QTest::newRow("an unlocked wallet without keys") << true;
}

void WalletPageTest::keysDialogWithoutKeys()
{
    QFETCH(bool, unlock);
    // alpha has no keys and beta has one but is never unlocked, so neither data row has a key to
    // list. With alpha unlocked the dialog must still give the notice and not an empty list.
    writeWallet("alpha", {});
    writeWallet("beta", {keyA});
    WalletFrame page(wallets());
    page.show();
    if (unlock)
        unlockRow(page, "alpha");
    QCOMPARE(keysDialogText(page), noKeysText);
}

void WalletPageTest::keysDialogListsUnlockedWalletsInNameOrder()
{
    writeWallet("beta", {keyA});
    writeWallet("alpha", {keyB, keyC});
    // gamma is not unlocked in this case, so keyD must be missing from the list.
    writeWallet("gamma", {keyD});
    WalletFrame page(wallets());
    page.show();
    unlockRow(page, "beta");
    unlockRow(page, "alpha");
    // alpha before beta whatever the unlock order; within alpha by public key.
    QCOMPARE(keysDialogText(page), publicKeysText({{"alpha", keyC}, {"alpha", keyB}, {"beta", keyA}}));
}

void WalletPageTest::privateKeyShownOnlyForWalletPassword_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("shown");
    QTest::newRow("the wallet's password") << fixturePassword << true;
    QTest::newRow("a wrong password") << "PWnot-this-one" << false;
    QTest::newRow("no password") << "" << false;
}

// One private key at a time, only for its wallet's password typed again;
// the wallet stays unlocked either way, and closing clears what was shown.
void WalletPageTest::privateKeyShownOnlyForWalletPassword()
{
    QFETCH(QString, typed);
    QFETCH(bool, shown);
    // Two keys, so that the case also shows that the private key belonging to the chosen public
    // key is the one revealed.
    writeWallet("alpha", {keyB, keyC});
    WalletFrame page(wallets());
    page.show();
    unlockRow(page, "alpha");
    QString listed, key, copied, status;
    QLineEdit* keyField = nullptr;
    ModalScript script;
    script.then([&](QWidget* dialog) {
        listed = dialog->findChild<QTextEdit*>("textEditKeys")->toPlainText();
        auto* choice = dialog->findChild<QComboBox*>("comboBoxKey");
        // The entries read "wallet: public key". A text that is not there gives -1, which clears
        // the choice, so the expected key would not appear.
        choice->setCurrentIndex(choice->findText("alpha: " + keyB.publicKey));
        QTest::keyClicks(dialog->findChild<QLineEdit*>("lineEditPassword"), typed);
        QTest::mouseClick(dialog->findChild<QPushButton*>("pushButtonShowPrivateKey"), Qt::LeftButton);
        keyField = dialog->findChild<QLineEdit*>("lineEditPrivateKey");
        key = keyField->text();
        status = dialog->findChild<QLabel*>("labelRevealStatus")->text();
        auto* copy = dialog->findChild<QPushButton*>("pushButtonCopyPrivateKey");
        // Copy is pressed only when it can be; otherwise copied stays empty, which is what the
        // rows with a refused password expect.
        if (copy->isEnabled()) {
            QTest::mouseClick(copy, Qt::LeftButton);
            copied = QApplication::clipboard()->text();
        }
        // The dialog is closed inside the handler, and the field is read right afterwards, before
        // control goes back to the page.
        dialog->close();
        // Closed, the dialog holds the key no more.
        key += keyField->text().isEmpty() ? QString() : QString("(still shown)");
    });
    QTest::mouseClick(page.findChild<QPushButton*>("pushButtonViewUnlockedKeys"), Qt::LeftButton);
    QVERIFY(script.finished());
    // The list is read before a password is typed, and it must not contain the private key of
    // either entry.
    QVERIFY(!listed.contains(keyB.wif) && !listed.contains(keyC.wif));
    QCOMPARE(key, shown ? keyB.wif : QString());
    QCOMPARE(copied, shown ? keyB.wif : QString());
    // A missing password is told in the same words as a wrong one, so both refused rows share this
    // check.
    QVERIFY2(shown || status.contains("not the password of wallet alpha"), qPrintable(status));
    QVERIFY(!wallets().isLocked("alpha"));
}

int main(int argc, char* argv[])
{
    // Needed in both modes, since printing the rows builds the page's widgets too.
    QApplication app(argc, argv);
    installWalletMessageHook();
    // The switch is recognised as the first argument alone; anything else is handed on to Qt Test,
    // which reads its own options and function names from it.
    if (argc > 1 && qstrcmp(argv[1], printRowsArgument) == 0)
        return printRows();
    WalletPageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WalletPageTest.moc"
