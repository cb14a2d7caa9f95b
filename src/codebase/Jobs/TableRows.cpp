#include "Jobs/TableRows.h"

#include "Jobs/NodeReply.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace {

const QString wholeRowColumn = QStringLiteral("(row)");

QString cut(const QString& text)
{
    return text.size() <= maxCellLength ? text : text.left(maxCellLength - 1) + QChar(0x2026);
}

QString cellText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return cut(value.toString());
    case QJsonValue::Double:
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

class ColumnIndex {
public:
    explicit ColumnIndex(QStringList& columns)
        : columns(columns)
    {
    }

    int of(const QString& key)
    {
        const auto found = index.constFind(key);
        if (found != index.constEnd())
            return *found;
        columns.append(key);
        index.insert(key, columns.size() - 1);
        return columns.size() - 1;
    }

private:
    QStringList& columns;
    QHash<QString, int> index;
};

void place(QStringList& row, int column, const QString& text)
{
    while (row.size() <= column)
        row.append(QString());
    row[column] = text;
}

bool isErrorReply(const QJsonObject& reply)
{
    return reply.contains("code") || reply.contains("error");
}

// The same words a job's other stages give: explained when the reply is a
// node error, else why the reply cannot be read.
QString refusal(const QByteArray& reply, const JobKnowledge& known)
{
    NodeError error;
    if (NodeError::read(reply, &error))
        return shortReason("The node refused: " + explainNodeError(error, known));
    return readNodeReply(reply).reason;
}

} // namespace

TableRows tableRows(const QJsonArray& rows)
{
    TableRows table;
    ColumnIndex columns(table.columns);
    table.cells.reserve(rows.size());
    for (const QJsonValue& value : rows) {
        QStringList row;
        if (value.isObject()) {
            const QJsonObject object = value.toObject();
            for (auto member = object.constBegin(); member != object.constEnd(); ++member)
                place(row, columns.of(member.key()), cellText(member.value()));
        } else {
            place(row, columns.of(wholeRowColumn), cellText(value));
        }
        table.cells.append(row);
    }
    return table;
}

TableReply readTableReply(const QByteArray& reply, const JobKnowledge& known, RawJsonText rawText)
{
    TableReply result;
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    if (!document.isNull())
        result.rawText = rawText(document);
    const QJsonObject object = document.object();
    if (!document.isObject() || isErrorReply(object)) {
        result.reason = refusal(reply, known);
        return result;
    }
    if (!object.value("rows").isArray()) {
        result.reason = QStringLiteral("The node's reply holds no \"rows\" array.");
        return result;
    }
    result.ok = true;
    result.rows = tableRows(object.value("rows").toArray());
    result.more = object.value("more").toBool();
    const QJsonValue next = object.value("next_key");
    result.nextKey = next.isString() ? next.toString() : cellText(next);
    return result;
}
