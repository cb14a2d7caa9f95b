/*
 * Works the create-account page through the real main window with simulated typing and clicks,
 * then checks the requests that crossed the proxy, the page's boxes and status line, and the keys
 * in the wallet file. A usual case starts the node and opens the window with startJob, unlocks a
 * wallet, shows the page with clickAccountTab, fills in the names, clicks OK and waits in
 * jobEnded. The fixture owns what the cases share and is rebuilt for each one; the page and button
 * pointers refer into its window. Parameter errors are tested against a bare loopback server
 * instead, where OK must send nothing.
 */
#include "Chain/NameRule.h"
#include "Crypto/EosKey.h"
#include "Crypto/PublicKeyText.h"
#include "Wallet/EOSWalletManager.h"
#include "support/DevKeys.h"
#include "support/JobFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/ModalScript.h"
#include "support/UnlockedWallet.h"
#include "support/WidgetText.h"
#include "ui/AccountFrame.h"
#include "ui/CreateAccountFrame.h"
#include "ui/ErrorBox.h"
#include "ui/MainWindow.h"
#include "ui/OutputFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// The requests of a job without a stake, in order. The get_account request has no section of its
// own in the output panel, so there push_transaction is section 3, not 4.
const QList<QByteArray> stagePaths = {"/v1/chain/get_abi", "/v1/chain/get_info", "/v1/chain/get_required_keys",
    "/v1/chain/get_account", "/v1/chain/push_transaction"};

// Text that does not parse gives an empty object, so a bad reply shows up as a failed comparison
// of missing values rather than a crash.
QJsonObject json(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

// The Create-account page's three-stage job against the simulated node,
// through a proxy that records what is sent. Each case runs in a fresh
// working folder with a wallet store of its own, so it starts with no wallets.
class CreateAccountJobTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newAccountHoldsGeneratedKeys();
    void rejectedPushKeepsKeys();
    void wrongParameter_data();
    void wrongParameter();
    void unsavedKeysStopBeforePush_data();
    void unsavedKeysStopBeforePush();
    void stakeInCoreSymbol();
    void typedKeysGoToTheAccount();
    void stakeInAnotherSymbolRefused();

private:
    void startJob(const QStringList& nodeOptions = {});
    void startOnEosChain();
    QLineEdit* box(const char* name) const { return page->findChild<QLineEdit*>(name); }
    void openWindow();
    void clickAccountTab();
    void fill(const QString& creator, const QString& name);
    bool jobEnded();
    // Looked up anew at each call, within the account frame, so it needs an open window.
    OutputFrame* panel() const { return fixture->window()->accountFrame()->findChild<OutputFrame*>(); }
    // The keys of a wallet as its file holds them, read by a manager of our own.
    QMap<QString, QString> keysInFile(const QString& wallet, const QString& password) const;
    QString shownKey(const char* box) const { return plainText(page, box); }

    std::unique_ptr<JobFixture> fixture;
    // page and okButton are borrowed from the window's widget tree. openWindow sets them, and they
    // are stale once cleanup has dropped the fixture, so a case must open its window before it
    // uses them.
    CreateAccountFrame* page = nullptr;
    QPushButton* okButton = nullptr;
};

void CreateAccountJobTest::init()
{
    fixture = std::make_unique<JobFixture>();
}

void CreateAccountJobTest::cleanup()
{
    // The leaks are collected while the fixture still exists, and the fixture is dropped before
    // the check, because a failing QVERIFY2 returns from the function at once and would skip the
    // reset.
    const QStringList leaked = fixture->leaks();
    fixture.reset();
    QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join('\n')));
}

void CreateAccountJobTest::startJob(const QStringList& nodeOptions)
{
    QVERIFY2(fixture->startNode(nodeOptions), qPrintable(fixture->error()));
    openWindow();
}

// Today's node whose core token is EOS, the development key unlocked, the
// page open: its stake boxes show zero in EOS before anything is typed.
void CreateAccountJobTest::startOnEosChain()
{
    startJob({"--profile", "today", "--core-symbol", "4,EOS"});
    // The password has to remain the last entry of secrets until a case has read it back: both
    // stake cases pass secrets.last() to keysInFile.
    fixture->secrets << unlockedWallet(fixture->wallets, "keys", {devPrivateKey});
    // Still empty here, because the core symbol is read only when the page is first shown. The
    // zero amounts below exist once clickAccountTab has waited for that reading.
    QCOMPARE(box("lineEditStakeNet")->text(), QString());
    clickAccountTab();
    QCOMPARE(box("lineEditStakeNet")->text(), QString("0.0000 EOS"));
    QCOMPARE(box("lineEditStakeCpu")->text(), QString("0.0000 EOS"));
}

void CreateAccountJobTest::openWindow()
{
    fixture->openWindow();
    // The page can be found before its tab is ever shown, which lets the cases prepare wallets
    // between opening the window and clicking the tab.
    page = fixture->window()->accountFrame()->findChild<CreateAccountFrame*>();
    QVERIFY(page);
    okButton = page->findChild<QPushButton*>("pushButtonOk");
}

// The page reads the core symbol when first shown; the tests wait for that
// reading and then look only at what the job sends.
void CreateAccountJobTest::clickAccountTab()
{
    // The spy must exist before the click, since the click is what starts the reading; a finish
    // signalled early would otherwise be missed and the wait would time out.
    QSignalSpy symbolRead(&page->symbolReader(), &CoreSymbolQuery::finished);
    QTabBar* bar = fixture->window()->findChild<QTabWidget*>("tabWidget")->tabBar();
    // A tab is not a widget of its own, so the click goes to the bar at the centre of the
    // rectangle of tab 1, the second tab.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    QVERIFY(symbolRead.wait(10000));
    // wrongParameter opens the window without starting a node, so there may be no proxy. Where
    // there is one, its record is emptied and paths() then begins with the job's own first
    // request.
    if (fixture->proxy())
        fixture->proxy()->forgetRequests();
}

void CreateAccountJobTest::fill(const QString& creator, const QString& name)
{
    typeInto(page, "lineEditCreatorName", creator);
    typeInto(page, "lineEditNewName", name);
}

bool CreateAccountJobTest::jobEnded()
{
    // OK is off while a job runs, so its return marks the end, whether the job succeeded or not.
    // Call this only after the click: before it the button is on and the wait would succeed at
    // once. Events are processed meanwhile, which the job needs to advance.
    return QTest::qWaitFor([this] { return okButton->isEnabled(); }, 20000);
}

QMap<QString, QString> CreateAccountJobTest::keysInFile(const QString& wallet, const QString& password) const
{
    // A second manager sees only what was written to disk; asking the fixture's manager would also
    // pass for keys held in memory alone. The wallet has to be unlocked first, because the list is
    // taken from unlocked wallets.
    EOSWalletManager reader;
    reader.openAll();
    reader.unlock(wallet, password);
    return reader.listKeys(state_unlocked).value(wallet).listKeys();
}

void CreateAccountJobTest::newAccountHoldsGeneratedKeys()
{
    startJob();
    const QString password = unlockedWallet(fixture->wallets, "keys", {devPrivateKey});
    fixture->secrets << password;
    clickAccountTab();
    fill("eosio", "alice.new");
    // A second OK in the middle of the job, by click and by the slot itself,
    // must neither start a job nor make new keys.
    int disabledAt = 0;
    // The hook uses the case's locals, and ends with the job: a request of
    // the Account query below must not start a second job.
    auto scope = std::make_unique<QObject>();
    // With scope as the context object, destroying it cuts the connection. The lambda holds
    // references to locals, so it must not stay connected longer than they live.
    connect(fixture->proxy(), &LoopbackHttpServer::requestArrived, scope.get(), [&](const QByteArray&) {
        if (!okButton->isEnabled())
            ++disabledAt;
        QTest::mouseClick(okButton, Qt::LeftButton);
        // A disabled button swallows the click above, so the slot is also called directly. This
        // reaches the page's own code and shows that it does not rely on the button alone.
        QMetaObject::invokeMethod(page, "on_pushButtonOk_clicked");
    });
    ModalScript script;
    QTest::mouseClick(okButton, Qt::LeftButton);
    QVERIFY(!okButton->isEnabled());
    QVERIFY(jobEnded());
    scope.reset();
    // One for each of the five requests in stagePaths: OK was off at every one of them. A second
    // job would have added requests and changed the count.
    QCOMPARE(disabledAt, 5);

    QCOMPARE(fixture->proxy()->paths(), stagePaths);
    const QStringList titles = {"get_abi", "get_info", "get_required_keys", "push_tranaction"};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(section(panel(), i).title, titles[i]);
    // The id is taken from the node's reply and then looked for in the section title. Its 64
    // characters are the hex digits of a 32-byte SHA-256 hash.
    const QString id =
        QJsonDocument::fromJson(section(panel(), 3).response.toUtf8()).object().value("transaction_id").toString();
    QCOMPARE(id.size(), 64);
    QCOMPARE(section(panel(), 3).title, titles[3] + ", transaction id " + id);
    const QJsonObject stage2 = json(section(panel(), 2).request);
    // Only the development key is offered for signing. The generated keys belong to the account
    // being made and cannot authorize the action of its creator.
    QCOMPARE(stage2.value("available_keys").toArray(), QJsonArray({devPublicKey}));
    const QJsonObject action = stage2.value("transaction").toObject().value("actions").toArray().at(0).toObject();
    QCOMPARE(action.value("account").toString(), QString("eosio"));
    QCOMPARE(action.value("name").toString(), QString("newaccount"));
    // 204 hex digits are 102 bytes: two names of 8 bytes and two authorities of 43. Each authority
    // has a threshold (4), a key count (1), one key with its type byte (34), its weight (2) and
    // the empty account and wait lists (1 each).
    QCOMPARE(action.value("data").toString().size(), 204);
    QCOMPARE(action.value("authorization").toArray(),
        QJsonArray({QJsonObject {{"actor", "eosio"}, {"permission", "active"}}}));
    QVERIFY2(json(section(panel(), 3).response).contains("transaction_id"), qPrintable(section(panel(), 3).response));
    QVERIFY(script.unexpected().isEmpty());

    const QString owner = shownKey("textEditOwnerKey");
    const QString active = shownKey("textEditActiveKey");
    QVERIFY(owner.startsWith("EOS") && active.startsWith("EOS") && owner != active);

    AccountFrame* account = fixture->window()->accountFrame();
    typeInto(account, "lineEditGetAccountName", "alice.new");
    QTest::mouseClick(account->findChild<QPushButton*>("pushButtonGetAccount"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!plainText(account, "textEditGetAccountOutput").isEmpty(), 10000);
    // Collects permission name and key as the chain reports them. Comparing the whole map below
    // also shows that the account has no permission besides owner and active, and that the two
    // keys were not swapped.
    QMap<QString, QString> onChain;
    for (const QJsonValue& permission :
        json(plainText(account, "textEditGetAccountOutput")).value("permissions").toArray()) {
        const QJsonObject auth = permission.toObject().value("required_auth").toObject();
        QCOMPARE(auth.value("keys").toArray().size(), 1);
        onChain.insert(permission.toObject().value("perm_name").toString(),
            auth.value("keys").toArray().at(0).toObject().value("key").toString());
    }
    QCOMPARE(onChain, (QMap<QString, QString> {{"owner", owner}, {"active", active}}));

    const QMap<QString, QString> stored = keysInFile("keys", password);
    // The development key and the two generated ones.
    QCOMPARE(stored.size(), 3);
    for (const QString& key : {owner, active}) {
        QVERIFY2(stored.contains(key), qPrintable(key));
        // Deriving the public key again from the stored private key proves that each pair belongs
        // together, not merely that an entry of that name exists.
        QCOMPARE(QString::fromStdString(eos_key::get_eos_public_key_by_wif(stored.value(key).toStdString())), key);
        // The new private keys join the secrets before cleanup asks the fixture for leaks; until
        // now the case had no way to know them.
        fixture->secrets << stored.value(key);
    }
}

void CreateAccountJobTest::rejectedPushKeepsKeys()
{
    startJob();
    const QString password = unlockedWallet(fixture->wallets, "keys", {devPrivateKey});
    fixture->secrets << password;
    clickAccountTab();
    // This account already exists on the node, so the request passes the earlier stages and is
    // rejected only at the push, after the new keys were stored.
    fill("eosio", "eosio.token");
    ModalScript script;
    QTest::mouseClick(okButton, Qt::LeftButton);
    QVERIFY(jobEnded());

    QCOMPARE(fixture->proxy()->paths(), stagePaths);
    QCOMPARE(json(section(panel(), 3).response).value("error").toObject().value("name").toString(),
        QString("account_name_exists_exception"));
    QVERIFY(script.unexpected().isEmpty());
    const QString status = page->findChild<QLabel*>("statusLine")->text();
    QVERIFY2(status.endsWith("The keys of eosio.token stay in wallet \"keys\"."), qPrintable(status));
    const QMap<QString, QString> inFile = keysInFile("keys", password);
    QCOMPARE(inFile.size(), 3);
    // The manager in use and the file must agree: a rejected push removes the keys from neither.
    QCOMPARE(fixture->wallets.listKeys(state_unlocked).value("keys").listKeys(), inFile);
    for (const QString& key : {shownKey("textEditOwnerKey"), shownKey("textEditActiveKey")}) {
        QCOMPARE(QString::fromStdString(eos_key::get_eos_public_key_by_wif(inFile.value(key).toStdString())), key);
        fixture->secrets << inFile.value(key);
    }
}

void CreateAccountJobTest::wrongParameter_data()
{
    QTest::addColumn<QString>("creator");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("walletUnlocked");
    // The keys typed are used, not new ones.
    QTest::addColumn<bool>("typedKeys");
    // Told in the box and on the status line.
    QTest::addColumn<QString>("told");
    // The empty-name message is shared by the two rows below; only the prefix tells which box is
    // meant.
    const QString none = "No account name was given. " + accountNameRule;
    QTest::newRow("no creator") << ""
                                << "alice" << true << false << "Creator: " + none;
    QTest::newRow("no new name") << "eosio"
                                 << "" << true << false << "New account: " + none;
    QTest::newRow("new name of 13 characters")
        << "eosio"
        << "abcdefghijklm" << true << false << "New account: \"abcdefghijklm\" has 13 characters. " + accountNameRule;
    QTest::newRow("creator ends with a dot")
        << "eosio."
        << "alice" << true << false << "Creator: \"eosio.\" ends with a dot. " + accountNameRule;
    QTest::newRow("new name with upper case")
        << "eosio"
        << "Alice1" << true << false
        << "New account: \"Alice1\" has a character other than a-z, 1-5 and dot. " + accountNameRule;
    // This name breaks the rule twice, being 13 characters long and holding characters outside the
    // allowed set. The expected text shows that the length is reported first.
    QTest::newRow("creator with digits outside 1-5")
        << "ab6c0d-x.y_Z9"
        << "alice" << true << false << "Creator: \"ab6c0d-x.y_Z9\" has 13 characters. " + accountNameRule;
    QTest::newRow("no unlocked wallet")
        << "eosio"
        << "alice" << false << false
        << "No wallet is chosen for the new keys: unlock one on the Wallet tab, then choose it here.";
    // Typed keys need no wallet; what is typed must be a key.
    QTest::newRow("typed owner key that is no key")
        << "eosio"
        << "alice" << false << true
        << "Owner public key: the text is not a public key (EOS... or PUB_K1_...). Type or paste a public key (EOS... "
           "or PUB_K1_...), or choose \"Make new keys\".";
}

void CreateAccountJobTest::wrongParameter()
{
    QFETCH(QString, creator);
    QFETCH(QString, name);
    QFETCH(bool, walletUnlocked);
    QFETCH(bool, typedKeys);
    QFETCH(QString, told);
    // Takes the node's place and counts requests. It must be in place before the tab is clicked,
    // because showing the page already sends the core symbol query.
    LoopbackHttpServer server;
    pointAt(server.port());
    openWindow();
    unlockedWallet(fixture->wallets, "keys", {devPrivateKey});
    if (!walletUnlocked)
        fixture->wallets.lock("keys");
    clickAccountTab();
    // Counted after the symbol query, so an unchanged number at the end means that OK itself sent
    // nothing.
    const int asked = server.requests().size();
    fill(creator, name);
    if (typedKeys)
        QTest::mouseClick(page->findChild<QRadioButton*>("radioButtonTypedKeys"), Qt::LeftButton);
    // Marker texts that must survive the refusal. They are set by code because the boxes are
    // read-only until typed keys are chosen. In the typed-keys row, "typed owner" is also the very
    // text that is refused as no key.
    setPlainText(page, "textEditOwnerKey", "typed owner");
    setPlainText(page, "textEditActiveKey", "typed active");
    // Puts a result into the panel as an earlier job would leave it. It must still be section 0
    // afterwards, so a refused job may not clear the output.
    fixture->window()->accountFrame()->printCreateAccountInfo(0, true, R"({"earlier": 1})", "earlier job");

    QList<SeenBox> seen;
    ModalScript script;
    // The answer is arranged before the click, because the error box is modal: the click does not
    // return until the box has been closed.
    script.then(answerBox(&seen));
    QTest::mouseClick(okButton, Qt::LeftButton);

    QVERIFY(script.finished());
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QString("Error"));
    QCOMPARE(seen[0].text, told);
    QCOMPARE(page->findChild<QLabel*>("statusLine")->text(), told);
    QCOMPARE(seen[0].icon, QMessageBox::Warning);
    QVERIFY(!seen[0].hasParent);
    QCOMPARE(seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Leaves time for a request sent late, which a count taken straight away would miss.
    QTest::qWait(200);
    QCOMPARE(server.requests().size(), asked);
    QCOMPARE(page->findChild<QLineEdit*>("lineEditCreatorName")->text(), creator);
    QCOMPARE(page->findChild<QLineEdit*>("lineEditNewName")->text(), name);
    QCOMPARE(shownKey("textEditOwnerKey"), QString("typed owner"));
    QCOMPARE(shownKey("textEditActiveKey"), QString("typed active"));
    QCOMPARE(section(panel(), 0).title, QString("earlier job"));
    QVERIFY(okButton->isEnabled());
}

void CreateAccountJobTest::unsavedKeysStopBeforePush_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("why");
    // The first value selects the sabotage in the hook of unsavedKeysStopBeforePush, the second is
    // the reason its status line must give.
    QTest::newRow("wallet locked") << "lock"
                                   << "is locked";
    QTest::newRow("wallet file cannot be written") << "unwritable"
                                                   << "could not be saved";
}

void CreateAccountJobTest::unsavedKeysStopBeforePush()
{
    QFETCH(QString, when);
    QFETCH(QString, why);
    startJob();
    // The signing key and the new keys get separate wallets. Locking "keys" then leaves the
    // development key usable, so the job fails for want of a place to store keys, not of a
    // signature.
    fixture->secrets << unlockedWallet(fixture->wallets, "dev", {devPrivateKey});
    fixture->secrets << unlockedWallet(fixture->wallets, "keys", {});
    clickAccountTab();
    QComboBox* wallets = page->findChild<QComboBox*>("comboBoxWallet");
    wallets->setCurrentIndex(wallets->findText("keys"));
    fill("eosio", "bob.new");
    // While the node is asked which keys sign, the chosen wallet stops
    // taking keys. The hook dies with this case: it uses the case's locals.
    QObject scope;
    connect(fixture->proxy(), &LoopbackHttpServer::requestArrived, &scope, [&](const QByteArray& path) {
        if (!path.endsWith("/get_required_keys"))
            return;
        if (when == "lock") {
            fixture->wallets.lock("keys");
            return;
        }
        // Renaming the folder and putting a plain file in its place makes any write below "data"
        // fail. The paths are relative, so this touches only the working folder of the case.
        QVERIFY(QDir().rename("data", "data.away"));
        QFile blocker("data");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    });

    ModalScript script;
    QTest::mouseClick(okButton, Qt::LeftButton);
    QVERIFY(jobEnded());

    // The first four requests, up to get_account. The push is absent, since an account whose keys
    // were not saved could not be controlled afterwards.
    QCOMPARE(fixture->proxy()->paths(), stagePaths.mid(0, 4));
    QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join('\n')));
    const QString status = page->findChild<QLabel*>("statusLine")->text();
    QVERIFY2(status.contains("bob.new") && status.contains("not pushed") && status.contains(why), qPrintable(status));
}

// Keys the user holds, typed into the boxes: a new one no wallet holds, in
// its K1 text, for owner, and the development key, which the unlocked
// wallet holds, for active. Each is named under its box as it is typed;
// the account gets exactly these, and the wallet no key.
void CreateAccountJobTest::typedKeysGoToTheAccount()
{
    startJob();
    const QString password = unlockedWallet(fixture->wallets, "keys", {devPrivateKey});
    fixture->secrets << password;
    clickAccountTab();
    auto* ownerBox = page->findChild<QTextEdit*>("textEditOwnerKey");
    auto* activeBox = page->findChild<QTextEdit*>("textEditActiveKey");
    QVERIFY(ownerBox->isReadOnly() && activeBox->isReadOnly());
    QTest::mouseClick(page->findChild<QRadioButton*>("radioButtonTypedKeys"), Qt::LeftButton);
    QVERIFY(!ownerBox->isReadOnly() && !activeBox->isReadOnly());
    QVERIFY(!page->findChild<QComboBox*>("comboBoxWallet")->isEnabled());

    // Default construction makes a fresh key pair, so no wallet can hold it.
    const eos_key held;
    const QString owner = QString::fromStdString(k1_public_key_text(held.eos_public_key));
    const auto holderOf = [this](const char* line) { return page->findChild<QLabel*>(line)->text(); };
    // One character short, the text is not a key yet, and the label says so; the last character
    // typed below completes it. The label thus follows each keystroke.
    QTest::keyClicks(ownerBox, owner.chopped(1));
    QCOMPARE(holderOf("labelOwnerKeyHolder"), QString("Not a public key"));
    QCOMPARE(page->findChild<QLabel*>("labelOwnerKeyHolder")->toolTip(),
        QString("Not a public key: the text is not Base58 of the right length."));
    QTest::keyClicks(ownerBox, owner.right(1));
    QCOMPARE(holderOf("labelOwnerKeyHolder"), QString("Held by no unlocked wallet"));
    QTest::keyClicks(activeBox, devPublicKey);
    QCOMPARE(holderOf("labelActiveKeyHolder"), QString("Held by wallet keys"));

    fill("eosio", "frank");
    ModalScript script;
    QTest::mouseClick(okButton, Qt::LeftButton);
    QVERIFY(jobEnded());
    QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join('\n')));
    QCOMPARE(page->findChild<QLabel*>("statusLine")->text(), QString("The account was created with the keys typed."));
    QCOMPARE(ownerBox->toPlainText(), owner);
    QCOMPARE(activeBox->toPlainText(), devPublicKey);

    AccountFrame* account = fixture->window()->accountFrame();
    typeInto(account, "lineEditGetAccountName", "frank");
    QTest::mouseClick(account->findChild<QPushButton*>("pushButtonGetAccount"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!plainText(account, "textEditGetAccountOutput").isEmpty(), 10000);
    QMap<QString, QString> onChain;
    for (const QJsonValue& permission :
        json(plainText(account, "textEditGetAccountOutput")).value("permissions").toArray()) {
        const QJsonArray keys = permission.toObject().value("required_auth").toObject().value("keys").toArray();
        onChain.insert(
            permission.toObject().value("perm_name").toString(), keys.at(0).toObject().value("key").toString());
    }
    // The owner key was typed as PUB_K1_ text, but the node reports it in the EOS form, hence the
    // comparison with eos_public_key and not with the text in the box.
    QCOMPARE(onChain,
        (QMap<QString, QString> {{"owner", QString::fromStdString(held.eos_public_key)}, {"active", devPublicKey}}));
    // Still only the development key: with typed keys nothing is added to the wallet, not even the
    // public key that no wallet holds.
    QCOMPARE(keysInFile("keys", password).keys(), QStringList({devPublicKey}));
}

// A stake in EOS on the EOS chain: the box left empty shows zero in EOS once
// the job has read the core symbol, the one typed keeps its amount, and the
// new account holds the stake.
void CreateAccountJobTest::stakeInCoreSymbol()
{
    startOnEosChain();
    fill("eosio", "carol.eos");
    typeInto(page, "lineEditStakeNet", "1.0000 EOS");
    ModalScript script;
    QTest::mouseClick(okButton, Qt::LeftButton);
    QVERIFY(jobEnded());
    const QString status = page->findChild<QLabel*>("statusLine")->text();
    QVERIFY2(status.contains("The account was created"), qPrintable(status));
    // Unlike stagePaths, this list has get_table_rows after get_abi: with a stake typed, the job
    // reads the core symbol again before it goes on.
    QCOMPARE(fixture->proxy()->paths(),
        QList<QByteArray>({"/v1/chain/get_abi", "/v1/chain/get_table_rows", "/v1/chain/get_info",
            "/v1/chain/get_required_keys", "/v1/chain/get_account", "/v1/chain/push_transaction"}));
    QCOMPARE(box("lineEditStakeNet")->text(), QString("1.0000 EOS"));
    QCOMPARE(box("lineEditStakeCpu")->text(), QString("0.0000 EOS"));
    QVERIFY(script.unexpected().isEmpty());
    // The loop runs over the map's values, the private keys. The password is taken from
    // secrets.last() once, before the first pass, so appending to secrets inside the loop does no
    // harm.
    for (const QString& key : keysInFile("keys", fixture->secrets.last()))
        fixture->secrets << key;

    AccountFrame* account = fixture->window()->accountFrame();
    typeInto(account, "lineEditGetAccountName", "carol.eos");
    QTest::mouseClick(account->findChild<QPushButton*>("pushButtonGetAccount"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!plainText(account, "textEditGetAccountOutput").isEmpty(), 10000);
    // Read back from the chain, so the amounts are those the node recorded and not just what the
    // page shows.
    const QJsonObject resources =
        json(plainText(account, "textEditGetAccountOutput")).value("total_resources").toObject();
    QCOMPARE(resources.value("net_weight").toString(), QString("1.0000 EOS"));
    QCOMPARE(resources.value("cpu_weight").toString(), QString("0.0000 EOS"));
}

// A stake typed in SYS on the EOS chain is refused before anything is
// signed, naming both symbols; the typed amount stays for the user to mend.
void CreateAccountJobTest::stakeInAnotherSymbolRefused()
{
    startOnEosChain();
    fill("eosio", "dave.eos");
    typeInto(page, "lineEditStakeNet", "1.0000 SYS");
    ModalScript script;
    QTest::mouseClick(okButton, Qt::LeftButton);
    QVERIFY(jobEnded());
    const QString status = page->findChild<QLabel*>("statusLine")->text();
    // "4,SYS" is the precision and the symbol: the typed 1.0000 has four decimals. Here both
    // precisions agree, so the symbol name alone causes the refusal.
    QVERIFY2(status.contains("Stake NET: \"1.0000 SYS\" is in 4,SYS, but the core symbol of this chain is 4,EOS"),
        qPrintable(status));
    // The job ends right after the symbol is read; get_info and the signing stages are never
    // reached.
    QCOMPARE(fixture->proxy()->paths(), QList<QByteArray>({"/v1/chain/get_abi", "/v1/chain/get_table_rows"}));
    QCOMPARE(box("lineEditStakeNet")->text(), QString("1.0000 SYS"));
    QCOMPARE(box("lineEditStakeCpu")->text(), QString("0.0000 EOS"));
    // Just the development key, so the refusal came before any new key was stored.
    QCOMPARE(keysInFile("keys", fixture->secrets.last()).size(), 1);
    QVERIFY(script.unexpected().isEmpty());
}

int main(int argc, char* argv[])
{
    // The cases create real widgets, which need a QApplication rather than a QCoreApplication, and
    // it must exist before the first of them.
    QApplication app(argc, argv);
    installWalletMessageHook();
    CreateAccountJobTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CreateAccountEndToEndTest.moc"
