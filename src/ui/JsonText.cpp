/*
 * Shortens indented JSON line by line for display, leaving a note with the number of characters
 * dropped at each cut.
 */
#include "ui/JsonText.h"

#include <QJsonDocument>

namespace {
QString cutNote(qsizetype left)
{
    return QStringLiteral(" \u2026 [%1 more characters]").arg(left);
}
} // namespace

QString jsonText(const QJsonDocument& doc)
{
    return cutForShowing(QString::fromUtf8(doc.toJson(QJsonDocument::Indented)));
}

QString cutForShowing(const QString& full)
{
    // A text this short cannot hold a line that is too long.
    if (full.size() <= maxLineLength)
        return full;

    QString shown;
    qsizetype start = 0;
    // The limit is tested between lines, so the last line taken may pass it.
    while (start < full.size() && shown.size() < maxTextLength) {
        qsizetype end = full.indexOf('\n', start);
        if (end < 0)
            end = full.size();
        const qsizetype length = end - start;
        // A line of 2500 characters keeps 2000 and notes 500 more.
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
