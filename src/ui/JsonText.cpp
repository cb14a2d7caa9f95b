/*
 * Makes the texts a reply box shows and copies, from a parsed document or from the bytes of a
 * reply. Both ways estimate the indented length before indenting, and fall back to the text
 * without indentation when it would pass maxIndentedLength. The cutForShowing functions then
 * shorten long lines and the whole text. For a large reply, replyTexts takes the estimate from
 * indentedLength, so that one past the limit is not parsed into a document.
 */
#include "ui/JsonText.h"

#include "ui/JsonSize.h"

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
    // The line of the closing bracket. The line of the value itself was added by the caller, so a
    // plain value adds nothing here: {"a":1} gives 2 for the brace and 6 for the member.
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
// The length of UTF-8 text as a QString's: one for each character, two for
// one past the 16-bit range.
qsizetype utf16Length(const char* text, qsizetype size)
{
    qsizetype length = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Continuation bytes add nothing and every other byte adds one; a lead byte from F0 up
        // adds a second for the surrogate pair. C3 A9 counts one, F0 9F 98 80 counts two.
        length += (byte & 0xC0) != 0x80;
        length += byte >= 0xF0;
    }
    return length;
}

bool indentsPastLimit(const QJsonDocument& doc, qint64 compactLength)
{
    const QJsonValue top = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    return compactLength + indentation(top, 0, 0) > maxIndentedLength;
}
} // namespace

QString jsonText(const QJsonDocument& doc)
{
    return cutForShowing(replyText(doc));
}

QString replyText(const QJsonDocument& doc)
{
    const QByteArray compact = doc.toJson(QJsonDocument::Compact);
    // The size is in bytes, which is no less than the number of characters, so text outside ASCII
    // reaches the limit a little sooner.
    if (indentsPastLimit(doc, compact.size()))
        return QString::fromUtf8(compact);
    return QString::fromUtf8(doc.toJson(QJsonDocument::Indented));
}

QString cutForShowing(const QString& full)
{
    if (full.size() <= maxLineLength)
        return full;

    QString shown;
    qsizetype start = 0;
    // The limit is tested between lines, so the text may pass it by the last line taken and its
    // note.
    while (start < full.size() && shown.size() < maxTextLength) {
        qsizetype end = full.indexOf('\n', start);
        if (end < 0)
            end = full.size();
        const qsizetype length = end - start;
        // A line of 2500 characters keeps its first 2000 and gets a note of 500 more.
        if (length > maxLineLength)
            shown += full.mid(start, maxLineLength) + cutNote(length - maxLineLength);
        else
            shown += full.mid(start, length);
        if (end < full.size())
            shown += '\n';
        // When the last line has no line break, start ends one past the size, and the test below
        // adds no note.
        start = end + 1;
    }
    if (start < full.size())
        shown += cutNote(full.size() - start);
    return shown;
}

ReplyTexts replyTexts(const QByteArray& reply)
{
    ReplyTexts texts;
    // Leaves full empty and sets fullBytes, which is how JsonView::showReplyTexts knows that Copy
    // must give the bytes.
    const auto asSent = [&] {
        texts.shown = cutForShowing(reply);
        texts.fullBytes = reply;
        return texts;
    };
    if (reply.size() >= scanFirstBytes) {
        const std::optional<qint64> indented = indentedLength(reply);
        if (!indented)
            return texts;
        if (*indented > maxIndentedLength)
            return asSent();
    }
    const QJsonDocument doc = QJsonDocument::fromJson(reply);
    if (doc.isNull())
        return texts;
    // The reply's own length stands for the compact one: whitespace aside,
    // both write the same values.
    if (indentsPastLimit(doc, reply.size()))
        return asSent();
    texts.full = QString::fromUtf8(doc.toJson(QJsonDocument::Indented));
    texts.shown = cutForShowing(texts.full);
    return texts;
}

QString cutForShowing(const QByteArray& utf8)
{
    if (utf8.size() <= maxLineLength)
        return QString::fromUtf8(utf8);

    const char* text = utf8.constData();
    const qsizetype size = utf8.size();
    QString shown;
    qsizetype start = 0;
    while (start < size && shown.size() < maxTextLength) {
        qsizetype end = utf8.indexOf('\n', start);
        if (end < 0)
            end = size;
        const qsizetype bytes = end - start;
        // A line has no more UTF-16 units than bytes, so one within the limit in bytes needs no
        // counting.
        const qsizetype length = bytes <= maxLineLength ? bytes : utf16Length(text + start, bytes);
        if (length > maxLineLength) {
            // A character takes at most four bytes: these hold the first
            // maxLineLength of the line.
            const QString head = QString::fromUtf8(text + start, int(qMin<qsizetype>(bytes, 4 * maxLineLength)));
            // The byte limit may split a character at the end of head, but 8000 bytes hold more
            // than 2000 units, so left() drops the broken end.
            shown += head.left(maxLineLength) + cutNote(length - maxLineLength);
        } else {
            shown += QString::fromUtf8(text + start, int(bytes));
        }
        if (end < size)
            shown += '\n';
        start = end + 1;
    }
    if (start < size)
        shown += cutNote(utf16Length(text + start, size - start));
    return shown;
}
