/*
 * Compares up to three computations of one signing digest: from the transaction in memory, from
 * its JSON read by the Antelope library in a Node process, and from the same JSON read back by our
 * own fromJson. The first test builds transactions here and shows them as JSON, so it covers both
 * writing and reading. The second starts from JSON written elsewhere and covers reading alone.
 * Digests are compared as lower-case hex text, and a member lost or misread on the way shows up as
 * a different digest.
 */
#include "Chain/ChainManager.h"
#include "Chain/SignedTransaction.h"
#include "ChainTestSupport.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <functional>

namespace {

using Build = std::function<void(SignedTransaction&)>;

const QByteArray zeroChain(64, '0');
// The simulated node's chain id in its "today" profile.
const QByteArray todayChain = "576eac07adbc4d137ce8be93f1b7333cc702b090e410e92ab9094847a3448673";

// A get_info reply body whose head block is number 100000 (0x000186a0),
// beyond the 16 bits a transaction keeps.
QByteArray infoBody(const QString& headTime)
{
    QJsonObject info;
    // The first eight digits are the block number in big-endian order, and its low 16 bits are
    // 0x86a0, or 34464. Bytes 8 to 11, a1 b2 c3 d4, read as a little-endian number are 3569595041,
    // the reference prefix used in the foreign JSON below.
    info.insert("head_block_id", "000186a0aabbccdda1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718");
    info.insert("head_block_time", headTime);
    return QJsonDocument(info).toJson();
}

// The head time comes in as an argument and not from the clock, so repeated calls with the same
// time describe the same transaction.
SignedTransaction transfer(const QString& headTime = "2018-04-01T10:00:00")
{
    return ChainManager::createTransaction("eosio.token", "transfer",
        "0000000000ea305500a6823403ea305510270000000000000453595300000000026869",
        ChainManager::getActivePermission("eosio"), infoBody(headTime));
}

// Runs the digest script with the chain id as its argument and the JSON on standard input, and
// returns what it prints. The output is not trimmed, so the script has to print the bare digest
// without a line end.
QByteArray antelopeDigest(const QByteArray& json, const QByteArray& chainId)
{
    QProcess node;
    node.start(QStringLiteral(NODE_PROGRAM), {QStringLiteral(DIGEST_SCRIPT), QString::fromLatin1(chainId)});
    node.write(json);
    // Closing the channel gives the script its end of input. Without it, a script that reads to
    // the end would wait until the timeout below.
    node.closeWriteChannel();
    // A process that does not start, runs past 15 seconds or exits with an error yields a message
    // in place of a digest. It can never equal one, so the comparison fails and shows the reason.
    if (!node.waitForFinished(15000) || node.exitCode() != 0)
        return "antelope failed: " + node.readAllStandardError();
    return node.readAllStandardOutput();
}

QByteArray ourDigest(const SignedTransaction& t, const QByteArray& chainId)
{
    // Despite its name, the call returns the bytes to be hashed, and SHA-256 is applied here
    // through Qt. The chain id must be text that fromHex accepts, because the result is
    // dereferenced at once.
    const std::vector<unsigned char> image = t.getDigestForSignature(*TypeChainId::fromHex(chainId.toStdString()));
    return QCryptographicHash::hash(
        QByteArray(reinterpret_cast<const char*>(image.data()), int(image.size())), QCryptographicHash::Sha256)
        .toHex();
}

QByteArray rebuiltDigest(const QByteArray& json, const QByteArray& chainId)
{
    // Reading starts from a fresh transaction, so nothing of the original can hide a member that
    // fromJson leaves out.
    SignedTransaction read;
    read.fromJson(QJsonDocument::fromJson(json).object());
    return ourDigest(read, chainId);
}

} // namespace

Q_DECLARE_METATYPE(Build)

// The JSON a transaction is shown in names the bytes that are signed: the
// Antelope library, reading that JSON, computes the digest we signed, and so
// do we when we read it back. CTest runs this in Asia/Shanghai, where a
// shown expiration in local time would be eight hours off.
class JsonDigestTest : public QObject {
    Q_OBJECT

private slots:
    void shownJsonNamesSignedDigest_data();
    void shownJsonNamesSignedDigest();
    void foreignJsonReadsAsAntelopeDoes_data();
    void foreignJsonReadsAsAntelopeDoes();
};

void JsonDigestTest::shownJsonNamesSignedDigest_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QByteArray>("chainId");
    const QList<QPair<const char*, Build>> builds = {
        {"transfer", [](SignedTransaction&) {}},
        {"head time over midnight", [](SignedTransaction& t) { t = transfer("2018-12-31T23:59:45"); }},
        {"head time in milliseconds", [](SignedTransaction& t) { t = transfer("2024-02-29T12:00:00.500"); }},
        {"usage limits and delay",
            [](SignedTransaction& t) {
                // Both this limit and the delay are variable-length integers in the header and
                // exceed 127, so they take two bytes each: 300 becomes ac 02 and 200 becomes c8
                // 01.
                t.setNetUsageWords(300);
                // The CPU limit is one plain byte instead. The next row uses 200 for it, which
                // must be written as c8 alone and not as c8 01.
                t.setKcpuUsage(100);
                t.delay_sec = 200;
            }},
        {"CPU limit of one byte above 127", [](SignedTransaction& t) { t.setKcpuUsage(200); }},
        {"context-free action", [](SignedTransaction& t) { t.context_free_actions.push_back(t.actions.front()); }},
        {"two actions, two authorizations",
            [](SignedTransaction& t) {
                // This action carries no data, so an empty payload is covered along with the
                // second entry. The order of actions and of authorizations is part of the signed
                // bytes.
                Action second {TypeName("eosio"), TypeName("updateauth")};
                second.setAuthorization(std::vector<std::string> {"alice@owner", "bob@active"});
                t.addAction(second);
            }},
        {"extension",
            [](SignedTransaction& t) {
                TransactionExtension extension;
                extension.type = 1;
                extension.data = {0xab, 0xcd};
                t.transaction_extensions.push_back(extension);
            }},
    };
    // Every build runs under two chain ids, since the id goes into the digest as well. The
    // formatted row names keep the pairs apart in the output.
    for (const auto& build : builds) {
        QTest::addRow("%s, zero chain id", build.first) << build.second << zeroChain;
        QTest::addRow("%s, node's chain id", build.first) << build.second << todayChain;
    }
}

void JsonDigestTest::shownJsonNamesSignedDigest()
{
    QFETCH(Build, build);
    QFETCH(QByteArray, chainId);
    SignedTransaction t = transfer();
    build(t);
    // The JSON and our digest are taken from the same finished object, after the row's change, so
    // any difference comes from writing or reading the JSON.
    const QByteArray shown = QJsonDocument(t.toJson().toObject()).toJson();
    const QByteArray signedDigest = ourDigest(t, chainId);
    QCOMPARE(antelopeDigest(shown, chainId), signedDigest);
    QCOMPARE(rebuiltDigest(shown, chainId), signedDigest);
}

void JsonDigestTest::foreignJsonReadsAsAntelopeDoes_data()
{
    QTest::addColumn<QByteArray>("json");
    // What the library reads where it cannot read ours; empty: the same.
    QTest::addColumn<QByteArray>("antelopeJson");
    const QByteArray action = R"("actions": [{"account": "eosio.token", "name": "transfer",
        "authorization": [{"actor": "eosio", "permission": "active"}],
        "data": "0000000000ea305500a6823403ea305510270000000000000453595300000000026869"}])";
    // Puts a row's header members in front of the shared action, so rows differ in the header
    // only.
    auto transaction = [&](const QByteArray& header) { return "{" + header + ", " + action + "}"; };
    // Serves as a row of its own and as the reference for rows the library cannot read. The prefix
    // is above 2^31, so reading it as a signed 32-bit number would fail.
    const QByteArray standard = transaction(R"("expiration": "2026-12-21T10:00:30", "ref_block_num": 4567,
        "ref_block_prefix": 3569595041, "max_net_usage_words": 4, "max_cpu_usage_ms": 9, "delay_sec": 2,
        "context_free_actions": [], "transaction_extensions": [])");

    QTest::newRow("as nodes write it") << standard << QByteArray();
    // Both readers have to fall back to the same values for the absent limits, delay and lists.
    QTest::newRow("header members missing")
        << transaction(R"("expiration": "2026-12-21T10:00:30", "ref_block_num": 4567, "ref_block_prefix": 1)")
        << QByteArray();
    QTest::newRow("with signatures and context-free data")
        << transaction(R"("expiration": "2026-12-21T10:00:30", "ref_block_num": 1, "ref_block_prefix": 2,
               "signatures": ["SIG_K1_x"], "context_free_data": [])")
        << QByteArray();
    // The two limits appear under other names with the same values, 4 and 9, so the digest must
    // equal that of the standard text.
    QTest::newRow("older member names")
        << transaction(R"("expiration": "2026-12-21T10:00:30", "ref_block_num": 4567, "ref_block_prefix": 3569595041,
               "net_usage_words": 4, "kcpu_usage": 9, "delay_sec": 2)")
        << standard;
    QTest::newRow("max_kcpu_usage")
        << transaction(R"("expiration": "2026-12-21T10:00:30", "ref_block_num": 4567, "ref_block_prefix": 3569595041,
               "max_net_usage_words": 4, "max_kcpu_usage": 9, "delay_sec": 2)")
        << standard;
    // The largest value one byte holds; kept as a signed char it would turn into -1.
    QTest::newRow("CPU limit 255")
        << transaction(R"("expiration": "2026-12-21T10:00:30", "ref_block_num": 4567, "ref_block_prefix": 3569595041,
               "max_net_usage_words": 4, "max_cpu_usage_ms": 255, "delay_sec": 2)")
        << QByteArray();
    QTest::newRow("UTC designator")
        << transaction(R"("expiration": "2026-12-21T10:00:30Z", "ref_block_num": 4567, "ref_block_prefix": 3569595041,
               "max_net_usage_words": 4, "max_cpu_usage_ms": 9, "delay_sec": 2)")
        << standard;
    // 18:00:30 at eight hours ahead is 10:00:30 UTC, the expiration in the standard text. A reader
    // that dropped the offset would be eight hours late.
    QTest::newRow("zone offset") << transaction(R"("expiration": "2026-12-21T18:00:30+08:00", "ref_block_num": 4567,
               "ref_block_prefix": 3569595041, "max_net_usage_words": 4, "max_cpu_usage_ms": 9, "delay_sec": 2)")
                                 << standard;
}

void JsonDigestTest::foreignJsonReadsAsAntelopeDoes()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, antelopeJson);
    // The library gets the substitute text when the row has one, while our reader always gets the
    // row's own JSON.
    const QByteArray theirs = antelopeDigest(antelopeJson.isEmpty() ? json : antelopeJson, todayChain);
    QCOMPARE(rebuiltDigest(json, todayChain), theirs);
}

QTEST_GUILESS_MAIN(JsonDigestTest)
#include "JsonDigestTest.moc"
