/*
 * Runs the Create-account job against a simulated node and checks its outcome from several sides.
 * A test usually starts the node, puts the development key in a wallet, attaches spies to the job,
 * starts it and waits for its finished signal. The final stage and reason, the titles of the
 * requests, the account as the node shows it and the keys and labels in the wallet are then
 * compared. The scratch folder, wallet manager and node are shared members rebuilt around each
 * test, so a test must start its node and fill its wallet before it starts the job.
 */
#include "Jobs/CreateAccountJob.h"
#include "Crypto/EosKey.h"
#include "Crypto/PublicKeyText.h"
#include "Jobs/AccountQuery.h"
#include "Wallet/EOSWallet.h"
#include "Wallet/EOSWalletManager.h"
#include "Wallet/SecretStrings.h"
#include "support/DevKeys.h"
#include "support/DevNode.h"
#include "support/JobSpies.h"
#include "support/KeyText.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScratchWorkingDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The key of each permission of a get_account reply, by permission name.
QMap<QString, QString> permissionKeys(const QJsonObject& account)
{
    // A QMap keeps its keys sorted, so "active" comes before "owner" whatever order the node
    // replied in. An account without permissions gives an empty map.
    QMap<QString, QString> keys;
    for (const QJsonValue& permission : account.value("permissions").toArray()) {
        const QJsonArray held = permission.toObject().value("required_auth").toObject().value("keys").toArray();
        // Just the first key of a permission is read, which fits accounts made with one key for
        // each permission. With no key in the list, at(0) is undefined and the entry becomes an
        // empty string.
        keys.insert(permission.toObject().value("perm_name").toString(), held.at(0).toObject().value("key").toString());
    }
    return keys;
}

// Asks the node itself, apart from the job under test, so a test can compare what the job claims
// with what the chain holds. Gives an empty object when no reply comes within 10 seconds or the
// body is not a JSON object.
QJsonObject getAccount(quint16 port, const QString& name)
{
    AccountQuery query;
    // The spy has to exist before send, or a reply could pass unrecorded. Argument 1 of the signal
    // is the reply body.
    QSignalSpy replies(&query, &NodeJob::replyReceived);
    query.send(loopback(port), name);
    if (!replies.wait(10000))
        return {};
    return QJsonDocument::fromJson(replies.first().at(1).toByteArray()).object();
}

} // namespace

// The Create-account job without any widget against the simulated node: the
// keys it stores and labels, what it refuses before signing, and a push
// that fails or is not shown to succeed. Each case runs in a fresh working folder with a wallet store of its own.
class CreateAccountJobTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest finds the private slots by name: initTestCase runs once, init and cleanup run around
    // each test and each data row, and a slot ending in _data supplies the rows for the slot of
    // the same name without that ending.
    void initTestCase();
    void init();
    void cleanup();

    void createAccountStoresBothKeys_data();
    void createAccountStoresBothKeys();
    void createAccountRefusedKeepsKeys();
    void createAccountUnprovenPushKeepsPendingLabels_data();
    void createAccountUnprovenPushKeepsPendingLabels();
    void createAccountRefusesForeignRequiredKey();
    void createAccountUnsavedKeysStopBeforePush();
    void createAccountRefusesBadResources_data();
    void createAccountRefusesBadResources();
    void createAccountRefusesEmptyInput();
    void createAccountChecksStakeSymbol_data();
    void createAccountChecksStakeSymbol();
    void createAccountTakesTypedKeys_data();
    void createAccountTakesTypedKeys();
    void createAccountRefusesTypedKeyNotAKey_data();
    void createAccountRefusesTypedKeyNotAKey();

private:
    // Members are destroyed in reverse order of declaration, so the folder outlives the manager
    // whose files lie in it. Keep it first.
    std::unique_ptr<ScratchWorkingDir> folder;
    std::unique_ptr<EOSWalletManager> wallets;
    std::unique_ptr<DevNode> node;
};

// QSignalSpy keeps signal arguments as QVariants, so the result type has to be registered before
// the first spy on finished is made.
void CreateAccountJobTest::initTestCase()
{
    qRegisterMetaType<JobResult>();
}

// The folder comes first because the manager's store path lies inside it. The node is just
// constructed here: each test starts it with its own arguments, and the tests of input refused at
// the start do without it.
void CreateAccountJobTest::init()
{
    folder = std::make_unique<ScratchWorkingDir>();
    wallets = std::make_unique<EOSWalletManager>(folder->path("data"));
    node = std::make_unique<DevNode>();
}

// Takes things down in the reverse order of init, so nothing still uses the folder when it goes.
void CreateAccountJobTest::cleanup()
{
    node.reset();
    wallets.reset();
    folder.reset();
}

// The profile decides which actions the transaction has to carry: newaccount alone where there is
// no system contract, and the RAM purchase and the stake as well where there is one.
void CreateAccountJobTest::createAccountStoresBothKeys_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("2018, no system contract") << "2018" << QStringList({"newaccount"});
    QTest::newRow("today, RAM and stake bought") << "today" << QStringList({"newaccount", "buyrambytes", "delegatebw"});
}

// The wallet "default" plays both parts here: it holds the creator's key that signs, and it
// receives the two new keys.
void CreateAccountJobTest::createAccountStoresBothKeys()
{
    QFETCH(QString, profile);
    QFETCH(QStringList, actions);
    QVERIFY(startNode(*node, {"--profile", profile}));
    EOSWalletManager* manager = wallets.get();
    manager->create("default");
    QVERIFY(importKeyText(*manager, "default", devPrivateKey));

    CreateAccountJob job(*wallets, *wallets);
    QSignalSpy requests(&job, &NodeJob::requestSent);
    QSignalSpy finished(&job, &NodeJob::finished);
    CreateAccountInputs inputs {loopback(node->port()), "eosio", "alice", "default"};
    inputs.stakeNet = "1.0000 SYS";
    inputs.stakeCpu = "2.5000 SYS";
    // An ok from start means that the inputs were accepted and the job is under way. Whether the
    // account was made is told later by finished.
    QVERIFY(job.start(inputs).ok);
    // The key pairs exist as soon as start returns, before the node has answered anything.
    QCOMPARE(job.generatedKeys().size(), 2);

    QVERIFY(finished.wait(20000));
    QVERIFY2(resultOf(finished).ok, qPrintable(resultOf(finished).reason));
    // The leading digits belong to the titles and do not give the order of sending: get_account,
    // titled 4, goes out before the push, titled 3. The titles are compared letter for letter, so
    // a changed title in the job has to be changed here too.
    QCOMPARE(titles(requests),
        QStringList({"0 get_abi", "1 get_info", "2 get_required_keys", "4 get_account",
            "3 push_tranaction, transaction id " + job.transactionIdSigned()}));
    // Request 2 is get_required_keys, whose body already carries the whole unsigned transaction.
    // Reading the action names there shows what the job packed, without decoding the push.
    QStringList sentActions;
    for (const QJsonValue& action : QJsonDocument::fromJson(requests.at(2).at(2).toByteArray())
                                        .object()
                                        .value("transaction")
                                        .toObject()
                                        .value("actions")
                                        .toArray())
        sentActions << action.toObject().value("name").toString();
    QCOMPARE(sentActions, actions);

    const QJsonObject account = getAccount(node->port(), "alice");
    const QMap<QString, QString> keys = manager->listKeys(state_unlocked).value("default").listKeys();
    // Three keys: the imported development key, the new owner key and the new active key.
    QCOMPARE(keys.size(), 3);
    QCOMPARE(permissionKeys(account).keys(), QStringList({"active", "owner"}));
    // Iterating a QMap gives its values, here the public keys on the chain. The wallet's private
    // key for each is turned back into a public key, which proves that the stored pair belongs
    // together and can control the account.
    for (const QString& publicKey : permissionKeys(account))
        QCOMPARE(
            QString::fromStdString(eos_key::get_eos_public_key_by_wif(keys.value(publicKey).toStdString())), publicKey);
    // The owner key comes first in generatedKeys.
    QCOMPARE(permissionKeys(account).value("owner"), QString::fromStdString(job.generatedKeys()[0].eos_public_key));
    // After a proven push the labels name the account and the permission and no longer say
    // pending. The whole map is compared, so a label on the development key would fail too.
    QCOMPARE(manager->listKeys(state_unlocked).value("default").listLabels(),
        (QMap<QString, QString> {{permissionKeys(account).value("owner"), "account alice owner"},
            {permissionKeys(account).value("active"), "account alice active"}}));
    // Resources can be bought just on the profile with a system contract. The weights count the
    // smallest units of a token with four decimals: 1.0000 SYS is 10000 and 2.5000 SYS is 25000.
    if (profile == "today") {
        QVERIFY2(account.value("ram_quota").toDouble() >= 8192, qPrintable(QJsonDocument(account).toJson()));
        QCOMPARE(account.value("net_weight").toDouble(), 10000.0);
        QCOMPARE(account.value("cpu_weight").toDouble(), 25000.0);
    }
}

// Runs one job object twice. The first run makes the account "poor" and leaves its keys in
// "default", so the second run, with "poor" as creator, can sign and gets as far as the push
// before the node refuses it for lack of balance.
void CreateAccountJobTest::createAccountRefusedKeepsKeys()
{
    QVERIFY(startNode(*node, {"--profile", "today"}));
    EOSWalletManager* manager = wallets.get();
    // The password is kept to unlock a second copy of the wallet, read from disk at the end.
    const QString password = manager->create("default");
    QVERIFY(importKeyText(*manager, "default", devPrivateKey));
    // A creator that holds no SYS to pay for the RAM of the next account.
    CreateAccountJob job(*wallets, *wallets);
    QSignalSpy finished(&job, &NodeJob::finished);
    CreateAccountInputs inputs {loopback(node->port()), "eosio", "poor", "default"};
    QVERIFY(job.start(inputs).ok);
    QVERIFY(finished.wait(20000));
    QVERIFY2(resultOf(finished).ok, qPrintable(resultOf(finished).reason));

    // The spy still holds the signal of the first run. Clearing it leaves just the second run's
    // result to be read.
    finished.clear();
    inputs.creator = "poor";
    inputs.newName = "child";
    QVERIFY(job.start(inputs).ok);
    QVERIFY(finished.wait(20000));
    const JobResult result = resultOf(finished);
    QVERIFY(!result.ok);
    QCOMPARE(result.stage, QString("push_transaction"));
    // The reason has to give the node's own cause and end by telling the user where the new keys
    // are, since they were stored before the push.
    QVERIFY2(result.reason.startsWith("The node refused") && result.reason.contains("balance") &&
            result.reason.endsWith("The keys of child stay in wallet \"default\"."),
        qPrintable(result.reason));
    QVERIFY(!getAccount(node->port(), "child").contains("account_name"));
    // A separate wallet object reads the file, so the check covers what was written to disk and
    // not what the manager holds in memory.
    EOSWallet file;
    QVERIFY(file.loadFile("data/default.wallet"));
    file.unlock(password);
    // generatedKeys now gives the pairs of the second run. Each must be on disk with its private
    // key, under a label that still says pending because the account was not made.
    for (const eos_key& key : job.generatedKeys()) {
        const QString publicKey = QString::fromStdString(key.eos_public_key);
        QCOMPARE(file.listKeys().value(publicKey), plainQString(key.wif_private_key));
        QCOMPARE(file.listLabels().value(publicKey), QString("pending: account child"));
    }
}

// Three answers that neither confirm the push nor explain a refusal. The last row shows that
// status 200 alone does not count as success when the reply holds no transaction id.
void CreateAccountJobTest::createAccountUnprovenPushKeepsPendingLabels_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("503 without an error") << 503 << QByteArray(R"({"message":"Service Unavailable"})");
    QTest::newRow("500 with an empty object") << 500 << QByteArray("{}");
    QTest::newRow("200 without an id") << 200 << QByteArray("{}");
}

// A push whose reply does not show the transaction taken is a failure: the
// new keys keep their pending labels, for no account is known to exist.
void CreateAccountJobTest::createAccountUnprovenPushKeepsPendingLabels()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QVERIFY(startNode(*node, {"--profile", "today"}));
    // The proxy passes requests on to the real node, so the job goes through its earlier steps as
    // usual and meets the false answer at the push.
    LoopbackHttpServer proxy;
    proxy.forwardTo(node->port());
    // The answer is set when the push arrives, not before, or the earlier requests would get it
    // too. The lambda holds the locals by reference, and they were declared before the proxy, so
    // they outlive it.
    connect(&proxy, &LoopbackHttpServer::requestArrived, this, [&](const QByteArray& path) {
        if (path.endsWith("/push_transaction"))
            proxy.answer(status, answer);
    });
    EOSWalletManager* manager = wallets.get();
    const QString password = manager->create("default");
    QVERIFY(importKeyText(*manager, "default", devPrivateKey));
    CreateAccountJob job(*wallets, *wallets);
    QSignalSpy finished(&job, &NodeJob::finished);
    // The job gets the proxy's port, not the node's. The fields are, in order, the node address,
    // the creator, the new name and the wallet for the new keys.
    QVERIFY(job.start({loopback(proxy.port()), "eosio", "unproven", "default"}).ok);
    QVERIFY(finished.wait(20000));
    const JobResult result = resultOf(finished);
    QVERIFY(!result.ok);
    QCOMPARE(result.stage, QString("push_transaction"));
    QVERIFY2(result.reason.endsWith("The keys of unproven stay in wallet \"default\"."), qPrintable(result.reason));
    // Read from disk again, because the pending label has to survive the end of the program: it is
    // what tells the user later which account the key was meant for.
    EOSWallet file;
    QVERIFY(file.loadFile("data/default.wallet"));
    file.unlock(password);
    for (const eos_key& key : job.generatedKeys())
        QCOMPARE(
            file.listLabels().value(QString::fromStdString(key.eos_public_key)), QString("pending: account unproven"));
}

// A node that names a key of the wallet the creator's authority does not
// list gets no signature: the job ends before signing, stores no key and
// pushes nothing.
void CreateAccountJobTest::createAccountRefusesForeignRequiredKey()
{
    QVERIFY(startNode(*node, {"--profile", "today", "--lie", "foreign-required-key"}));
    EOSWalletManager* manager = wallets.get();
    manager->create("default");
    // A default-constructed eos_key is a new key pair, so this key is unknown to the creator's
    // account.
    const eos_key foreign;
    QVERIFY(importKeyText(*manager, "default", devPrivateKey));
    // With both keys in the wallet, the wallet could sign for either one. Just the comparison with
    // the creator's authority can stop the job here.
    QVERIFY(importKeyText(*manager, "default", plainQString(foreign.wif_private_key)));
    CreateAccountJob job(*wallets, *wallets);
    QSignalSpy requests(&job, &NodeJob::requestSent);
    QSignalSpy finished(&job, &NodeJob::finished);
    QVERIFY(job.start({loopback(node->port()), "eosio", "alice", "default"}).ok);
    QVERIFY(finished.wait(20000));
    const JobResult result = resultOf(finished);
    QVERIFY(!result.ok);
    QCOMPARE(result.stage, QString("signing"));
    const QString named = QString("The node named %1 as required, but the authority of eosio@active")
                              .arg(QString::fromStdString(foreign.eos_public_key));
    QVERIFY2(result.reason.startsWith(named), qPrintable(result.reason));
    // get_account is the last request: it brings the authority that the named key is checked
    // against. No push title follows.
    QCOMPARE(titles(requests), QStringList({"0 get_abi", "1 get_info", "2 get_required_keys", "4 get_account"}));
    // Still the two imported keys, so the pair made for the new account was not stored.
    QCOMPARE(manager->listKeys(state_unlocked).value("default").publicKeys().size(), 2);
    QVERIFY(!getAccount(node->port(), "alice").contains("account_name"));
}

// The signing key sits in "default" and the new keys are to go to "keys", so locking "keys" breaks
// the saving and leaves the signing able to work. The rule under test is that keys are saved
// before the push, since an account whose keys were lost could not be used.
void CreateAccountJobTest::createAccountUnsavedKeysStopBeforePush()
{
    QVERIFY(startNode(*node, {"--profile", "today"}));
    EOSWalletManager* manager = wallets.get();
    manager->create("default");
    QVERIFY(importKeyText(*manager, "default", devPrivateKey));
    manager->create("keys");
    CreateAccountJob job(*wallets, *wallets);
    QSignalSpy requests(&job, &NodeJob::requestSent);
    QSignalSpy finished(&job, &NodeJob::finished);
    // start returns before the event loop has delivered any reply, so the lock that follows falls
    // after the wallet was accepted and before the keys are saved.
    QVERIFY(job.start({loopback(node->port()), "eosio", "alice", "keys"}).ok);
    // The chosen wallet stops taking keys while the node is asked.
    manager->lock("keys");
    QVERIFY(finished.wait(20000));
    const JobResult result = resultOf(finished);
    QVERIFY(!result.ok);
    QCOMPARE(result.stage, QString("wallet"));
    QVERIFY2(result.reason.contains("not pushed") && result.reason.contains("\"keys\" is locked"),
        qPrintable(result.reason));
    // The same requests as in a successful run, short of the push.
    QCOMPARE(titles(requests), QStringList({"0 get_abi", "1 get_info", "2 get_required_keys", "4 get_account"}));
    QVERIFY(!getAccount(node->port(), "alice").contains("account_name"));
}

// The column "starts" tells where the refusal happens. Text that is no number is refused by start
// itself, while an amount that is too small or a malformed stake is found after the ABI has
// arrived. 2999 lies one below the least amount of 3000.
void CreateAccountJobTest::createAccountRefusesBadResources_data()
{
    QTest::addColumn<QString>("ramBytes");
    QTest::addColumn<QString>("stakeNet");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("reason");
    QTest::newRow("RAM not a number") << "8k"
                                      << "0.0000 SYS" << false << "RAM bytes: \"8k\" is not a whole number.";
    QTest::newRow("RAM below the least") << "2999"
                                         << "0.0000 SYS" << true << "RAM bytes: a new account needs at least 3000.";
    QTest::newRow("stake not an asset") << "8192"
                                        << "lots" << true << "stake_net_quantity";
}

void CreateAccountJobTest::createAccountRefusesBadResources()
{
    QFETCH(QString, ramBytes);
    QFETCH(QString, stakeNet);
    QFETCH(bool, starts);
    QFETCH(QString, reason);
    QVERIFY(startNode(*node, {"--profile", "today"}));
    // The wallet is left empty on purpose: these runs end before a signature is needed, and the
    // last check can then expect no key at all.
    wallets->create("default");
    CreateAccountJob job(*wallets, *wallets);
    QSignalSpy requests(&job, &NodeJob::requestSent);
    QSignalSpy finished(&job, &NodeJob::finished);
    CreateAccountInputs inputs {loopback(node->port()), "eosio", "alice", "default"};
    inputs.ramBytes = ramBytes;
    inputs.stakeNet = stakeNet;
    const JobResult start = job.start(inputs);
    QCOMPARE(start.ok, starts);
    // A late refusal comes through finished and has to follow the ABI request and nothing else. An
    // early one comes back from start, with its exact text and no request sent.
    if (starts) {
        QVERIFY(finished.wait(20000));
        QVERIFY(!resultOf(finished).ok);
        QVERIFY2(resultOf(finished).reason.contains(reason), qPrintable(resultOf(finished).reason));
        QCOMPARE(titles(requests), QStringList({"0 get_abi"}));
    } else {
        QCOMPARE(start.reason, reason);
        QCOMPARE(requests.size(), 0);
    }
    QVERIFY(wallets->listKeys(state_unlocked).value("default").listKeys().isEmpty());
}

// Port 1 needs no listener, since the job must refuse before it sends anything. No wallet
// "default" exists either, so the empty name has to be reported ahead of the wallet. No key pair
// may be made for refused input.
void CreateAccountJobTest::createAccountRefusesEmptyInput()
{
    CreateAccountJob job(*wallets, *wallets);
    QSignalSpy requests(&job, &NodeJob::requestSent);
    const JobResult result = job.start({loopback(1), "eosio", "", "default"});
    QVERIFY(!result.ok);
    QCOMPARE(result.reason,
        QString("New account name is empty: type the name for the new account (a to z, 1 to 5 and dots, up to 12 "
                "characters)."));
    QCOMPARE(requests.size(), 0);
    QVERIFY(job.generatedKeys().isEmpty());
}

// Each row gives the extra node arguments, the stake, the stage where the job must end, the pieces
// its reason must contain and the titles of the requests.
void CreateAccountJobTest::createAccountChecksStakeSymbol_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("stakeNet");
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QStringList>("reasonHas");
    QTest::addColumn<QStringList>("titles");
    // A wrong symbol ends the job right after the ABI. Where the symbol cannot be read, the job
    // goes on until it fails to read the creator's authority.
    const QStringList refusedHere = {"0 get_abi"};
    const QStringList toAuthority = {"0 get_abi", "1 get_info", "2 get_required_keys", "4 get_account"};
    QTest::newRow("another code, symbol from rammarket")
        << QStringList() << "1.0000 SYS"
        << "inputs"
        << QStringList(
               {"Stake NET: \"1.0000 SYS\" is in 4,SYS", "core symbol of this chain is 4,EOS", "e.g. \"1.0000 EOS\""})
        << refusedHere;
    // The number of decimals is part of the symbol: "1.00 EOS" has two, which makes it 2,EOS, and
    // it is refused on a chain of 4,EOS although the code is the same.
    QTest::newRow("another precision") << QStringList() << "1.00 EOS"
                                       << "inputs" << QStringList({"is in 2,EOS", "is 4,EOS"}) << refusedHere;
    // With the table answer emptied, the symbol has to come from the creator's account, and the
    // refusal must be the same as before.
    QTest::newRow("symbol from get_account when rammarket fails")
        << QStringList({"--fault", "empty:/v1/chain/get_table_rows"}) << "1.0000 SYS"
        << "inputs" << QStringList({"is in 4,SYS", "is 4,EOS"}) << refusedHere;
    // A node that shows the creator's account to nobody lets no key be
    // checked against its authority either: nothing is signed.
    QTest::newRow("symbol not shown, authority not read")
        << QStringList({"--fault", "empty:/v1/chain/get_table_rows", "--fault", "empty:/v1/chain/get_account"})
        << "1.0000 SYS"
        << "get_account" << QStringList() << toAuthority;
}

// On a chain whose core token is EOS, a stake in another symbol is refused
// before anything is signed, wherever the symbol was read from; where the
// node shows it nowhere, the node refuses the stake itself.
void CreateAccountJobTest::createAccountChecksStakeSymbol()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, stakeNet);
    QFETCH(QString, stage);
    QFETCH(QStringList, reasonHas);
    QFETCH(QStringList, titles);
    QVERIFY(startNode(*node, QStringList({"--profile", "today", "--core-symbol", "4,EOS"}) + faults));
    wallets->create("default");
    QVERIFY(importKeyText(*wallets, "default", devPrivateKey));
    CreateAccountJob job(*wallets, *wallets);
    QSignalSpy requests(&job, &NodeJob::requestSent);
    QSignalSpy finished(&job, &NodeJob::finished);
    QSignalSpy coreSymbol(&job, &CreateAccountJob::coreSymbolRead);
    CreateAccountInputs inputs {loopback(node->port()), "eosio", "alice", "default"};
    inputs.stakeNet = stakeNet;
    // start accepts the stake, because the chain's symbol is not known until the node has been
    // asked.
    QVERIFY(job.start(inputs).ok);
    QVERIFY(finished.wait(20000));
    const JobResult result = resultOf(finished);
    QVERIFY(!result.ok);
    QCOMPARE(result.stage, stage);
    for (const QString& part : reasonHas)
        QVERIFY2(result.reason.contains(part), qPrintable(result.reason));
    // The scope operator is needed because the fetched column "titles" hides the helper function
    // of that name.
    QCOMPARE(::titles(requests), titles);
    // Each fault takes two arguments, a flag and its value. The rows have 0, 0, 2 and 4 of them,
    // so 4 means that both sources of the symbol were emptied and no coreSymbolRead may be
    // emitted.
    const bool shown = faults.size() < 4;
    QCOMPARE(coreSymbol.size(), shown ? 1 : 0);
    // The signal carries a zero amount written in the core symbol, so it shows the precision as
    // well as the code.
    if (shown)
        QCOMPARE(coreSymbol.first().at(0).toString(), QString("0.0000 EOS"));
    QVERIFY(!getAccount(node->port(), "alice").contains("account_name"));
}

void CreateAccountJobTest::createAccountTakesTypedKeys_data()
{
    QTest::addColumn<QString>("profile");
    QTest::newRow("2018, no system contract") << "2018";
    QTest::newRow("today, RAM bought") << "today";
}

// Keys the user holds, an owner key in its K1 text and the development key
// as active: the account gets exactly these, with no wallet chosen, and
// the wallet that signs is given no key and no label.
void CreateAccountJobTest::createAccountTakesTypedKeys()
{
    QFETCH(QString, profile);
    QVERIFY(startNode(*node, {"--profile", profile}));
    wallets->create("default");
    QVERIFY(importKeyText(*wallets, "default", devPrivateKey));
    // This pair is not imported into the wallet, so the job knows nothing of it but the public
    // text typed below.
    const eos_key held;
    const QString owner = QString::fromStdString(k1_public_key_text(held.eos_public_key));
    QVERIFY(owner.startsWith("PUB_K1_"));

    CreateAccountJob job(*wallets, *wallets);
    QSignalSpy finished(&job, &NodeJob::finished);
    // The wallet name is empty because typed keys leave nothing to store. The job still has to
    // find the creator's key in "default" to sign.
    CreateAccountInputs inputs {loopback(node->port()), "eosio", "erin", ""};
    inputs.typedKeys = true;
    // A line break at the end, as pasted text often has, must not spoil the key.
    inputs.ownerKey = owner + "\n";
    inputs.activeKey = devPublicKey;
    QVERIFY(job.start(inputs).ok);
    QVERIFY(job.generatedKeys().isEmpty());
    QVERIFY(finished.wait(20000));
    QVERIFY2(resultOf(finished).ok, qPrintable(resultOf(finished).reason));

    // The owner was typed in its K1 form and is expected back in the EOS form, since both texts
    // stand for the same key.
    QCOMPARE(permissionKeys(getAccount(node->port(), "erin")),
        (QMap<QString, QString> {{"owner", QString::fromStdString(held.eos_public_key)}, {"active", devPublicKey}}));
    const EOSWallet signer = wallets->listKeys(state_unlocked).value("default");
    QCOMPARE(signer.listKeys().keys(), QStringList({devPublicKey}));
    QVERIFY(signer.listLabels().isEmpty());
}

// Covers a damaged key, an empty box and a private key in place of a public one. Each reason opens
// with the name of the box at fault and closes with the same advice.
void CreateAccountJobTest::createAccountRefusesTypedKeyNotAKey_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("reason");
    const QString mend = " Type or paste a public key (EOS... or PUB_K1_...), or choose \"Make new keys\".";
    // Replacing the last character keeps the length and the prefix and spoils just the checksum.
    // The row needs a development key that does not itself end in W.
    QTest::newRow("owner with a wrong checksum")
        << devPublicKey.chopped(1) + "W" << devPublicKey << "Owner public key: the text has a wrong checksum." + mend;
    QTest::newRow("active left empty") << devPublicKey << ""
                                       << "Active public key: the text is empty." + mend;
    QTest::newRow("active is a private key")
        << devPublicKey << devPrivateKey
        << "Active public key: the text is a private key: paste the public key that belongs to it, and keep the "
           "private key to yourself." +
            mend;
}

// A typed key that is no public key is refused at the start, naming its
// box, before anything is sent; a private key typed there is not repeated.
void CreateAccountJobTest::createAccountRefusesTypedKeyNotAKey()
{
    QFETCH(QString, owner);
    QFETCH(QString, active);
    QFETCH(QString, reason);
    CreateAccountJob job(*wallets, *wallets);
    QSignalSpy requests(&job, &NodeJob::requestSent);
    CreateAccountInputs inputs {loopback(1), "eosio", "erin", ""};
    inputs.typedKeys = true;
    inputs.ownerKey = owner;
    inputs.activeKey = active;
    const JobResult result = job.start(inputs);
    QVERIFY(!result.ok);
    // The full text is compared, so a reason that repeated the typed private key would fail here.
    QCOMPARE(result.reason, reason);
    QVERIFY(!job.isRunning());
    QCOMPARE(requests.size(), 0);
}

// The application object gives the event loop that the spies wait on, and no widget is needed.
// qExec returns the number of failed tests, so the exit code is 0 when they pass.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    CreateAccountJobTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CreateAccountJobTest.moc"
