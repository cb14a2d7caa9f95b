/*
 * Finds where each row lies in JSON text and keeps rows as spans of bytes, parsed only on request.
 * arraySpans walks the members of the top object with a Scanner and records the elements of the
 * named array; fromSpans pairs such spans with their bytes, while fromArray writes parsed rows
 * into a text of its own. Either way a list is a sequence of shared, constant chunks, and the
 * running totals in ends lead from a row number to its chunk.
 */
#include "Jobs/TableRowList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

#include <algorithm>

namespace {

// Steps over the JSON text of a reply that Qt has parsed, so that only its
// shape is looked at; every step stays within the bytes, whatever they hold.
class Scanner {
public:
    // Keeps pointers into bytes and no copy, so bytes must outlive the scanner unchanged.
    explicit Scanner(const QByteArray& bytes)
        : begin(bytes.constData())
        , at(bytes.constData())
        , end(bytes.constData() + bytes.size())
    {
    }

    int offset() const { return int(at - begin); }
    bool next(char c)
    {
        // Space is skipped even when c does not follow, so a failed call leaves the scanner at the
        // next character that counts, ready for another try.
        space();
        if (at < end && *at == c) {
            ++at;
            return true;
        }
        return false;
    }
    // The text between the quotes of a string, escapes left as they are.
    bool string(QByteArray* text = nullptr)
    {
        if (!next('"'))
            return false;
        const char* start = at;
        // A backslash takes the character after it along, so the quote in "a\"b" does not end the
        // string. A backslash as the last byte steps beyond end, which is why the check below is
        // >= and not ==.
        while (at < end && *at != '"')
            at += *at == '\\' ? 2 : 1;
        if (at >= end)
            return false;
        if (text)
            *text = QByteArray(start, int(at - start));
        ++at;
        return true;
    }
    bool value()
    {
        space();
        if (at >= end)
            return false;
        if (*at == '"')
            return string();
        // A number, true, false or null runs up to the next delimiter and is not checked further;
        // no characters at all means that no value is there.
        if (*at != '{' && *at != '[') {
            const char* start = at;
            while (at < end && !isEnd(*at))
                ++at;
            return at > start;
        }
        // Both kinds of bracket share one count, as the text is known to be well formed. Strings
        // are stepped over whole, so a bracket inside one is not counted: {"a":[1,"}"]} goes 1, 2,
        // 1, 0 and ends at the last brace.
        int depth = 0;
        while (at < end) {
            if (*at == '"') {
                if (!string())
                    return false;
                continue;
            }
            if (*at == '{' || *at == '[')
                ++depth;
            else if ((*at == '}' || *at == ']') && --depth == 0) {
                ++at;
                return true;
            }
            ++at;
        }
        return false;
    }

    void space()
    {
        while (at < end && isSpace(*at))
            ++at;
    }

private:
    static bool isEnd(char c) { return c == ',' || c == ']' || c == '}' || isSpace(c); }
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    const char* begin;
    const char* at;
    const char* end;
};

bool readRows(Scanner& scan, QVector<RowSpan>* spans)
{
    if (!scan.next('['))
        return false;
    if (scan.next(']'))
        return true;
    do {
        // Skipped before the offset is taken, so that a span begins at the value itself. In [
        // {"a":1}, 2] the spans are offset 2, length 7 and offset 11, length 1.
        scan.space();
        const int start = scan.offset();
        if (!scan.value())
            return false;
        spans->append({start, scan.offset() - start});
    } while (scan.next(','));
    return scan.next(']');
}

// Writes value as compact JSON. Qt writes an integer it holds exactly as a
// double, so one past 2^53 would read back as another number: integers are
// written here as the digits they are.
void writeCompact(const QJsonValue& value, QByteArray& out)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        out.append('{');
        for (auto member = object.begin(); member != object.end(); ++member) {
            if (member != object.begin())
                out.append(',');
            // The key goes through the string case at the end, which gives it quotes and escapes.
            writeCompact(member.key(), out);
            out.append(':');
            writeCompact(member.value(), out);
        }
        out.append('}');
        return;
    }
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        out.append('[');
        for (int i = 0; i < array.size(); ++i) {
            if (i > 0)
                out.append(',');
            writeCompact(array.at(i), out);
        }
        out.append(']');
        return;
    }
    const QVariant number = value.isDouble() ? value.toVariant() : QVariant();
    if (number.userType() == QMetaType::LongLong) {
        out.append(QByteArray::number(number.toLongLong()));
        return;
    }
    // A value alone is not a document: written inside an array, without the
    // brackets.
    const QByteArray text = QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact);
    // For the string a the text is ["a"], 5 bytes, of which the middle 3 are kept.
    out.append(text.constData() + 1, text.size() - 2);
}

} // namespace

std::optional<QVector<RowSpan>> rowSpans(const QByteArray& reply)
{
    return arraySpans(reply, "rows");
}

std::optional<QVector<RowSpan>> arraySpans(const QByteArray& reply, const QByteArray& name)
{
    Scanner scan(reply);
    if (!scan.next('{'))
        return std::nullopt;
    std::optional<QVector<RowSpan>> spans;
    if (scan.next('}'))
        return std::nullopt;
    do {
        QByteArray key;
        if (!scan.string(&key) || !scan.next(':'))
            return std::nullopt;
        // An escaped key could spell name in other bytes, so comparing it would not be reliable.
        // readTableReply falls back to the parsed rows when it gets no spans.
        if (key.contains('\\'))
            return std::nullopt;
        if (key == name) {
            if (spans)
                return std::nullopt;
            // Set before the elements are read, so that an empty array gives an empty list, while
            // a missing one gives nullopt.
            spans.emplace();
            if (!readRows(scan, &*spans))
                return std::nullopt;
        } else if (!scan.value()) {
            return std::nullopt;
        }
    } while (scan.next(','));
    return scan.next('}') ? spans : std::nullopt;
}

TableRowList TableRowList::fromArray(const QJsonArray& rows)
{
    auto chunk = std::make_shared<Chunk>();
    chunk->spans.reserve(rows.size());
    for (const QJsonValue& row : rows) {
        // Rows follow each other with no separator, since the spans alone part them: {"a":1} and 2
        // become {"a":1}2 with spans 0, 7 and 7, 1.
        const int offset = chunk->json.size();
        writeCompact(row, chunk->json);
        chunk->spans.append({offset, chunk->json.size() - offset});
    }
    TableRowList list;
    list.add(std::move(chunk));
    return list;
}

TableRowList TableRowList::fromSpans(const QByteArray& json, const QVector<RowSpan>& spans)
{
    TableRowList list;
    list.add(std::make_shared<const Chunk>(Chunk {json, spans}));
    return list;
}

void TableRowList::add(std::shared_ptr<const Chunk> chunk)
{
    // Without empty chunks, ends rises strictly and stays in step with chunks.
    if (chunk->spans.isEmpty())
        return;
    count += chunk->spans.size();
    ends.append(count);
    chunks.append(std::move(chunk));
}

std::pair<const TableRowList::Chunk*, int> TableRowList::locate(int row) const
{
    // The row's chunk is the first whose end lies above it. With chunks of 3 and 2 rows, ends is
    // 3, 5, and row 3 is index 0 of the second chunk. The row must be within 0 and count - 1,
    // which textAt checks first.
    const int index = int(std::upper_bound(ends.cbegin(), ends.cend(), row) - ends.cbegin());
    const int first = index == 0 ? 0 : ends[index - 1];
    return {chunks[index].get(), row - first};
}

QByteArray TableRowList::textAt(int row) const
{
    if (row < 0 || row >= count)
        return QByteArray();
    const auto [chunk, index] = locate(row);
    const RowSpan span = chunk->spans[index];
    // The result points into the chunk without owning it, so it is valid only while some list
    // holds that chunk, and no zero byte ends it at the row's end.
    return QByteArray::fromRawData(chunk->json.constData() + span.offset, span.length);
}

QJsonValue TableRowList::at(int row) const
{
    if (row < 0 || row >= count)
        return QJsonValue(QJsonValue::Undefined);
    // The brackets make a document of any row, also one that is a bare number or string.
    return QJsonDocument::fromJson("[" + textAt(row) + "]").array().at(0);
}

void TableRowList::append(const TableRowList& other, int from)
{
    int first = 0;
    for (const std::shared_ptr<const Chunk>& chunk : other.chunks) {
        const int rows = chunk->spans.size();
        // Chunks from the start row on are shared whole; the one it falls inside gets a shorter
        // span list over the same bytes. For chunks of 3 and 2 rows and from 2, one row of the
        // first is added, then the second chunk. A from past the last row adds nothing.
        if (from <= first)
            add(chunk);
        else if (from < first + rows)
            add(std::make_shared<const Chunk>(Chunk {chunk->json, chunk->spans.mid(from - first)}));
        first += rows;
    }
}
