// Any get_table_rows reply, under the HTTP status its first byte picks: read
// whole, then the texts of its first rows as the table shows them. The rows
// held as text read back as Qt reads them in the whole reply, every row
// gives one text per column, none longer than a cell holds, and the columns
// are each named once.

#include "Jobs/TableRows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cstdint>
#include <cstdlib>

// Whether Qt reads its own text of the value back as the value. An object
// with a member named twice can come out of Qt's parser as one its own text
// does not give back, and then no text of it reads as Qt read it.
static bool readsBackInQt(const QJsonValue& value)
{
    return QJsonDocument::fromJson(QJsonDocument(QJsonArray {value}).toJson()).array().at(0) == value;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int statuses[] = {200, 400, 500};
    const QByteArray reply(reinterpret_cast<const char*>(data) + 1, int(size) - 1);
    const TableReply read = readTableReply(reply, statuses[data[0] % 3], JobKnowledge());
    if (!read.ok) {
        if (read.reason.isEmpty())
            abort();
        return 0;
    }
    const QStringList& columns = read.rows.columns;
    if (QSet<QString>(columns.begin(), columns.end()).size() != columns.size())
        abort();
    const QJsonArray parsed = QJsonDocument::fromJson(reply).object().value("rows").toArray();
    if (read.rows.rows.size() != parsed.size())
        abort();
    for (int i = 0; i < read.rows.rows.size() && i < 100; ++i) {
        if (read.rows.rows.at(i) != parsed.at(i) && readsBackInQt(parsed.at(i)))
            abort();
        const QStringList texts = rowTexts(read.rows.rows.at(i), columns);
        if (texts.size() != columns.size())
            abort();
        for (const QString& text : texts) {
            if (text.size() > maxCellLength)
                abort();
        }
    }
    return 0;
}
