#include "Jobs/TableRows.h"

#include "Jobs/NodeReply.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>

namespace {

const QString wholeRowColumn = QStringLiteral("(row)");

QString cut(const QString& text)
{
    // The ellipsis counts towards the limit: 1000 characters stay whole, 1001 become 999 plus the
    // ellipsis.
    return text.size() <= maxCellLength ? text : text.left(maxCellLength - 1) + QChar(0x2026);
}

QString cellText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return cut(value.toString());
    case QJsonValue::Double:
        // Gives the fewest digits that read back as the same double, so 0.1 shows as 0.1.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Object:
        return cut(QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)));
    case QJsonValue::Array:
        return cut(QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)));
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Undefined:
        break;
    }
    return QString();
}

bool isErrorReply(const QJsonObject& reply)
{
    return reply.contains("code") || reply.contains("error");
}

// The same words a job's other stages give: explained when the reply is a
// node error, else why the reply cannot be read.
QString refusal(const QByteArray& reply, int status, const JobKnowledge& known)
{
    NodeError error;
    if (NodeError::read(reply, &error))
        return shortReason("The node refused: " + explainNodeError(error, known));
    return readNodeReply(reply, status).reason;
}

} // namespace

TableRows tableRows(const QJsonArray& rows, const StopToken& stop)
{
    return {tableColumns(rows, stop), TableRowList::fromArray(rows)};
}

QStringList tableColumns(const QJsonArray& rows, const StopToken& stop)
{
    QStringList columns;
    QSet<QString> seen;
    // Rows of one table mostly have the same keys: a row whose keys are
    // those of the row before brings no new column. The keys of an object
    // are distinct, so as many keys, each of them the row's, are the same
    // keys; looking them up makes no list of the row's own.
    QStringList previous;
    const auto sameKeys = [&previous](const QJsonObject& object) {
        if (object.size() != previous.size())
            return false;
        for (const QString& key : previous) {
            if (!object.contains(key))
                return false;
        }
        return true;
    };
    for (const QJsonValue& value : rows) {
        if (stop.stopRequested())
            break;
        if (value.isObject() && !previous.isEmpty() && sameKeys(value.toObject()))
            continue;
        const QStringList keys = value.isObject() ? value.toObject().keys() : QStringList {wholeRowColumn};
        if (keys == previous)
            continue;
        for (const QString& key : keys) {
            if (stop.stopRequested())
                break;
            if (!seen.contains(key)) {
                seen.insert(key);
                columns.append(key);
            }
        }
        previous = keys;
    }
    return columns;
}

QStringList rowTexts(const QJsonValue& row, const QStringList& columns)
{
    QStringList texts;
    texts.reserve(columns.size());
    const QJsonObject object = row.toObject();
    for (const QString& column : columns) {
        // Every column gets a text, even an empty one, so that positions match the columns.
        // toObject() would turn a bare value into an empty object, hence the test on the row
        // itself. In an object, a missing key gives an empty cell and a JSON null gives "null".
        if (!row.isObject())
            texts.append(column == wholeRowColumn ? cellText(row) : QString());
        else
            texts.append(cellText(object.value(column)));
    }
    return texts;
}

TableReply readTableReply(const QByteArray& reply, int status, const JobKnowledge& known, const StopToken& stop)
{
    TableReply result;
    if (stop.stopRequested())
        return result;
    result.body = reply;
    // Parsed here and dropped here, on the reader's thread: the rows keep
    // only their text.
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    const QJsonObject object = document.object();
    if (!document.isObject() || isErrorReply(object)) {
        result.reason = refusal(reply, status, known);
        return result;
    }
    result.reason = statusProblem(status, reply);
    if (!result.reason.isEmpty())
        return result;
    if (!object.value("rows").isArray()) {
        result.reason = QStringLiteral("The node's reply holds no \"rows\" array.");
        return result;
    }
    result.ok = true;
    const QJsonArray rows = object.value("rows").toArray();
    result.rows.columns = tableColumns(rows, stop);
    const std::optional<QVector<RowSpan>> spans = rowSpans(reply);
    result.rows.rows =
        spans && spans->size() == rows.size() ? TableRowList::fromSpans(reply, *spans) : TableRowList::fromArray(rows);
    result.more = object.value("more").toBool();
    const QJsonValue next = object.value("next_key");
    result.nextKey = next.isString() ? next.toString() : cellText(next);
    return result;
}
