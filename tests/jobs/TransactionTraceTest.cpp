// What a push_transaction or compute_transaction reply is read into: the
// transaction's usage and one tree of action traces, from today's flat list
// linked by ordinals and from the nested inline_traces of older nodes, each
// return value decoded by the contract's ABI where it names its type.
#include "Jobs/TransactionTrace.h"
#include "Chain/Abi.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// devtest's ABI, cut to what the traces below need: greet returns a string,
// calc a struct, record a uint64; notify returns nothing it names.
const char* devtestAbi = R"({"version": "eosio::abi/1.2",
  "structs": [
    {"name": "greet", "base": "", "fields": [{"name": "user", "type": "name"}]},
    {"name": "calc", "base": "", "fields": [{"name": "a", "type": "int32"}]},
    {"name": "calc_result", "base": "", "fields": [{"name": "sum", "type": "int64"}, {"name": "product", "type": "int64"}]},
    {"name": "notify", "base": "", "fields": [{"name": "memo", "type": "string"}]},
    {"name": "record", "base": "", "fields": [{"name": "memo", "type": "string"}]}],
  "actions": [{"name": "greet", "type": "greet"}, {"name": "calc", "type": "calc"},
    {"name": "notify", "type": "notify"}, {"name": "record", "type": "record"}],
  "action_results": [{"name": "greet", "result_type": "string"}, {"name": "calc", "result_type": "calc_result"},
    {"name": "record", "result_type": "uint64"}]})";

// Return values as the contract's ABI packs them, in hexadecimal. The first row of
// readsActions_data expects them as a string led by its length (0c, 12 characters), as two int64
// with the low byte first (-1, then -42), and as the uint64 5.
const QString helloAlice = "0c68656c6c6f2c20616c696365";
const QString sumAndProduct = "ffffffffffffffffd6ffffffffffffff";
const QString five = "0500000000000000";

// One trace of today's flat list.
QString flat(int ordinal, int creator, const QString& name, const QString& console, const QString& hex)
{
    // The three texts go in through one arg call, so a % inside one of them is not taken for a
    // place marker. They land in JSON unescaped, so the caller escapes them: a console written
    // "hi\\n" in C++ reaches the JSON as \n and is read as a line break.
    return QString(R"({"action_ordinal": %1, "creator_action_ordinal": %2, "receiver": "devtest",
        "act": {"account": "devtest", "name": "%3"}, "console": "%4", "return_value_hex_data": "%5", "except": null})")
        .arg(ordinal)
        .arg(creator)
        .arg(name, console, hex);
}

QString reply(const QString& traces, const QString& extra = QString())
{
    // traces is a list of objects already joined by commas. extra follows the closing bracket of
    // action_traces directly, so it has to begin with a comma of its own.
    return QString(R"({"transaction_id": "ab12", "processed": {"id": "ab12", "block_num": 42,
        "receipt": {"status": "executed", "cpu_usage_us": 150, "net_usage_words": 18},
        "action_traces": [%1]%2}})")
        .arg(traces, extra);
}

// Each action as "depth × two spaces" receiver contract::action, then its
// console, return value and note when there are any.
void describe(const std::vector<ActionTrace>& actions, int depth, QStringList* lines)
{
    // Writes a parent before its inlines, depth first, so the flat list of lines shows both the
    // order and the nesting of the tree. An action at depth 2 starts with four spaces.
    for (const ActionTrace& a : actions) {
        QString line = QString(depth * 2, ' ') + QString("%1 %2::%3").arg(a.receiver, a.contract, a.action);
        // Trimmed because a console often ends in a line break, which would split the line
        // compared.
        if (!a.console.isEmpty())
            line += " | " + a.console.trimmed();
        if (!a.returnValue.isEmpty())
            line += " => " + a.returnValue;
        if (!a.returnNote.isEmpty())
            line += " (" + a.returnNote + ")";
        if (!a.except.isEmpty())
            line += " !! " + a.except;
        lines->append(line);
        describe(a.inlines, depth + 1, lines);
    }
}

} // namespace

// Reads replies with TransactionTrace::read and compares the resulting tree as lines of text made
// by describe. The ABI is loaded once and shared by the rows; each row says whether the lookup may
// hand it out.
class TransactionTraceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsActions_data();
    void readsActions();
    void readsUsage();
    void unreadableReply();

private:
    // Filled by initTestCase, which Qt Test runs before the other slots. The lookup in
    // readsActions returns its address, so it has to outlive each read.
    Abi abi;
};

void TransactionTraceTest::initTestCase()
{
    const AbiLoad load = Abi::fromJson(QJsonDocument::fromJson(devtestAbi).object());
    // When initTestCase fails, Qt Test skips the remaining tests, so a bad ABI shows up once,
    // here, and not as a failure in each row.
    QVERIFY2(load.ok, qPrintable(load.error));
    abi = load.abi;
}

void TransactionTraceTest::readsActions_data()
{
    // abiAtHand decides whether the lookup finds devtest's ABI. Each entry of lines is the
    // beginning of an expected line, not necessarily the whole of it.
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("abiAtHand");
    QTest::addColumn<QStringList>("lines");

    const QString noteNoAbi = "(hexadecimal: the ABI of devtest is not at hand)";
    // Trace 4 names 3 as its creator and so stands one level below notify; creator 0 makes a root.
    // The struct's text has product before sum, although the ABI and the bytes have sum first.
    QTest::newRow("today: flat, inline nested by its creator, return values decoded")
        << reply(flat(1, 0, "greet", "hello, alice: hi\\n", helloAlice) + "," + flat(2, 0, "calc", "", sumAndProduct) +
               "," + flat(3, 0, "notify", "notify alice", "") + "," + flat(4, 3, "record", "record 5", five))
        << true
        << QStringList {"devtest devtest::greet | hello, alice: hi => \"hello, alice\"",
               "devtest devtest::calc => {\"product\":-42,\"sum\":-1}", "devtest devtest::notify | notify alice",
               "  devtest devtest::record | record 5 => 5"};
    // Trace 3 belongs to 1 and trace 4 to 3, so the lines come in the order 1, 3, 4, 2. Nesting
    // under the trace listed just before would put 3 below greet.
    QTest::newRow("today: an inline action listed after a later root action still nests")
        << reply(flat(1, 0, "notify", "", "") + "," + flat(2, 0, "greet", "", "") + "," + flat(3, 1, "record", "", "") +
               "," + flat(4, 3, "record", "", ""))
        << true
        << QStringList {"devtest devtest::notify", "  devtest devtest::record", "    devtest devtest::record",
               "devtest devtest::greet"};
    // Trace 1 names 2, which comes later, so it becomes a root; trace 2 names 1, which is already
    // there, and nests. Each is then reached exactly once.
    QTest::newRow("today: a creator that is no earlier trace makes a root, not a cycle")
        << reply(flat(1, 2, "greet", "", "") + "," + flat(2, 1, "calc", "", "")) << true
        << QStringList {"devtest devtest::greet", "  devtest devtest::calc"};
    QTest::newRow("today: no ABI at hand keeps the bytes")
        << reply(flat(1, 0, "greet", "", helloAlice)) << false
        << QStringList {"devtest devtest::greet => " + helloAlice + " " + noteNoAbi};
    // The ABI knows the action notify but has no action_results entry for it.
    QTest::newRow("an action the ABI types no result for keeps the bytes")
        << reply(flat(1, 0, "notify", "", "01")) << true
        << QStringList {
               "devtest devtest::notify => 01 (hexadecimal: the ABI of devtest names no result type for notify)"};
    // Two bytes cannot fill the two int64 of calc_result, which take 16. The expected text stops
    // before the closing bracket, leaving the rest of the note open.
    QTest::newRow("bytes that are not the result type are kept, and why")
        << reply(flat(1, 0, "calc", "", "ffff")) << true
        << QStringList {"devtest devtest::calc => ffff (hexadecimal: not a calc_result"};
    QTest::newRow("a return value that is not hexadecimal")
        << reply(flat(1, 0, "record", "", "zz")) << true
        << QStringList {"devtest devtest::record => zz (not hexadecimal bytes)"};

    // These traces carry no ordinals; their place in inline_traces alone gives the tree. The
    // second inline has its receiver, alice, only in the receipt, while its contract is still
    // devtest.
    const QString nested = R"({"receiver": "devtest", "act": {"account": "devtest", "name": "notify"},
        "console": "notify alice: old", "inline_traces": [
          {"receiver": "devtest", "act": {"account": "devtest", "name": "record"}, "console": "record 0: old",
           "inline_traces": []},
          {"receipt": {"receiver": "alice"}, "act": {"account": "devtest", "name": "record"}, "inline_traces": []}]})";
    // The first trace ends in a comma so that nested can follow it as the next array element.
    QTest::newRow("2018: inline_traces nest, the receiver also read from the receipt")
        << reply(R"({"receiver": "devtest", "act": {"account": "devtest", "name": "greet"}, "console": "hello",
                 "inline_traces": []},)" +
               nested)
        << true
        << QStringList {"devtest devtest::greet | hello", "devtest devtest::notify | notify alice: old",
               "  devtest devtest::record | record 0: old", "  alice devtest::record"};
    // The expected text is the stack's format with ${s} replaced from data; the exception's name
    // and its short message "assert" do not appear.
    QTest::newRow("an action's except, its stack's format filled from its data")
        << reply(R"({"action_ordinal": 1, "creator_action_ordinal": 0, "receiver": "devtest",
                 "act": {"account": "devtest", "name": "fail"}, "console": "",
                 "except": {"code": 3050003, "name": "eosio_assert_message_exception", "message": "assert",
                   "stack": [{"format": "assertion failure with message: ${s}", "data": {"s": "no such thing"}}]}})")
        << true << QStringList {"devtest devtest::fail !! assertion failure with message: no such thing"};
}

void TransactionTraceTest::readsActions()
{
    QFETCH(QString, reply);
    QFETCH(bool, abiAtHand);
    QFETCH(QStringList, lines);
    // A null pointer stands for an ABI that is not at hand, here for any account but devtest too.
    const AbiLookup lookup = [this, abiAtHand](const QString& account) -> const Abi* {
        return abiAtHand && account == "devtest" ? &abi : nullptr;
    };
    const TransactionTrace trace = TransactionTrace::read(QJsonDocument::fromJson(reply.toUtf8()).object(), lookup);
    QVERIFY2(trace.ok, qPrintable(trace.problem));
    QStringList read;
    describe(trace.actions, 0, &read);
    // Compared before the loop, since QCOMPARE leaves the function on failure and read[i] is then
    // within range.
    QCOMPARE(read.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(read[i].startsWith(lines[i]), qPrintable(read[i] + "\n  expected: " + lines[i]));
    // Counts inline actions as well as roots: the first row has three roots and a count of 4.
    QCOMPARE(trace.actionCount(), lines.size());
}

void TransactionTraceTest::readsUsage()
{
    const TransactionTrace trace = TransactionTrace::read(
        QJsonDocument::fromJson(reply(flat(1, 0, "greet", "", "")).toUtf8()).object(), AbiLookup());
    QVERIFY(trace.ok);
    QCOMPARE(trace.id, QString("ab12"));
    QCOMPARE(trace.blockNum, qint64(42));
    QCOMPARE(trace.status, QString("executed"));
    QCOMPARE(trace.cpuUsageUs, qint64(150));
    // The receipt counts NET in words of 8 bytes: 18 × 8 = 144.
    QCOMPARE(trace.netBytes, qint64(144));
    QCOMPARE(trace.usageWords(), QString("CPU 150 µs, NET 144 bytes"));
    QVERIFY(trace.except.isEmpty());
}

void TransactionTraceTest::unreadableReply()
{
    const TransactionTrace trace =
        TransactionTrace::read(QJsonDocument::fromJson(R"({"transaction_id": "ab12"})").object(), AbiLookup());
    QVERIFY(!trace.ok);
    QCOMPARE(trace.problem, QString("The reply holds no \"processed\" object."));
}

QTEST_GUILESS_MAIN(TransactionTraceTest)

#include "TransactionTraceTest.moc"
