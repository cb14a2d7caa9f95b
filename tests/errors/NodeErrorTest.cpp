// The sentences a refused job shows: each code's likely cause and fix, with
// what the job knew, from replies shaped as today's nodes write them.
#include "Jobs/NodeError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Lets QTest keep a JobKnowledge in a table column through QVariant; addColumn and QFETCH for this
// type would not compile without it.
Q_DECLARE_METATYPE(JobKnowledge)

namespace {

// Builds the envelope of a node's error reply. The status goes into the outer "code" and the
// chain's own code into error.code; each detail text becomes one entry with filler file, line and
// method. The outer message is the same whatever the status, so an expected text cannot come from
// it.
QByteArray reply(int status, qint64 code, const QString& name, const QString& what, const QStringList& details)
{
    QJsonArray list;
    for (const QString& d : details)
        list.append(QJsonObject {{"message", d}, {"file", "x.cpp"}, {"line_number", 1}, {"method", "m"}});
    const QJsonObject error {{"code", code}, {"name", name}, {"what", what}, {"details", list}};
    return QJsonDocument(QJsonObject {{"code", status}, {"message", "Internal Service Error"}, {"error", error}})
        .toJson();
}

const QString nodeChain = "576eac07adbc4d137ce8be93f1b7333cc702b090e410e92ab9094847a3448673";
// As long as a real chain id in hex but different from nodeChain, which makes it the wrong id to
// have signed over.
const QString zeroChain(64, '0');

// What a job knows after signing: the key it used, and the different key, the account and the
// threshold that the authority asks for. Only the signed chain id varies, so two rows with the
// same code can lead to different causes.
JobKnowledge signedOver(const QString& chainId)
{
    JobKnowledge k;
    k.signedChainId = chainId;
    k.nodeChainId = nodeChain;
    k.signingKeys = QStringList {"PUB_K1_6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5BoDq4u"};
    k.authorityKeys = QStringList {"PUB_K1_5bbkxaLdB5bfVZW6DJY8M74vwT2m61PqwywNUa5azfkJTvYa5H"};
    k.authorityAccounts = QStringList {"bob@active weight 1"};
    k.authorityThreshold = 1;
    k.authorization = "alice@active";
    return k;
}

// Fills in just the two times. The strings carry no offset, so both are read as local time in the
// same way, and the rows rely on the difference between them.
JobKnowledge clocks(const QString& expiration, const QString& head)
{
    JobKnowledge k;
    k.expiration = QDateTime::fromString(expiration, Qt::ISODate);
    k.headBlockTime = QDateTime::fromString(head, Qt::ISODate);
    return k;
}

} // namespace

class NodeErrorTest : public QObject {
    Q_OBJECT

private slots:
    void explains_data();
    void explains();
    void readsOnlyErrorReplies_data();
    void readsOnlyErrorReplies();
    void readsNumbersInRange_data();
    void readsNumbersInRange();
};

// Each row lists fragments that must occur in the explanation, not the full sentence, so the
// wording around them may change. The names and numbers in them come either from the node's detail
// text or from the job's knowledge.
void NodeErrorTest::explains_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<JobKnowledge>("known");
    QTest::addColumn<QStringList>("expected");

    const QString authWhat = "Transaction declares authority '{\"actor\":\"alice\",\"permission\":\"active\"}', "
                             "but does not have signatures for it.";
    // The signed id differs from the node's, so the explanation must show both ids and not just
    // blame the keys.
    QTest::newRow("3090003 wrong chain id")
        << reply(401, 3090003, "unsatisfied_authorization",
               "Provided keys, permissions, and delays do not satisfy "
               "declared authorizations",
               {authWhat})
        << signedOver(zeroChain) << QStringList {zeroChain, nodeChain, "node's chain id"};
    // Same code and detail as the row before, but the chain ids agree. The explanation then has to
    // compare the signing key with the authority's key, and list the threshold and the accounts
    // that could satisfy it.
    QTest::newRow("3090003 wrong key") << reply(401, 3090003, "unsatisfied_authorization", "keys do not satisfy",
                                              {authWhat})
                                       << signedOver(nodeChain)
                                       << QStringList {"PUB_K1_6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5BoDq4u",
                                              "PUB_K1_5bbkxaLdB5bfVZW6DJY8M74vwT2m61PqwywNUa5azfkJTvYa5H",
                                              "alice@active needs weight 1", "accounts: bob@active weight 1",
                                              "Signed over chain id " + nodeChain, "Unlock"};
    // With get_required_keys as the endpoint nothing has been signed yet, so the same code means
    // that none of the offered keys fits.
    JobKnowledge asking;
    asking.endpoint = "get_required_keys";
    QTest::newRow("3090003 asking for the keys")
        << reply(401, 3090003, "unsatisfied_authorization", "keys do not satisfy", {authWhat}) << asking
        << QStringList {"None of the keys offered", "Unlock"};
    // The job knows nothing here; the account must be read out of the detail "missing authority of
    // bob" and turned into bob@active.
    QTest::newRow("3090004 missing authority")
        << reply(500, 3090004, "missing_auth_exception", "Missing required authority", {"missing authority of bob"})
        << JobKnowledge {} << QStringList {"bob", "bob@active"};
    // Expiration minus head block time: 10:00:00 less 10:02:00 is -120 s, so the transaction ran
    // out two minutes before the block.
    QTest::newRow("3040005 expired")
        << reply(500, 3040005, "expired_tx_exception", "Expired Transaction",
               {"expired transaction 9b7a..., expiration 2026-12-22T10:00:00.000, block time 2026-12-22T10:02:00.000"})
        << clocks("2026-12-22T10:00:00", "2026-12-22T10:02:00") << QStringList {"expired", "-120 s", "clock"};
    // 12:00:00 less 10:00:00 is 7200 s, two hours ahead and past the one hour that the text names.
    QTest::newRow("3040006 too far ahead")
        << reply(500, 3040006, "tx_exp_too_far_exception", "Transaction Expiration Too Far", {"expiration too far"})
        << clocks("2026-12-22T12:00:00", "2026-12-22T10:00:00") << QStringList {"more than an hour", "7200 s"};
    // The account and the bytes needed come from the detail text, and the remedy names the action
    // that buys RAM.
    QTest::newRow("3080001 RAM") << reply(500, 3080001, "ram_usage_exceeded",
                                        "Account using more than allotted RAM usage",
                                        {"account newacc111111 has insufficient ram; needs 2996 bytes has 0 bytes"})
                                 << JobKnowledge {} << QStringList {"newacc111111", "2996", "buyrambytes"};
    QTest::newRow("3080002 NET") << reply(500, 3080002, "tx_net_usage_exceeded",
                                        "Transaction exceeded the current network usage limit",
                                        {"transaction net usage is too high: 128 > 0"})
                                 << JobKnowledge {} << QStringList {"NET", "128 > 0", "delegatebw"};
    QTest::newRow("3080004 CPU")
        << reply(500, 3080004, "tx_cpu_usage_exceeded", "Transaction exceeded the current CPU usage limit",
               {"billed CPU time (312 us) is greater than the maximum billable CPU time for the transaction (0 us)"})
        << JobKnowledge {} << QStringList {"CPU", "312 us", "delegatebw"};
    // The dash in the expected text pins that the explanation carries on directly after the
    // contract's own message.
    QTest::newRow("3050003 assert first")
        << reply(500, 3050003, "eosio_assert_message_exception", "eosio_assert_message assertion failure",
               {"assertion failure with message: overdrawn balance"})
        << JobKnowledge {} << QStringList {"overdrawn balance —"};
    // The node's detail, "Unable to pack", names no field, so the field and the sample value can
    // only come from the job's own packing error.
    JobKnowledge packed;
    packed.packError = "transfer.quantity: expected an asset like \"1.0000 SYS\", got \"1 SYS\"";
    QTest::newRow("3015014 our field") << reply(
                                              500, 3015014, "pack_exception", "Pack data exception", {"Unable to pack"})
                                       << packed << QStringList {"transfer.quantity", "1.0000 SYS"};
    // With no packing error from the job, the node's detail has to supply the field.
    QTest::newRow("3015014 node's detail")
        << reply(500, 3015014, "pack_exception", "Pack data exception", {"Missing field 'memo' in input object"})
        << JobKnowledge {} << QStringList {"Missing field 'memo'"};
    QTest::newRow("3050001 name taken") << reply(500, 3050001, "account_name_exists_exception",
                                               "Account name already exists",
                                               {"Cannot create account named alice, as that name is already taken"})
                                        << JobKnowledge {} << QStringList {"alice", "already taken", "another name"};
    QTest::newRow("3040008 duplicate") << reply(409, 3040008, "tx_duplicate", "Duplicate transaction",
                                              {"duplicate transaction 9b7a"})
                                       << JobKnowledge {} << QStringList {"same id"};
    // Code 0 says nothing about the cause, so this case is told by the detail "Unknown Endpoint".
    // The endpoint's path and what was used in its place are known to the job alone.
    JobKnowledge endpoint;
    endpoint.endpoint = "/v1/chain/abi_json_to_bin";
    endpoint.usedInstead = "the contract's ABI from get_abi, packed locally";
    QTest::newRow("404 Unknown Endpoint") << reply(404, 0, "exception", "unspecified", {"Unknown Endpoint"}) << endpoint
                                          << QStringList {"/v1/chain/abi_json_to_bin", "get_abi, packed locally"};
    // A code without an explanation of its own still shows the error's name, number, general text
    // and detail, so nothing the node said is lost.
    QTest::newRow("unknown code as it came") << reply(500, 3040007, "invalid_ref_block_exception",
                                                    "Invalid Reference Block", {"reference block 12 not found"})
                                             << JobKnowledge {}
                                             << QStringList {"invalid_ref_block_exception (3040007)",
                                                    "Invalid Reference Block", "reference block 12 not found"};
}

// Reads the body into a NodeError first, then explains it with the job's knowledge. The fragments
// are looked up one by one, so their order in the text does not matter, but their case does.
void NodeErrorTest::explains()
{
    QFETCH(QByteArray, body);
    QFETCH(JobKnowledge, known);
    QFETCH(QStringList, expected);

    NodeError error;
    QVERIFY(NodeError::read(body, &error));
    const QString text = explainNodeError(error, known);
    for (const QString& part : expected)
        QVERIFY2(text.contains(part), qPrintable(QString("\"%1\" not in: %2").arg(part, text)));
}

// NodeError::read gets the body without the HTTP status, so the body's shape alone has to tell an
// error from an answer.
void NodeErrorTest::readsOnlyErrorReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("isError");

    QTest::newRow("get_info reply") << QByteArray(R"({"chain_id":"00","head_block_num":5})") << false;
    QTest::newRow("not JSON") << QByteArray("<html>502 Bad Gateway</html>") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // Here "error" is a string; a node's error is an object with a code, name, what and details.
    QTest::newRow("Hyperion's own error")
        << QByteArray(R"({"statusCode":404,"error":"Not Found","message":"x"})") << false;
    // A failure passed on under HTTP 200 must still be found, and an empty details list must not
    // prevent that.
    QTest::newRow("error body under status 200")
        << QByteArray(R"({"code":500,"message":"x","error":{"code":3050003,"name":"n","what":"w","details":[]}})")
        << true;
}

void NodeErrorTest::readsOnlyErrorReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, isError);
    NodeError error;
    QCOMPARE(NodeError::read(body, &error), isError);
}

// Status and code are given as JSON text rather than as numbers, so a row can hold values that no
// C++ integer could carry.
void NodeErrorTest::readsNumbersInRange_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<qint64>("chainCode");

    QTest::newRow("as nodes write them") << QByteArray("500") << QByteArray("3050003") << 500 << qint64(3050003);
    // The largest qint64 must survive digit for digit; as a double it would round up to 2^63,
    // which no longer fits.
    QTest::newRow("largest code") << QByteArray("500") << QByteArray("9223372036854775807") << 500
                                  << qint64(9223372036854775807);
    QTest::newRow("huge") << QByteArray("1e300") << QByteArray("1e300") << 0 << qint64(0);
    QTest::newRow("huge negative") << QByteArray("-1e300") << QByteArray("-1e300") << 0 << qint64(0);
    // 4294967296 is 2^32 and 9223372036854775808 is 2^63, each too large for the signed field that
    // would hold it.
    QTest::newRow("just past 64 bits") << QByteArray("4294967296") << QByteArray("9223372036854775808") << 0
                                       << qint64(0);
    // Fractions read as 0 too; they are not rounded or cut to 500 and 3050003.
    QTest::newRow("fractions") << QByteArray("500.5") << QByteArray("3050003.5") << 0 << qint64(0);
    QTest::newRow("texts") << QByteArray("\"500\"") << QByteArray("\"3050003\"") << 0 << qint64(0);
}

// A reply's numbers outside what their fields hold read as 0, so no
// conversion can overflow and the explanation falls back to the text.
void NodeErrorTest::readsNumbersInRange()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, code);
    QFETCH(int, httpStatus);
    QFETCH(qint64, chainCode);
    // Joined as text because writing the values through QJsonObject would convert them before the
    // reader sees them.
    const QByteArray body = R"({"code":)" + status + R"(,"message":"x","error":{"code":)" + code +
        R"(,"name":"n","what":"w","details":[]}})";
    NodeError error;
    // An unusable number does not make the reply unreadable: read() still succeeds, and explaining
    // the result must still give some text.
    QVERIFY(NodeError::read(body, &error));
    QCOMPARE(error.httpStatus, httpStatus);
    QCOMPARE(error.code, chainCode);
    QVERIFY(!explainNodeError(error, JobKnowledge()).isEmpty());
}

QTEST_GUILESS_MAIN(NodeErrorTest)
#include "NodeErrorTest.moc"
