/*
 * Turns a node's reply to a pushed or computed transaction into one tree of actions with its
 * billing and errors. read takes the totals from "processed", then hands the traces to readFlat or
 * readNested, depending on whether isFlat finds ordinals in them. Both build each node through
 * readAction, which also decodes the return value when abiOf supplies an ABI. Missing or malformed
 * fields become empty text or 0; a missing "processed" object is what makes the whole read fail.
 */
#include "Jobs/TransactionTrace.h"

#include "Chain/Abi.h"
#include "Chain/AbiSerializer.h"
#include "Chain/JsonInteger.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

// Inline actions nested deeper than this are shown at this depth: a reply
// that chains thousands of them must not exhaust the stack.
constexpr int maxNesting = 64;

// Far above any count a node bills, and small enough that NET words times
// eight cannot overflow.
constexpr qint64 maxCount = qint64(1) << 50;

// Accepts a count written as a JSON number or as text: "150" gives 150, while "-1", "abc" or
// anything above maxCount gives 0. Callers therefore can't tell a bad count from a real zero.
qint64 number(const QJsonValue& value)
{
    if (value.isString()) {
        bool ok = false;
        const qint64 read = value.toString().toLongLong(&ok);
        return ok && read >= 0 && read <= maxCount ? read : 0;
    }
    return jsonInteger(value, 0, maxCount);
}

// Any JSON value, a bare string or number too, as compact JSON text.
QString compactJson(const QJsonValue& value)
{
    // QJsonDocument holds only an object or an array at its top, so the value is wrapped in an
    // array and the two brackets are cut off again: 5 becomes [5], then 5.
    const QByteArray wrapped = QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// An except's stack entry: its format with each ${name} replaced by its data.
QString stackText(const QJsonObject& entry)
{
    QString text = entry.value("format").toString();
    const QJsonObject data = entry.value("data").toObject();
    for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
        const QString value = it.value().isString() ? it.value().toString() : compactJson(it.value());
        text.replace("${" + it.key() + "}", value);
    }
    return text;
}

// A node's except object: its first stack entry, else its message, else its
// name.
QString exceptText(const QJsonValue& value)
{
    // A null or absent except means that nothing went wrong, and gives empty text. An object gives
    // some text even when it is empty, so a reported error is not mistaken for success.
    if (!value.isObject())
        return QString();
    const QJsonObject except = value.toObject();
    // Entries whose format is empty are passed over, so the text may come from a later entry than
    // the first.
    for (const QJsonValue& entry : except.value("stack").toArray()) {
        const QString text = stackText(entry.toObject());
        if (!text.isEmpty())
            return text;
    }
    const QString message = except.value("message").toString();
    if (!message.isEmpty())
        return message;
    const QString name = except.value("name").toString();
    return name.isEmpty() ? QStringLiteral("an error the node did not name") : name;
}

// Empty when the ABI lists no result for the action, which readReturnValue turns into a note.
QString resultType(const Abi& abi, const QString& action)
{
    for (const AbiActionResult& result : abi.model().actionResults) {
        if (result.name == action)
            return result.resultType;
    }
    return QString();
}

void readReturnValue(const QJsonObject& trace, const AbiLookup& abiOf, ActionTrace* read)
{
    const QString hex = trace.value("return_value_hex_data").toString();
    if (hex.isEmpty())
        return;
    // The raw hexadecimal is stored first, so each early return below leaves it in place beside
    // its note; only a successful unpacking replaces it.
    read->returnValue = hex;
    // Requires whole bytes, that is pairs of digits: "0a1f" passes, "0a1" does not.
    // QByteArray::fromHex skips characters it does not know, so without this check bad text would
    // decode to other bytes.
    static const QRegularExpression hexDigits("^([0-9a-fA-F]{2})+$");
    if (!hexDigits.match(hex).hasMatch()) {
        read->returnNote = "not hexadecimal bytes";
        return;
    }
    // The ABI is looked up by receiver, the account whose code ran, which can differ from the
    // contract named in the action. An empty abiOf counts as having no ABI.
    const Abi* abi = abiOf ? abiOf(read->receiver) : nullptr;
    if (!abi) {
        read->returnNote = QString("hexadecimal: the ABI of %1 is not at hand").arg(read->receiver);
        return;
    }
    const QString type = resultType(*abi, read->action);
    if (type.isEmpty()) {
        read->returnNote =
            QString("hexadecimal: the ABI of %1 names no result type for %2").arg(read->receiver, read->action);
        return;
    }
    const AbiUnpacked unpacked = abiUnpackType(*abi, type, QByteArray::fromHex(hex.toLatin1()));
    if (!unpacked.ok) {
        read->returnNote = QString("hexadecimal: not a %1 (%2)").arg(type, unpacked.error);
        return;
    }
    read->returnValue = compactJson(unpacked.value);
}

ActionTrace readAction(const QJsonObject& trace, const AbiLookup& abiOf)
{
    ActionTrace read;
    const QJsonObject act = trace.value("act").toObject();
    read.contract = act.value("account").toString();
    read.action = act.value("name").toString();
    read.receiver = trace.value("receiver").toString();
    // The receiver is settled before readReturnValue runs, because that picks the ABI by it.
    if (read.receiver.isEmpty())
        read.receiver = trace.value("receipt").toObject().value("receiver").toString();
    read.console = trace.value("console").toString();
    read.except = exceptText(trace.value("except"));
    readReturnValue(trace, abiOf, &read);
    return read;
}

// Older nodes: each trace holds the ones it sent in inline_traces.
ActionTrace readNested(const QJsonObject& trace, const AbiLookup& abiOf, int depth, std::vector<ActionTrace>* shallow)
{
    ActionTrace read = readAction(trace, abiOf);
    for (const QJsonValue& inner : trace.value("inline_traces").toArray()) {
        if (depth >= maxNesting) {
            shallow->push_back(readNested(inner.toObject(), abiOf, depth, shallow));
            continue;
        }
        read.inlines.push_back(readNested(inner.toObject(), abiOf, depth + 1, shallow));
    }
    return read;
}

// Today's nodes: one flat list, each trace naming its own ordinal and that of
// the action that sent it (0 for the transaction's own). A creator that is
// not an earlier trace makes a trace one of the transaction's own, so the
// links can hold no cycle.
struct FlatTrace {
    ActionTrace read;
    std::vector<int> children;
};

// Moves each trace out of flat, so an index may be visited only once. readFlat ensures this by
// entering every index either as a root or as the child of one creator. The recursion is bounded
// by the depth limit applied there.
ActionTrace assemble(std::vector<FlatTrace>& flat, int index)
{
    ActionTrace read = std::move(flat[size_t(index)].read);
    for (int child : flat[size_t(index)].children)
        read.inlines.push_back(assemble(flat, child));
    return read;
}

// Links the traces in one pass and builds the tree afterwards, since a trace's children come after
// it in the list. Ordinals 1, 2, 3 with creators 0, 1, 1 give one root with two inlines, in list
// order. The vectors flat and depth grow together and share their indexes.
std::vector<ActionTrace> readFlat(const QJsonArray& traces, const AbiLookup& abiOf)
{
    std::vector<FlatTrace> flat;
    std::vector<int> roots;
    std::vector<int> depth;
    QHash<qint64, int> byOrdinal;
    for (const QJsonValue& value : traces) {
        const QJsonObject trace = value.toObject();
        const int index = int(flat.size());
        flat.push_back({readAction(trace, abiOf), {}});
        // The creator is looked up before this trace's own ordinal is registered, so a trace
        // naming itself finds nothing and becomes a root. A missing creator reads as 0, which is
        // never registered, with the same outcome.
        const auto creator = byOrdinal.constFind(number(trace.value("creator_action_ordinal")));
        // A trace whose creator already sits at maxNesting starts a new root at depth 0, so no
        // action is lost and assemble does not recurse further.
        if (creator == byOrdinal.constEnd() || depth[size_t(*creator)] >= maxNesting) {
            roots.push_back(index);
            depth.push_back(0);
        } else {
            flat[size_t(*creator)].children.push_back(index);
            depth.push_back(depth[size_t(*creator)] + 1);
        }
        const qint64 ordinal = number(trace.value("action_ordinal"));
        // The first trace to claim an ordinal keeps it; a later duplicate is still shown but can't
        // gain children. Ordinal 0 stays free to mean "no creator".
        if (ordinal > 0 && !byOrdinal.contains(ordinal))
            byOrdinal.insert(ordinal, index);
    }
    std::vector<ActionTrace> read;
    for (int root : roots)
        read.push_back(assemble(flat, root));
    return read;
}

// A single trace with an ordinal is enough to have the whole list read as flat.
bool isFlat(const QJsonArray& traces)
{
    for (const QJsonValue& trace : traces) {
        if (trace.toObject().contains("action_ordinal"))
            return true;
    }
    return false;
}

int countActions(const std::vector<ActionTrace>& actions)
{
    int count = 0;
    for (const ActionTrace& action : actions)
        count += 1 + countActions(action.inlines);
    return count;
}

} // namespace

TransactionTrace TransactionTrace::read(const QJsonObject& reply, const AbiLookup& abiOf)
{
    TransactionTrace trace;
    const QJsonValue processed = reply.value("processed");
    if (!processed.isObject()) {
        trace.problem = "The reply holds no \"processed\" object.";
        return trace;
    }
    const QJsonObject p = processed.toObject();
    trace.id = p.value("id").toString();
    if (trace.id.isEmpty())
        trace.id = reply.value("transaction_id").toString();
    trace.blockNum = number(p.value("block_num"));
    const QJsonObject receipt = p.value("receipt").toObject();
    trace.status = receipt.value("status").toString();
    trace.cpuUsageUs = number(receipt.value("cpu_usage_us"));
    // NET is billed in words of 8 bytes: 18 words give 144 bytes. With maxCount at 2^50 the
    // product is at most 2^53, well within qint64.
    trace.netBytes = number(receipt.value("net_usage_words")) * 8;
    trace.except = exceptText(p.value("except"));
    const QJsonArray traces = p.value("action_traces").toArray();
    if (isFlat(traces)) {
        trace.actions = readFlat(traces, abiOf);
    } else {
        for (const QJsonValue& value : traces)
            trace.actions.push_back(readNested(value.toObject(), abiOf, 0, &trace.actions));
    }
    // ok says that the reply could be read, not that the transaction succeeded: status and except
    // tell that.
    trace.ok = true;
    return trace;
}

QString TransactionTrace::usageWords() const
{
    return QString("CPU %1 µs, NET %2 bytes").arg(cpuUsageUs).arg(netBytes);
}

int TransactionTrace::actionCount() const
{
    return countActions(actions);
}
