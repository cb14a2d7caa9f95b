/*
 * Pushes through PushJob to a simulated node, straight or through an HTTP server that records or
 * replaces answers, and checks the requests sent, the stage a run ends at and the reason it gives.
 * push() runs one job to its end and returns its JobResult, while spies attached by the caller
 * keep what went out. Sections are numbered 0 get_abi, 1 get_info, 2 get_required_keys, 3
 * push_transaction, and get_account goes out between 2 and 3. Whether a transfer took effect is
 * then read from the node's own balance table, apart from the job.
 */
#include "Chain/ChainManager.h"
#include "Crypto/EosKey.h"
#include "Crypto/PublicKeyText.h"
#include "Jobs/PushJob.h"
#include "Jobs/TransactionSteps.h"
#include "Wallet/EOSWalletManager.h"
#include "Wallet/SecretStrings.h"
#include "support/DevKeys.h"
#include "support/DevNode.h"
#include "support/KeyText.h"
#include "support/LoopbackHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Lets a QVariant hold a JobResult, which resultOf() takes out of the spy; it has to stand at
// global scope before the first such use.
Q_DECLARE_METATYPE(JobResult)

namespace {

// %1 is the amount, written with four decimals as in "3.0000"; the balance read back afterwards
// must show that same amount.
const QString transferArgs = R"({"from": "eosio", "to": "eosio.token", "quantity": "%1 SYS", "memo": "stages"})";

NodeAddress loopback(quint16 port)
{
    return NodeAddress::fromTyped("127.0.0.1", QString::number(port));
}

JobResult resultOf(const QSignalSpy& finished)
{
    return finished.isEmpty() ? JobResult() : finished.first().at(0).value<JobResult>();
}

// The body the job sent in a section, as JSON.
QJsonObject sentIn(const QSignalSpy& requests, int section)
{
    // Searches by section number, as position differs: push_transaction is section 3 but the fifth
    // request of a plain transfer. A section not sent gives an empty object, whose arrays then
    // count 0.
    for (const QList<QVariant>& request : requests) {
        if (request.at(0).toInt() == section)
            return QJsonDocument::fromJson(request.at(2).toByteArray()).object();
    }
    return QJsonObject();
}

// The 33-byte compressed point of an "EOS" key text: the order in which an
// authority must list its keys.
QByteArray compressed(const QString& publicKey)
{
    // The decoded point has x in bytes 0 to 31 and y in 32 to 63. The compressed form keeps x and
    // only the parity of y: an even last byte gives prefix 2, an odd one, such as 0x07, gives 3.
    const std::vector<unsigned char> point = eos_key::get_public_key_by_eos_pub(publicKey.toStdString());
    QByteArray bytes(1, char(2 + (point[63] & 1)));
    bytes.append(reinterpret_cast<const char*>(point.data()), 32);
    return bytes;
}

QJsonObject weighted(const QString& key)
{
    return {{"key", key}, {"weight", 1}};
}

// eosio's active authority made two keys with threshold 2, in key order.
QString twoKeyAuthority(const QString& first, const QString& second)
{
    // QByteArray compares bytes as unsigned values, so a first differing byte of 0x80 sorts after
    // 0x7f; either argument may come first.
    const bool inOrder = compressed(first) < compressed(second);
    const QJsonArray keys {weighted(inOrder ? first : second), weighted(inOrder ? second : first)};
    // Each key weighs 1 and the threshold is 2, so one signature is not enough: 1 + 1 is needed.
    const QJsonObject auth {{"threshold", 2}, {"keys", keys}, {"accounts", QJsonArray()}, {"waits", QJsonArray()}};
    const QJsonObject update {{"account", "eosio"}, {"permission", "active"}, {"parent", "owner"}, {"auth", auth}};
    return QString::fromUtf8(QJsonDocument(update).toJson());
}

// An ABI whose "transfer" action is given by the row.
QByteArray abiReply(const QJsonObject& abi)
{
    return QJsonDocument(QJsonObject {{"account_name", "eosio.token"}, {"abi", abi}}).toJson(QJsonDocument::Compact);
}

QJsonObject oneStruct(const QString& fieldType)
{
    // A small ABI: one action, one struct and one field, memo. Rows pass a type name that cannot
    // be resolved or followed to its end, or overwrite one member, while the rest stays well
    // formed.
    const QJsonObject field {{"name", "memo"}, {"type", fieldType}};
    const QJsonObject transfer {{"name", "transfer"}, {"base", ""}, {"fields", QJsonArray {field}}};
    return {{"version", "eosio::abi/1.1"}, {"structs", QJsonArray {transfer}},
        {"actions", QJsonArray {QJsonObject {{"name", "transfer"}, {"type", "transfer"}}}}};
}

} // namespace

// The Push job's stages against nodes that answer well, badly or not at all:
// which requests go out, what is signed, where the job stops. Each case runs
// in a fresh folder with a wallet store of its own.
class PushStagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void transferInEachProfile_data();
    void transferInEachProfile();
    void everyRequiredKeySigns_data();
    void everyRequiredKeySigns();
    void keyTextsOfOneKeySignOnce();
    void authorizationsInEachProfile_data();
    void authorizationsInEachProfile();
    void severalActionsInOneTransaction_data();
    void severalActionsInOneTransaction();
    void hostileAbiEndsAtGetAbi_data();
    void hostileAbiEndsAtGetAbi();
    void failedStageIsTheLast_data();
    void failedStageIsTheLast();
    void refusalIsExplained_data();
    void refusalIsExplained();
    void pushSucceedsOnlyWithSignedId_data();
    void pushSucceedsOnlyWithSignedId();
    void lyingInfoEndsAtGetInfo_data();
    void lyingInfoEndsAtGetInfo();
    void changedChainIdIsAsked_data();
    void changedChainIdIsAsked();

private:
    // Runs one push to its end; the spies see its requests.
    JobResult push(
        PushJob& job, quint16 port, const QString& action, const QString& args, const QString& permission = "eosio");
    QStringList balances(quint16 port);

    // wallets keeps its store inside folder, so cleanup() lets go of the store before the folder
    // is deleted.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<EOSWalletManager> wallets;
};

void PushStagesTest::initTestCase()
{
    qRegisterMetaType<JobResult>();
}

void PushStagesTest::init()
{
    folder = std::make_unique<QTemporaryDir>();
    wallets = std::make_unique<EOSWalletManager>(folder->filePath("data"));
}

void PushStagesTest::cleanup()
{
    wallets.reset();
    folder.reset();
}

JobResult PushStagesTest::push(
    PushJob& job, quint16 port, const QString& action, const QString& args, const QString& permission)
{
    // Made before start(), so that a job finishing early is still caught.
    QSignalSpy finished(&job, &NodeJob::finished);
    // Every action but transfer, such as updateauth, linkauth and newaccount, is sent to the
    // system contract eosio.
    const QString contract = action == "transfer" ? "eosio.token" : "eosio";
    const JobResult started = job.start({loopback(port), contract, action, permission, args});
    if (!started.ok)
        return started;
    // The stage "test" is none of the job's, so a timeout here cannot pass for a stage a case
    // expects.
    if (!finished.wait(60000))
        return JobResult::failure("test", "the job did not finish");
    return resultOf(finished);
}

// eosio.token's balance table of eosio.token, read straight from the node.
QStringList PushStagesTest::balances(quint16 port)
{
    QNetworkAccessManager network;
    // Goes past the job and any proxy, so the figure does not depend on the code under test.
    QNetworkRequest request(QUrl(QString("http://127.0.0.1:%1/v1/chain/get_table_rows").arg(port)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    const QJsonObject query {{"code", "eosio.token"}, {"scope", "eosio.token"}, {"table", "accounts"}, {"json", true}};
    QNetworkReply* reply = network.post(request, QJsonDocument(query).toJson());
    // Holds "no reply" on a timeout, since an empty list has a meaning of its own here: no balance
    // row, so no transfer took effect.
    QStringList found;
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
        found << "no reply";
    for (const QJsonValue& row : QJsonDocument::fromJson(reply->readAll()).object().value("rows").toArray())
        found << row.toObject().value("balance").toString();
    delete reply;
    return found;
}

void PushStagesTest::transferInEachProfile_data()
{
    QTest::addColumn<QString>("profile");
    // The two profiles have different chain ids, so a job that signed over one fixed id would fail
    // a row.
    QTest::addColumn<QString>("chainId");
    QTest::newRow("today") << "today"
                           << "576eac07adbc4d137ce8be93f1b7333cc702b090e410e92ab9094847a3448673";
    QTest::newRow("2018") << "2018" << QString(64, '0');
}

// The node checks every signature over its own chain id with the Antelope
// library; a signature over any other id is refused there.
void PushStagesTest::transferInEachProfile()
{
    QFETCH(QString, profile);
    QFETCH(QString, chainId);
    DevNode node;
    QVERIFY2(node.start({"--profile", profile}), qPrintable(node.error()));
    wallets->create("default");
    QVERIFY(importKeyText(*wallets, "default", devPrivateKey));

    PushJob job(*wallets);
    QSignalSpy requests(&job, &NodeJob::requestSent);
    QSignalSpy replies(&job, &NodeJob::replyReceived);
    const JobResult result = push(job, node.port(), "transfer", transferArgs.arg("3.0000"));
    QVERIFY2(result.ok, qPrintable(result.stage + ": " + result.reason));
    QCOMPARE(requests.size(), 5);
    QCOMPARE(requests.at(0).at(1).toString(), QString("get_abi"));
    // The second reply is get_info's, whose chain_id is the one the job must sign over.
    QCOMPARE(QJsonDocument::fromJson(replies.at(1).at(1).toByteArray()).object().value("chain_id").toString(), chainId);
    const QJsonArray signatures = sentIn(requests, 3).value("signatures").toArray();
    QCOMPARE(signatures.size(), 1);
    QVERIFY(signatures.at(0).toString().startsWith("SIG_K1_"));
    // The table held no row before, so the balance equals the amount sent.
    QCOMPARE(balances(node.port()), QStringList({"3.0000 SYS"}));
}

void PushStagesTest::everyRequiredKeySigns_data()
{
    QTest::addColumn<bool>("lockSecond");
    QTest::newRow("both wallets unlocked") << false;
    QTest::newRow("second wallet locked before signing") << true;
}

// eosio's active authority needs two keys, held by two wallets: both sign,
// or, when one wallet is locked by the time the node has named the keys, the
// job signs nothing, names the key and the wallet, and pushes nothing.
void PushStagesTest::everyRequiredKeySigns()
{
    QFETCH(bool, lockSecond);
    DevNode node;
    QVERIFY2(node.start({"--profile", "today"}), qPrintable(node.error()));
    // A key pair of its own, apart from the development key; beta holds it and alpha does not.
    const eos_key second;
    const QString secondKey = QString::fromStdString(second.eos_public_key);
    EOSWalletManager* manager = wallets.get();
    manager->create("alpha");
    QVERIFY(importKeyText(*manager, "alpha", devPrivateKey));
    manager->create("beta");
    QVERIFY(importKeyText(*manager, "beta", plainQString(second.wif_private_key)));

    // Pushed under the authority still in force, so the development key alone signs it; from then
    // on eosio@active needs both.
    PushJob update(*wallets);
    const JobResult updated = push(update, node.port(), "updateauth", twoKeyAuthority(devPublicKey, secondKey));
    QVERIFY2(updated.ok, qPrintable(updated.stage + ": " + updated.reason));

    PushJob job(*wallets);
    QSignalSpy requests(&job, &NodeJob::requestSent);
    if (lockSecond) {
        // Section 2 is get_required_keys. By the time requestSent fires the body already offers
        // both keys, so the node names both, yet beta is locked before its reply arrives. Locking
        // earlier would leave its key out of the offer and end the run at get_required_keys
        // instead.
        connect(&job, &NodeJob::requestSent, &job, [manager](int section) {
            if (section == 2)
                manager->lock("beta");
        });
    }
    const JobResult result = push(job, node.port(), "transfer", transferArgs.arg("2.0000"));
    if (lockSecond) {
        QCOMPARE(result.stage, QString("signing"));
        // Names the key that could not sign and its wallet, and leaves out the key that could.
        QVERIFY2(result.reason.contains(secondKey) && result.reason.contains("beta") &&
                !result.reason.contains(devPublicKey),
            qPrintable(result.reason));
        QCOMPARE(requests.size(), 3);
        QCOMPARE(balances(node.port()), QStringList());
        return;
    }
    QVERIFY2(result.ok, qPrintable(result.stage + ": " + result.reason));
    // One signature from each wallet, which together reach the threshold of 2.
    QCOMPARE(sentIn(requests, 3).value("signatures").toArray().size(), 2);
    QCOMPARE(balances(node.port()), QStringList({"2.0000 SYS"}));
}

// A key the node names twice, once in each text form, signs once (nodes
// refuse a second signature by the same key); a "PUB_K1_" text finds the
// wallet key kept under its "EOS" text.
void PushStagesTest::keyTextsOfOneKeySignOnce()
{
    // No node runs in this case: the two steps that turn a get_required_keys reply into a signed
    // body are called directly.
    wallets->create("default");
    QVERIFY(importKeyText(*wallets, "default", devPrivateKey));
    const QString k1 = QString::fromStdString(k1_public_key_text(devPublicKey.toStdString()));
    QVERIFY(k1.startsWith("PUB_K1_"));
    // Only signed, never sent, so the data "00" need not fit the transfer action.
    SignedTransaction transaction =
        ChainManager::createTransaction("eosio.token", "transfer", "00", {"eosio@active"}, QByteArray());

    QString reason;
    // The reply names one key as PUB_K1_ first and as EOS second; the result is a single entry in
    // the EOS form, the text the wallet keeps.
    const QStringList keys = namedRequiredKeys(QJsonObject {{"required_keys", QJsonArray {k1, devPublicKey}}}, &reason);
    QCOMPARE(keys, QStringList({devPublicKey}));
    const SignedBody once = signWithKeys(*wallets, transaction, keys, TypeChainId());
    QVERIFY2(once.ok, qPrintable(once.reason));
    const QJsonArray signatures = QJsonDocument::fromJson(once.body).object().value("signatures").toArray();
    QCOMPARE(signatures.size(), 1);
    QVERIFY(signatures.at(0).toString().startsWith("SIG_K1_"));
}

void PushStagesTest::authorizationsInEachProfile_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("permission");
    QTest::addColumn<QStringList>("declared");
    // Empty when the push should succeed; otherwise the stage it ends at, with says as part of the
    // reason.
    QTest::addColumn<QString>("failedAt");
    QTest::addColumn<QString>("says");
    const QStringList owner {"eosio@owner"};
    // What the typed " eosio , eosio.token@active" has to become: blanks are dropped, a name
    // without a permission gets active, and the order stays.
    const QStringList two {"eosio@active", "eosio.token@active"};
    const QStringList mine {"eosio@mine"};
    const QStringList none {"eosio@nosuch"};
    for (const QString profile : {"today", "2018"}) {
        // Kept in a variable because data() must stay valid while addRow() formats it. The loop
        // makes 8 rows, four cases in two profiles.
        const QByteArray in = profile.toUtf8();
        QTest::addRow("owner, %s", in.data()) << profile << "eosio@owner" << owner << ""
                                              << "";
        // Both accounts' authorities list the development key: it signs once.
        QTest::addRow("two authorizers of one key, %s", in.data())
            << profile << " eosio , eosio.token@active" << two << ""
            << "";
        // Created with updateauth and linked to transfer with linkauth; only
        // its own key is required.
        QTest::addRow("custom permission, %s", in.data()) << profile << "eosio@mine" << mine << ""
                                                          << "";
        // The authorization is still declared as typed and sent in get_required_keys; it is the
        // node that finds the permission missing.
        QTest::addRow("no such permission, %s", in.data())
            << profile << "eosio@nosuch" << none << "get_required_keys"
            << R"(permission '{"actor":"eosio","permission":"nosuch"}' does not exist)";
    }
}

// The authorization typed is declared as written, and the declared
// permissions' authorities are read, so the job signs once with each key
// the node requires and refuses none of them.
void PushStagesTest::authorizationsInEachProfile()
{
    QFETCH(QString, profile);
    QFETCH(QString, permission);
    QFETCH(QStringList, declared);
    QFETCH(QString, failedAt);
    QFETCH(QString, says);
    DevNode node;
    QVERIFY2(node.start({"--profile", profile}), qPrintable(node.error()));
    EOSWalletManager* manager = wallets.get();
    manager->create("alpha");
    QVERIFY(importKeyText(*manager, "alpha", devPrivateKey));
    // The key of the permission mine. In the custom rows it is imported beside the development
    // key, so the job offers two keys and the node has to choose.
    const eos_key custom;
    const QString customKey = QString::fromStdString(custom.eos_public_key);
    if (permission.contains("mine")) {
        QVERIFY(importKeyText(*manager, "alpha", plainQString(custom.wif_private_key)));
        const QJsonObject auth {{"threshold", 1}, {"keys", QJsonArray {weighted(customKey)}},
            {"accounts", QJsonArray()}, {"waits", QJsonArray()}};
        const QJsonObject update {{"account", "eosio"}, {"permission", "mine"}, {"parent", "active"}, {"auth", auth}};
        const QJsonObject link {
            {"account", "eosio"}, {"code", "eosio.token"}, {"type", "transfer"}, {"requirement", "mine"}};
        // updateauth must come first: linkauth names the permission it creates. Each runs as a
        // push of its own, declared as eosio@active through push()'s default permission.
        for (const auto& [action, args] : {std::pair {"updateauth", update}, std::pair {"linkauth", link}}) {
            PushJob setup(*wallets);
            const JobResult done = push(setup, node.port(), action, QString::fromUtf8(QJsonDocument(args).toJson()));
            QVERIFY2(done.ok, qPrintable(done.stage + ": " + done.reason));
        }
    }

    PushJob job(*wallets);
    QSignalSpy requests(&job, &NodeJob::requestSent);
    QSignalSpy replies(&job, &NodeJob::replyReceived);
    const JobResult result = push(job, node.port(), "transfer", transferArgs.arg("4.0000"), permission);
    // Collects actor@permission of the first action from the body of get_required_keys, section 2.
    // That body is sent even in the rows that fail there, so the check comes before failedAt is
    // looked at.
    QStringList levels;
    for (const QJsonValue& level : sentIn(requests, 2)
                                       .value("transaction")
                                       .toObject()
                                       .value("actions")
                                       .toArray()
                                       .at(0)
                                       .toObject()
                                       .value("authorization")
                                       .toArray())
        levels << level.toObject().value("actor").toString() + "@" + level.toObject().value("permission").toString();
    QCOMPARE(levels, declared);
    if (!failedAt.isEmpty()) {
        QCOMPARE(result.stage, failedAt);
        QVERIFY2(result.reason.contains(says), qPrintable(result.reason));
        QCOMPARE(balances(node.port()), QStringList());
        return;
    }
    QVERIFY2(result.ok, qPrintable(result.stage + ": " + result.reason));
    // Under mine the custom key must be the one required, although the development key was offered
    // as well.
    const QString signer = permission.contains("mine") ? customKey : devPublicKey;
    const QJsonObject keys = QJsonDocument::fromJson(replies.at(2).at(1).toByteArray()).object();
    QCOMPARE(keys.value("required_keys").toArray(), QJsonArray({signer}));
    // The accounts asked for with get_account. For two authorizers of one key the list is still
    // just eosio: its authority already covers the development key, so eosio.token is not read.
    QStringList read;
    for (const QList<QVariant>& request : requests) {
        if (request.at(1).toString() == "get_account")
            read << QJsonDocument::fromJson(request.at(2).toByteArray()).object().value("account_name").toString();
    }
    // The trace stops at the first account whose authority lists every
    // required key.
    QCOMPARE(read, QStringList({"eosio"}));
    // One signature even with two permissions declared, since one key satisfies both.
    QCOMPARE(sentIn(requests, 3).value("signatures").toArray().size(), 1);
    QCOMPARE(balances(node.port()), QStringList({"4.0000 SYS"}));
}

void PushStagesTest::severalActionsInOneTransaction_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("permission");
    QTest::addColumn<QString>("failedAt");
    QTest::addColumn<QString>("says");
    for (const QString profile : {"today", "2018"}) {
        const QByteArray in = profile.toUtf8();
        QTest::addRow("two contracts, %s", in.data()) << profile << "updateauth"
                                                      << "eosio@owner"
                                                      << ""
                                                      << "";
        // updateauht is not an action of eosio's ABI. The error counts actions from 1, so the
        // transfer is Action 1 and this one Action 2.
        QTest::addRow("an action the ABI lacks, %s", in.data()) << profile << "updateauht"
                                                                << "eosio"
                                                                << "packing"
                                                                << "Action 2 (eosio::updateauht): unknown action";
        QTest::addRow("a permission the account lacks, %s", in.data())
            << profile << "updateauth"
            << "eosio@nosuch"
            << "get_required_keys"
            << R"(permission '{"actor":"eosio","permission":"nosuch"}' does not exist)";
    }
}

// A transfer of eosio.token and an updateauth of eosio, each packed by its
// own contract's ABI, go out as one transaction signed once: both take
// effect, or, when either is wrong, neither is pushed.
void PushStagesTest::severalActionsInOneTransaction()
{
    QFETCH(QString, profile);
    QFETCH(QString, second);
    QFETCH(QString, permission);
    QFETCH(QString, failedAt);
    QFETCH(QString, says);
    DevNode node;
    QVERIFY2(node.start({"--profile", profile}), qPrintable(node.error()));
    wallets->create("alpha");
    QVERIFY(importKeyText(*wallets, "alpha", devPrivateKey));
    const QJsonObject auth {{"threshold", 1}, {"keys", QJsonArray {weighted(devPublicKey)}}, {"accounts", QJsonArray()},
        {"waits", QJsonArray()}};
    // Adds a permission extra under active with the development key, an effect that the last push
    // of this test can look for.
    const QJsonObject update {{"account", "eosio"}, {"permission", "extra"}, {"parent", "active"}, {"auth", auth}};

    PushJob job(*wallets);
    QSignalSpy requests(&job, &NodeJob::requestSent);
    QSignalSpy finished(&job, &NodeJob::finished);
    // The list form of the inputs gives each action its own contract and permission; push() takes
    // a single action, so this case starts the job and waits for itself.
    const JobResult started = job.start({loopback(node.port()),
        {{"eosio.token", "transfer", "eosio", transferArgs.arg("5.0000")},
            {"eosio", second, permission, QString::fromUtf8(QJsonDocument(update).toJson())}}});
    QVERIFY2(started.ok, qPrintable(started.reason));
    QVERIFY(finished.wait(60000));
    const JobResult result = resultOf(finished);
    // One get_abi for each contract, in the order of the actions, also in rows that fail: an
    // unknown action shows only once its ABI has been read.
    QStringList abisRead;
    for (const QList<QVariant>& request : requests) {
        if (request.at(1).toString() == "get_abi")
            abisRead << QJsonDocument::fromJson(request.at(2).toByteArray()).object().value("account_name").toString();
    }
    QCOMPARE(abisRead, QStringList({"eosio.token", "eosio"}));
    if (!failedAt.isEmpty()) {
        QCOMPARE(result.stage, failedAt);
        QVERIFY2(result.reason.contains(says), qPrintable(result.reason));
        // The transfer was sound by itself, so an empty balance shows that it was not sent alone.
        QCOMPARE(balances(node.port()), QStringList());
        return;
    }
    QVERIFY2(result.ok, qPrintable(result.stage + ": " + result.reason));
    // Reads account, name and first authorization of every action in the body of section 2; the
    // typed eosio has become eosio@active, and eosio@owner of the second action is kept.
    QStringList sent;
    for (const QJsonValue& action : sentIn(requests, 2).value("transaction").toObject().value("actions").toArray()) {
        const QJsonObject level = action.toObject().value("authorization").toArray().at(0).toObject();
        sent << action.toObject().value("account").toString() + "::" + action.toObject().value("name").toString() +
                " " + level.value("actor").toString() + "@" + level.value("permission").toString();
    }
    QCOMPARE(sent, QStringList({"eosio.token::transfer eosio@active", "eosio::updateauth eosio@owner"}));
    // The signature covers the whole transaction, and both permissions list the same key, so one
    // is enough.
    QCOMPARE(sentIn(requests, 3).value("signatures").toArray().size(), 1);
    QCOMPARE(balances(node.port()), QStringList({"5.0000 SYS"}));

    // The new permission is there: a transfer authorized by it is refused
    // only for want of a link, not as unknown.
    PushJob check(*wallets);
    const JobResult linked = push(check, node.port(), "transfer", transferArgs.arg("1.0000"), "eosio@extra");
    QVERIFY(!linked.ok);
    QVERIFY2(!linked.reason.contains("does not exist"), qPrintable(linked.reason));
}

void PushStagesTest::hostileAbiEndsAtGetAbi_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("because");
    const QString unusable = "The ABI of eosio.token cannot be used: ";
    QJsonObject wrongTypes = oneStruct("string");
    wrongTypes.insert("structs", "not a list");
    QTest::newRow("wrong types") << abiReply(wrongTypes) << unusable + "ABI structs: expected an array";
    QJsonObject cyclic = oneStruct("first");
    // first stands for second and second for first, so resolving either name never ends unless the
    // walk is checked.
    cyclic.insert("types",
        QJsonArray {QJsonObject {{"new_type_name", "first"}, {"type", "second"}},
            QJsonObject {{"new_type_name", "second"}, {"type", "first"}}});
    QTest::newRow("cyclic aliases") << abiReply(cyclic) << unusable + R"(type "first" is an alias of itself)";
    QJsonObject deep = oneStruct("s0");
    QJsonArray structs = deep.value("structs").toArray();
    // The chain is finite: s0 holds s1, and so on until s9999 holds s10000, which has no fields.
    // Nothing is cyclic, so only the limit of 32 levels can refuse it.
    for (int i = 0; i < 10000; ++i) {
        const QJsonObject field {{"name", "next"}, {"type", QString("s%1").arg(i + 1)}};
        structs.append(QJsonObject {{"name", QString("s%1").arg(i)}, {"base", ""}, {"fields", QJsonArray {field}}});
    }
    structs.append(QJsonObject {{"name", "s10000"}, {"base", ""}, {"fields", QJsonArray()}});
    deep.insert("structs", structs);
    QTest::newRow("10000-deep struct chain")
        << abiReply(deep) << unusable + R"(type "transfer" nests deeper than 32 levels)";
    // Ends as a failed reply and not as an unusable ABI: the body is over 100 MB, and the reason
    // starts with "No reply". The port after the colon varies, so the expected text stops there.
    QTest::newRow("100 MB type name") << abiReply(oneStruct(QString(100 * 1024 * 1024, 'x')))
                                      << "No reply: http://127.0.0.1:";
    QTest::newRow("no contract") << QByteArray(R"({"account_name": "eosio.token"})")
                                 << "account eosio.token has no contract";
}

// A node whose get_abi reply no ABI can come from: the job ends at get_abi,
// in words a status line can hold that say why (and not that it timed out),
// and sends nothing more.
void PushStagesTest::hostileAbiEndsAtGetAbi()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, because);
    LoopbackHttpServer hostile;
    hostile.answer(200, reply);
    // Gives up this function's reference to the bytes, over 100 MB in one row, once the server has
    // been given them.
    reply.clear();
    PushJob job(*wallets);
    QSignalSpy finished(&job, &NodeJob::finished);
    QVERIFY(job.start({loopback(hostile.port()), "eosio.token", "transfer", "eosio", transferArgs.arg("1.0000")}).ok);
    QVERIFY(finished.wait(60000));
    const JobResult result = resultOf(finished);
    QCOMPARE(result.stage, QString("get_abi"));
    // Part of the reason can come from the node, so its length has a limit: 301 characters at the
    // most.
    QVERIFY(!result.reason.isEmpty() && result.reason.size() <= 301);
    QVERIFY2(result.reason.startsWith(because), qPrintable(result.reason));
    QCOMPARE(hostile.requests().size(), 1);
}

void PushStagesTest::failedStageIsTheLast_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("unlocked");
    // How many requests reach the proxy, the failing one included: 2 is get_abi and get_info, 3
    // adds get_required_keys, 4 adds get_account.
    QTest::addColumn<int>("sent");
    QTest::addColumn<QString>("stage");
    QTest::newRow("garbage from get_info") << QStringList {"garbage:/v1/chain/get_info"} << true << 2 << "get_info";
    QTest::newRow("get_info times out") << QStringList {"hang:/v1/chain/get_info"} << true << 2 << "get_info";
    // No fault is set: the wallet is locked, so no key is offered and the node itself answers with
    // an error.
    QTest::newRow("error reply from get_required_keys") << QStringList() << false << 3 << "get_required_keys";
    QTest::newRow("truncated get_required_keys")
        << QStringList {"truncate:/v1/chain/get_required_keys"} << true << 3 << "get_required_keys";
    QTest::newRow("truncated get_account")
        << QStringList {"truncate:/v1/chain/get_account"} << true << 4 << "get_account";
}

// A stage whose reply is an error, unreadable or missing ends the job: the
// node is sent no later request, and nothing is signed or pushed.
void PushStagesTest::failedStageIsTheLast()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, unlocked);
    QFETCH(int, sent);
    QFETCH(QString, stage);
    QStringList options {"--profile", "today"};
    for (const QString& fault : faults)
        options << "--fault" << fault;
    DevNode node;
    QVERIFY2(node.start(options), qPrintable(node.error()));
    // Stands between job and node to record the paths that arrive, which shows what was sent
    // without relying on the job's own signals.
    LoopbackHttpServer proxy;
    proxy.forwardTo(node.port());
    wallets->create("default");
    QVERIFY(importKeyText(*wallets, "default", devPrivateKey));
    if (!unlocked)
        wallets->lock("default");

    PushJob job(*wallets);
    // 2 seconds, so that the hanging get_info ends well within push()'s 60 second wait.
    job.setTransferTimeout(2000);
    const JobResult result = push(job, proxy.port(), "transfer", transferArgs.arg("1.0000"));
    QCOMPARE(result.stage, stage);
    QVERIFY(!result.reason.isEmpty());
    // Leaves time for a stray request to arrive before the paths are counted.
    QTest::qWait(300);
    const QList<QByteArray> paths = proxy.paths();
    QCOMPARE(paths.size(), sent);
    // The last path is the failed stage's own, such as /v1/chain/get_info for get_info.
    QVERIFY(paths.last().endsWith(stage.toUtf8()));
    QVERIFY(!paths.contains("/v1/chain/push_transaction"));
}

namespace {

// How a row makes the node refuse the push.
enum class Refusal {
    // The push as it stands.
    Once,
    // A second push after get_info named another chain id, which the job
    // is told to sign for.
    NewChainAccepted,
    // The node's push_transaction reply replaced by the row's, for what the
    // simulated node never refuses.
    Answered,
};

// An error reply as today's nodes write it.
QByteArray nodeRefusal(int status, qint64 code, const QString& name, const QString& detail)
{
    // Two codes: the outer one is the HTTP status, which refusalIsExplained() reads back to answer
    // with, and the inner one is the chain's error number. The detail goes into the first entry of
    // details.
    const QJsonObject error {{"code", code}, {"name", name}, {"what", name},
        {"details", QJsonArray {QJsonObject {{"message", detail}, {"file", "x.cpp"}, {"line_number", 1}}}}};
    return QJsonDocument(QJsonObject {{"code", status}, {"message", "Internal Service Error"}, {"error", error}})
        .toJson(QJsonDocument::Compact);
}

QString newAccountArgs(const QString& name)
{
    const QString authority =
        QString(R"({"threshold": 1, "keys": [{"key": "%1", "weight": 1}], "accounts": [], "waits": []})")
            .arg(devPublicKey);
    // %2 occurs twice, so owner and active get the same authority: the development key alone,
    // threshold 1.
    return QString(R"({"creator": "eosio", "name": "%1", "owner": %2, "active": %2})").arg(name, authority);
}

} // namespace

Q_DECLARE_METATYPE(Refusal)

// One row per chain error code the explanations know, each produced by the
// simulated node of today's profile where it can be.
void PushStagesTest::refusalIsExplained_data()
{
    QTest::addColumn<Refusal>("how");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("args");
    // Used by the Answered rows only; empty in the others, where the simulated node answers.
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("expected");
    const QString transfer = transferArgs.arg("1.0000");

    // The job is told to accept the new id, but the node checks signatures over its own. The right
    // key has signed, so the reason must also show the id signed over for the cause to be seen.
    QTest::newRow("3090003 signed over a chain id the node lied about")
        << Refusal::NewChainAccepted << QStringList {"--lie", "chain-id-changes"} << "transfer" << transfer
        << QByteArray()
        << QStringList {"Signed with: " + devPublicKey + ".",
               "eosio@active needs weight 1 from keys: " + devPublicKey + " weight 1; accounts: none.",
               "Signed over chain id "};
    // from is eosio.token while the push is declared as eosio, so the transfer lacks the
    // authorization it needs; the reason has to name both.
    QTest::newRow("3090004 authorization not declared")
        << Refusal::Once << QStringList() << "transfer"
        << QString(R"({"from": "eosio.token", "to": "eosio", "quantity": "1.0000 SYS", "memo": "x"})") << QByteArray()
        << QStringList {"authorization of eosio.token", "declares eosio@active", "eosio.token@active"};
    QTest::newRow("3040005 expired") << Refusal::Answered << QStringList() << "transfer" << transfer
                                     << nodeRefusal(500, 3040005, "expired_tx_exception", "expired transaction")
                                     << QStringList {"had expired", "Its expiration is", "s apart", "clock"};
    QTest::newRow("3040006 expires too late")
        << Refusal::Answered << QStringList() << "transfer" << transfer
        << nodeRefusal(500, 3040006, "tx_exp_too_far_exception", "Transaction Expiration Too Far")
        << QStringList {"more than an hour", "Its expiration is", "clock"};
    // A single newaccount buys no RAM for the new account, so it is short: 2996 bytes needed, 1400
    // there.
    QTest::newRow("3080001 new account without RAM")
        << Refusal::Once << QStringList() << "newaccount" << newAccountArgs("refusalram11") << QByteArray()
        << QStringList {"refusalram11 needs 2996 bytes of RAM and has 1400", "buyrambytes"};
    QTest::newRow("3080002 NET") << Refusal::Answered << QStringList() << "transfer" << transfer
                                 << nodeRefusal(500, 3080002, "tx_net_usage_exceeded", "net usage exceeded")
                                 << QStringList {"more NET than its payer has", "delegatebw"};
    QTest::newRow("3080004 CPU") << Refusal::Answered << QStringList() << "transfer" << transfer
                                 << nodeRefusal(500, 3080004, "tx_cpu_usage_exceeded", "cpu usage exceeded")
                                 << QStringList {"more CPU than its payer has", "delegatebw"};
    // The amount is beyond what eosio holds. The contract's own message, overdrawn balance, has to
    // come before the general explanation.
    QTest::newRow("3050003 the contract's message first")
        << Refusal::Once << QStringList() << "transfer" << transferArgs.arg("9000000000.0000") << QByteArray()
        << QStringList {"The node refused: overdrawn balance — the contract refused"};
    QTest::newRow("3015014 data that does not fit the ABI")
        << Refusal::Answered << QStringList() << "transfer" << transfer
        << nodeRefusal(500, 3015014, "pack_exception", "Unexpected end of data")
        << QStringList {"do not fit the contract's ABI", "Unexpected end of data"};
    // eosio.token exists on the node from the start, so its name cannot be created again.
    QTest::newRow("3050001 name taken") << Refusal::Once << QStringList() << "newaccount"
                                        << newAccountArgs("eosio.token") << QByteArray()
                                        << QStringList {"The account name eosio.token is already taken"};
    // A duplicate of the very transaction pushed is no refusal: the job finds
    // out whether it went in. One that names another id is refused.
    QTest::newRow("3040008 naming another transaction")
        << Refusal::Answered << QStringList() << "transfer" << transfer
        << nodeRefusal(409, 3040008, "tx_duplicate", "duplicate transaction " + QString(64, 'a'))
        << QStringList {"already has this very transaction"};
    // The outer code 404 is also the HTTP status; the inner code is 0, so the explanation cannot
    // come from a chain error number.
    QTest::newRow("404 no push_transaction")
        << Refusal::Answered << QStringList() << "transfer" << transfer
        << QByteArray(R"({"code":404,"message":"Not Found","error":{"code":0,"name":"exception",)"
                      R"("what":"unspecified","details":[{"message":"Unknown Endpoint"}]}})")
        << QStringList {"The node has no push_transaction endpoint."};
}

// A push the node refuses ends at push_transaction with the refusal told in
// a sentence: what was refused and what to change.
void PushStagesTest::refusalIsExplained()
{
    QFETCH(Refusal, how);
    QFETCH(QStringList, options);
    QFETCH(QString, action);
    QFETCH(QString, args);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, expected);
    DevNode node;
    QVERIFY2(node.start(QStringList {"--profile", "today"} + options), qPrintable(node.error()));
    LoopbackHttpServer proxy;
    proxy.forwardTo(node.port());
    // Runs when a request arrives, in time to choose its answer: earlier requests are forwarded,
    // and only push_transaction gets the row's reply, with the HTTP status taken from its code
    // member.
    connect(&proxy, &LoopbackHttpServer::requestArrived, this, [&](const QByteArray& path) {
        if (how == Refusal::Answered && path.endsWith("/push_transaction"))
            proxy.answer(QJsonDocument::fromJson(answer).object().value("code").toInt(), answer);
    });
    wallets->create("default");
    QVERIFY(importKeyText(*wallets, "default", devPrivateKey));
    // What is known of a node's chain id, shared by both jobs: without it the second would have
    // nothing to compare with and would not ask. It is declared before the jobs because they are
    // given a pointer to it.
    ChainIds chainIds;

    // The first push meets the node's own id and succeeds; the next job's get_info then names
    // another.
    if (how == Refusal::NewChainAccepted) {
        PushJob first(*wallets);
        first.setChainIds(&chainIds);
        const JobResult accepted = push(first, proxy.port(), action, args);
        QVERIFY2(accepted.ok, qPrintable(accepted.stage + ": " + accepted.reason));
    }
    PushJob job(*wallets);
    job.setChainIds(&chainIds);
    // Says yes from inside the signal. In the other rows the id does not change and this is not
    // called.
    connect(&job, &SigningJob::chainIdChanged, this, [&job] { job.answerChainIdChange(true); });
    const JobResult result = push(job, proxy.port(), action, args);
    QCOMPARE(result.stage, QString("push_transaction"));
    for (const QString& part : expected)
        QVERIFY2(result.reason.contains(part), qPrintable(result.reason + "\n" + part));
}

void PushStagesTest::pushSucceedsOnlyWithSignedId_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("reason");
    // Two answers without an error object to explain: the HTTP status and the body itself are
    // shown.
    QTest::newRow("503 without an error") << 503 << QByteArray(R"({"message":"Service Unavailable"})")
                                          << R"(The node answered HTTP 503: {"message":"Service Unavailable"})";
    QTest::newRow("500 with an empty object") << 500 << QByteArray("{}") << "The node answered HTTP 500: {}";
    QTest::newRow("200 without an id") << 200 << QByteArray(R"({"processed":{}})") << "names no transaction_id";
    // 64 times the letter a makes a well-formed id that is not the one signed. The signed id is
    // not known when the row is written, so the expected text stops at "not ".
    QTest::newRow("200 with another id") << 200 << QByteArray(R"({"transaction_id":")" + QByteArray(64, 'a') + R"("})")
                                         << "names transaction_id " + QString(64, 'a') + ", not ";
}

// Only a 2xx reply naming the id of the transaction signed shows that the
// node took it: any other answer ends the push as failed, saying what came.
void PushStagesTest::pushSucceedsOnlyWithSignedId()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, reason);
    DevNode node;
    QVERIFY2(node.start({"--profile", "today"}), qPrintable(node.error()));
    LoopbackHttpServer proxy;
    proxy.forwardTo(node.port());
    // Requests up to the push are answered by the simulated node, so the transaction is signed in
    // full and only the final answer is replaced.
    connect(&proxy, &LoopbackHttpServer::requestArrived, this, [&](const QByteArray& path) {
        if (path.endsWith("/push_transaction"))
            proxy.answer(status, answer);
    });
    wallets->create("default");
    QVERIFY(importKeyText(*wallets, "default", devPrivateKey));
    PushJob job(*wallets);
    const JobResult result = push(job, proxy.port(), "transfer", transferArgs.arg("1.0000"));
    QVERIFY(!result.ok);
    QCOMPARE(result.stage, QString("push_transaction"));
    QVERIFY2(result.reason.contains(reason), qPrintable(result.reason));
}

void PushStagesTest::lyingInfoEndsAtGetInfo_data()
{
    QTest::addColumn<QString>("lie");
    QTest::addColumn<QString>("reason");
    QTest::newRow("head block id not hexadecimal") << "head-block-id"
                                                   << "not 64 hexadecimal digits";
    QTest::newRow("head block two hours ahead") << "head-block-time"
                                                << "minutes ahead of this machine's clock";
}

// A get_info that no transaction can be built on ends the job there:
// nothing is asked of the node after it and nothing is signed.
void PushStagesTest::lyingInfoEndsAtGetInfo()
{
    QFETCH(QString, lie);
    QFETCH(QString, reason);
    DevNode node;
    QVERIFY2(node.start({"--profile", "today", "--lie", lie}), qPrintable(node.error()));
    wallets->create("default");
    QVERIFY(importKeyText(*wallets, "default", devPrivateKey));

    PushJob job(*wallets);
    QSignalSpy requests(&job, &NodeJob::requestSent);
    const JobResult result = push(job, node.port(), "transfer", transferArgs.arg("1.0000"));
    QCOMPARE(result.stage, QString("get_info"));
    QVERIFY2(result.reason.contains(reason), qPrintable(result.reason));
    QCOMPARE(requests.size(), 2);
}

void PushStagesTest::changedChainIdIsAsked_data()
{
    // Empty connects no slot at all, which the job must treat as a no.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("stage");
    // Requests of the second push alone: 2 up to get_info, 5 for a complete run.
    QTest::addColumn<int>("sent");
    QTest::newRow("nobody to ask") << ""
                                   << "get_info" << 2;
    QTest::newRow("the user says no") << "no"
                                      << "get_info" << 2;
    // Signed over the id the node lied about: the node, checking against its
    // own, refuses it.
    QTest::newRow("the user says yes") << "yes"
                                       << "push_transaction" << 5;
}

// Two pushes to one node, whose second get_info names another chain id: the
// second job asks before it signs anything, and does what it is told.
void PushStagesTest::changedChainIdIsAsked()
{
    QFETCH(QString, answer);
    QFETCH(QString, stage);
    QFETCH(int, sent);
    DevNode node;
    QVERIFY2(node.start({"--profile", "today", "--lie", "chain-id-changes"}), qPrintable(node.error()));
    wallets->create("default");
    QVERIFY(importKeyText(*wallets, "default", devPrivateKey));
    ChainIds chainIds;

    PushJob first(*wallets);
    first.setChainIds(&chainIds);
    const JobResult firstResult = push(first, node.port(), "transfer", transferArgs.arg("1.0000"));
    QVERIFY2(firstResult.ok, qPrintable(firstResult.stage + ": " + firstResult.reason));

    PushJob second(*wallets);
    second.setChainIds(&chainIds);
    QStringList asked;
    if (!answer.isEmpty()) {
        // Keeps both ids, then answers inside the signal: yes lets the run go on, no ends it at
        // get_info.
        connect(&second, &SigningJob::chainIdChanged, this, [&](const QString& before, const QString& now) {
            asked << before << now;
            second.answerChainIdChange(answer == "yes");
        });
    }
    QSignalSpy requests(&second, &NodeJob::requestSent);
    const JobResult result = push(second, node.port(), "transfer", transferArgs.arg("2.0000"));
    QCOMPARE(result.stage, stage);
    QCOMPARE(requests.size(), sent);
    // One question leaves two entries, the old id and the new; 4 would mean it was asked twice.
    if (!answer.isEmpty())
        QCOMPARE(asked.size(), 2);
    // A yes ends at push_transaction with the node's refusal, so the warning about the id is
    // looked for in the other two rows.
    if (answer != "yes")
        QVERIFY2(result.reason.contains("now names chain id"), qPrintable(result.reason));
}

// As no widget is involved, a QCoreApplication carries the event loop that the jobs, the servers
// and the waits share.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    PushStagesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PushStagesTest.moc"
