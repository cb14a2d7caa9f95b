#include "ui/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QString cutNote(qsizetype left)
{
    return QStringLiteral(" \u2026 [%1 more characters]").arg(left);
}

// What indenting adds to the compact text: a line of four spaces a level,
// a line break and a space, for every value and every closing bracket.
// Stops counting once past the limit.
qint64 indentation(const QJsonValue& value, int depth, qint64 sum)
{
    if (sum > maxIndentedLength || (!value.isArray() && !value.isObject()))
        return sum;
    sum += 4 * depth + 2;
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            sum = indentation(item, depth + 1, sum + 4 * (depth + 1) + 2);
    } else {
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            sum = indentation(it.value(), depth + 1, sum + 4 * (depth + 1) + 2);
    }
    return sum;
}
} // namespace

QString jsonText(const QJsonDocument& doc)
{
    return cutForShowing(replyText(doc));
}

QString replyText(const QJsonDocument& doc)
{
    const QByteArray compact = doc.toJson(QJsonDocument::Compact);
    const QJsonValue top = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    if (compact.size() + indentation(top, 0, 0) > maxIndentedLength)
        return QString::fromUtf8(compact);
    return QString::fromUtf8(doc.toJson(QJsonDocument::Indented));
}

QString cutForShowing(const QString& full)
{
    if (full.size() <= maxLineLength)
        return full;

    QString shown;
    qsizetype start = 0;
    while (start < full.size() && shown.size() < maxTextLength) {
        qsizetype end = full.indexOf('\n', start);
        if (end < 0)
            end = full.size();
        const qsizetype length = end - start;
        if (length > maxLineLength)
            shown += full.mid(start, maxLineLength) + cutNote(length - maxLineLength);
        else
            shown += full.mid(start, length);
        if (end < full.size())
            shown += '\n';
        start = end + 1;
    }
    if (start < full.size())
        shown += cutNote(full.size() - start);
    return shown;
}
