/*
 * Runs push jobs against local development nodes to check that a contract's ABI digest is
 * remembered between runs and that a changed one stops signing until it is accepted. Digests are
 * first compared with the hash the node itself reports. Later tests pass state from one pins
 * object to the next only through the file at pinsPath, then judge a job by its result stage, the
 * requests it sent and the bytes left in that file. Each data row starts with a new folder and
 * wallet, so no pins carry over from the row before.
 */
#include "Chain/AbiDigest.h"
#include "Jobs/AbiPins.h"
#include "Jobs/PushJob.h"
#include "Wallet/EOSWalletManager.h"
#include "support/DevKeys.h"
#include "support/DevNode.h"
#include "support/KeyText.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Lets a JobResult travel inside a QVariant, which is how push reads it back out of the signal
// spy.
Q_DECLARE_METATYPE(JobResult)

namespace {

// The arguments are given by field name, so this one text serves both the true ABI and the one
// with its fields in another order.
const QString transferArgs = R"({"from": "eosio", "to": "eosio.token", "quantity": "1.0000 SYS", "memo": ""})";

// A file that cannot be opened reads as empty bytes, the same as an empty file, so a caller that
// compares two reads must first know that one of them held something.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check here marks the test as failed but returns only from this function; the caller
// goes on to its next line.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// A chain endpoint's reply, straight from the node.
QJsonObject ask(quint16 port, const QString& endpoint, const QJsonObject& body)
{
    // The request needs an event loop, which the spy's wait runs for up to 20 seconds. The result
    // of the wait is not looked at: a reply that is late or is not a JSON object comes back as an
    // empty object, and the caller's comparisons have to notice it.
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QString("http://127.0.0.1:%1/v1/chain/%2").arg(port).arg(endpoint)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = network.post(request, QJsonDocument(body).toJson());
    QSignalSpy done(reply, &QNetworkReply::finished);
    done.wait(20000);
    const QJsonObject object = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return object;
}

// Tells from the recorded requestSent signals whether a transaction went out, by the start of the
// text in the signal's second argument.
bool sentPush(const QSignalSpy& requests)
{
    for (const QList<QVariant>& request : requests) {
        if (request.at(1).toString().startsWith("push_transaction, transaction id "))
            return true;
    }
    return false;
}

} // namespace

class AbiPinTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void digestIsTheNodesAbiHash_data();
    void digestIsTheNodesAbiHash();
    void changedAbiIsAsked_data();
    void changedAbiIsAsked();
    void badFileIsRefusedAndKept_data();
    void badFileIsRefusedAndKept();
    void jobEndsOnRefusedFile();

private:
    JobResult push(PushJob& job, quint16 port);
    QString pinsPath() const { return QDir(folder->path()).filePath(AbiPins::fileName); }

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<EOSWalletManager> wallets;
};

void AbiPinTest::initTestCase()
{
    // The spy on NodeJob::finished can only record the JobResult argument once the type is known
    // at run time, so this comes before the first job.
    qRegisterMetaType<JobResult>();
}

// QtTest calls this before every data row, not just once per test function.
void AbiPinTest::init()
{
    folder = std::make_unique<QTemporaryDir>();
    wallets = std::make_unique<EOSWalletManager>(folder->filePath("data"));
    wallets->create("default");
    QVERIFY(importKeyText(*wallets, "default", devPrivateKey));
}

void AbiPinTest::cleanup()
{
    // The wallet manager goes before the folder that holds its files.
    wallets.reset();
    folder.reset();
}

// Gives back the job's result by one of three ways: the failure from start if it did not begin, a
// failure with the stage "test" if no finish comes within 60 seconds, or else the argument of the
// first finished signal. The wait counts only signals that arrive while it runs, so a started job
// has to finish from the event loop.
JobResult AbiPinTest::push(PushJob& job, quint16 port)
{
    QSignalSpy finished(&job, &NodeJob::finished);
    const NodeAddress node = NodeAddress::fromTyped("127.0.0.1", QString::number(port));
    const JobResult started = job.start({node, "eosio.token", "transfer", "eosio", transferArgs});
    if (!started.ok)
        return started;
    if (!finished.wait(60000))
        return JobResult::failure("test", "the job did not finish");
    return finished.first().at(0).value<JobResult>();
}

// An empty abi means the node already has the account's contract. The third row hands the node an
// ABI of its own, with a type alias, a table, a clause, a variant and an action result, so that
// these sections are encoded too.
void AbiPinTest::digestIsTheNodesAbiHash_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QByteArray>("abi");
    QTest::newRow("system contract") << "eosio" << QByteArray();
    QTest::newRow("token contract") << "eosio.token" << QByteArray();
    QTest::newRow("clauses, variants, results")
        << "pinclauses"
        << QByteArray(R"({"version": "eosio::abi/1.2", "types": [{"new_type_name": "amount", "type": "uint64"}],
            "structs": [{"name": "go", "base": "", "fields": [{"name": "n", "type": "amount"},
            {"name": "v", "type": "pick"}]}], "actions": [{"name": "go", "type": "go",
            "ricardian_contract": "Go."}], "tables": [{"name": "rows", "index_type": "i64",
            "key_names": ["n"], "key_types": ["uint64"], "type": "go"}],
            "ricardian_clauses": [{"id": "c1", "body": "First clause."}],
            "variants": [{"name": "pick", "types": ["uint8", "string"]}],
            "action_results": [{"name": "go", "result_type": "uint32"}]})");
}

// The digest made from get_abi's JSON is the abi_hash the node names in
// get_raw_abi, and so is the one made from the raw bytes read back.
void AbiPinTest::digestIsTheNodesAbiHash()
{
    QFETCH(QString, account);
    QFETCH(QByteArray, abi);
    QStringList options {"--profile", "today"};
    if (!abi.isEmpty()) {
        const QString file = QDir(folder->path()).filePath("contract.abi.json");
        writeFile(file, abi);
        options << "--abi" << account + "=" + file;
    }
    DevNode node;
    QVERIFY2(node.start(options), qPrintable(node.error()));
    const QJsonObject json = ask(node.port(), "get_abi", {{"account_name", account}});
    const QJsonObject raw = ask(node.port(), "get_raw_abi", {{"account_name", account}});
    const AbiModelResult fromJson = abiModelFromJson(json.value("abi").toObject());
    QVERIFY2(fromJson.ok, qPrintable(fromJson.error));
    const QByteArray bytes = QByteArray::fromBase64(raw.value("abi").toString().toLatin1());
    const AbiModelResult fromBinary = abiModelFromBinary(bytes);
    QVERIFY2(fromBinary.ok, qPrintable(fromBinary.error));
    // The bytes are compared before the digests because a mismatch here shows where the encodings
    // part, while two different hashes show only that they do.
    QCOMPARE(abiBinary(fromJson.model).toHex(), bytes.toHex());
    QCOMPARE(abiDigest(fromJson.model), raw.value("abi_hash").toString());
    QCOMPARE(abiDigest(fromBinary.model), raw.value("abi_hash").toString());
}

void AbiPinTest::changedAbiIsAsked_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("refused") << "no";
    QTest::newRow("accepted") << "yes";
    QTest::newRow("nobody to ask") << QString();
}

// A run signs with the true ABI and keeps its digest in the data folder; the
// next run reads that file and meets a node that serves eosio.token's
// transfer with two fields swapped: the job asks, naming what changed, and
// signs only when told to.
void AbiPinTest::changedAbiIsAsked()
{
    // The empty answer stands for a job with nothing connected to abiChanged.
    QFETCH(QString, answer);
    {
        DevNode honest;
        QVERIFY2(honest.start({"--profile", "today"}), qPrintable(honest.error()));
        AbiPins pins;
        pins.useFile(pinsPath());
        PushJob first(*wallets);
        first.setAbiPins(&pins);
        const JobResult result = push(first, honest.port());
        QVERIFY2(result.ok, qPrintable(result.stage + ": " + result.reason));
    }
    const QByteArray kept = fileBytes(pinsPath());
    // Makes sure the first run did save a pin; otherwise the later comparisons with kept could
    // pass on two empty reads.
    QVERIFY(kept.contains("eosio.token"));

    DevNode liar;
    QVERIFY2(liar.start({"--profile", "today", "--lie", "abi"}), qPrintable(liar.error()));
    // A second pins object, so that what it knows can only have come from the file.
    AbiPins pins;
    pins.useFile(pinsPath());
    QVERIFY2(pins.refusal().isEmpty(), qPrintable(pins.refusal()));
    PushJob job(*wallets);
    job.setAbiPins(&pins);
    QStringList asked;
    if (!answer.isEmpty()) {
        // Both objects live in one thread, so this runs inside the job's emit and the answer
        // reaches the job before the signal call returns.
        connect(&job, &SigningJob::abiChanged, this, [&](const QString& contract, const QString& details) {
            asked << contract << details;
            job.answerAbiChange(answer == "yes");
        });
    }
    QSignalSpy requests(&job, &NodeJob::requestSent);
    const JobResult result = push(job, liar.port());
    if (!answer.isEmpty()) {
        // Two entries are one question, its contract and its details; a second question would make
        // four.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0], QString("eosio.token"));
        for (const QString& part : {QString("first seen"), QString("last seen"),
                 QString("struct transfer: field memo is now bytes, was string"),
                 QString("struct transfer: fields now in the order to, from, quantity, memo, were from, to, "
                         "quantity, memo")})
            QVERIFY2(asked[1].contains(part), qPrintable(asked[1] + "\n" + part));
    }
    if (answer == "yes") {
        // Only the stage is checked, not success: accepting must carry the job past the ABI check,
        // whatever the node then makes of a transaction packed by the altered ABI.
        QVERIFY2(result.stage != "abi_hash", qPrintable(result.stage + ": " + result.reason));
        QVERIFY(sentPush(requests));
        QVERIFY(fileBytes(pinsPath()) != kept);
        AbiPins reread;
        reread.useFile(pinsPath());
        const QJsonObject abi = ask(liar.port(), "get_raw_abi", {{"account_name", "eosio.token"}});
        const QString chainId = ask(liar.port(), "get_info", {}).value("chain_id").toString();
        // The accepted digest has replaced the old one on disk, under the chain id the node
        // reports.
        QCOMPARE(reread.known(chainId, "eosio.token")->digest, abi.value("abi_hash").toString());
        return;
    }
    // Reached by both "no" and nobody to ask. In the latter case the job has to end by itself: if
    // it waited for an answer, push would time out and the stage would be "test".
    QVERIFY(!result.ok);
    QCOMPARE(result.stage, QString("abi_hash"));
    QVERIFY2(result.reason.contains("Nothing was signed"), qPrintable(result.reason));
    QVERIFY(!sentPush(requests));
    QCOMPARE(fileBytes(pinsPath()), kept);
}

// The rows with entries carry a single defect each, so the reason can be told apart. "cut hash"
// has valid times but a hash of 4 characters; "no times" uses the 64-character chain text again as
// a well-formed hash. The oversized file is all spaces, which is not JSON either, so expecting
// "larger" also fixes that size is judged before content.
void AbiPinTest::badFileIsRefusedAndKept_data()
{
    const QString chain(64, 'a');
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not JSON") << QByteArray("{\"aaaa\": ") << "it is not JSON";
    QTest::newRow("cut hash") << QString(R"({"%1": {"eosio": {"hash": "abcd", "first_seen": "2026-01-01T00:00:00Z",
        "last_seen": "2026-01-01T00:00:00Z"}}})")
                                     .arg(chain)
                                     .toUtf8()
                              << "under eosio, an entry has no \"hash\"";
    QTest::newRow("no times") << QString(R"({"%1": {"eosio": {"hash": "%1"}}})").arg(chain).toUtf8()
                              << "no valid \"first_seen\"";
    QTest::newRow("not a chain id") << QByteArray(R"({"main": {}})") << "\"main\" is not a chain id";
    QTest::newRow("too large") << QByteArray(AbiPins::maxFileSize + 1, ' ') << "larger";
}

// A file that cannot be trusted is named with why, and never written over:
// the pins it held would be lost with it.
void AbiPinTest::badFileIsRefusedAndKept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    writeFile(pinsPath(), bytes);
    AbiPins pins;
    pins.useFile(pinsPath());
    QVERIFY2(pins.refusal().contains(reason), qPrintable(pins.refusal()));
    QVERIFY(pins.refusal().contains(pinsPath()));
    // The chain id and hash are well formed at 64 characters, so the refusal comes from the file
    // and not from these arguments. The pin must not be kept in memory either, which the check of
    // known shows.
    const QString saved =
        pins.remember(QString(64, 'b'), "eosio", QString(64, 'c'), QJsonObject(), QDateTime::currentDateTimeUtc());
    QCOMPARE(saved, pins.refusal());
    QVERIFY(!pins.known(QString(64, 'b'), "eosio"));
    QCOMPARE(fileBytes(pinsPath()), bytes);
}

// The node here serves its true ABI, yet the job must end: with an unreadable pins file it cannot
// tell a changed contract from one never seen.
void AbiPinTest::jobEndsOnRefusedFile()
{
    writeFile(pinsPath(), "not json");
    DevNode node;
    QVERIFY2(node.start({"--profile", "today"}), qPrintable(node.error()));
    AbiPins pins;
    pins.useFile(pinsPath());
    PushJob job(*wallets);
    job.setAbiPins(&pins);
    QSignalSpy requests(&job, &NodeJob::requestSent);
    const JobResult result = push(job, node.port());
    QCOMPARE(result.stage, QString("abi_hash"));
    QVERIFY2(result.reason.contains("was not read"), qPrintable(result.reason));
    QVERIFY(!sentPush(requests));
    QCOMPARE(fileBytes(pinsPath()), QByteArray("not json"));
}

int main(int argc, char* argv[])
{
    // The application object comes first because the waits in the tests and the network replies
    // need its event loop.
    QCoreApplication app(argc, argv);
    AbiPinTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AbiPinTest.moc"
