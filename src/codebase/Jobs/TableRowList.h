#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QVector>

#include <memory>
#include <optional>

// Where a row's JSON text lies in the bytes that hold it.
struct RowSpan {
    int offset;
    int length;
};

// The rows of a table as JSON text: the bytes of each reply they came in,
// shared and never copied, with each row's span in them. A parsed row costs
// several times its text, so a table of 100,000 rows held this way costs
// little more than its JSON; a row is parsed again when asked for, which a
// view does only for the rows it shows. Adding the rows of another list
// shares its bytes too.
class TableRowList {
public:
    // Each row written as compact JSON.
    static TableRowList fromArray(const QJsonArray& rows);
    // Rows whose texts lie in json at the spans given.
    static TableRowList fromSpans(const QByteArray& json, const QVector<RowSpan>& spans);

    int size() const { return count; }
    bool isEmpty() const { return count == 0; }
    // Undefined for a row out of range.
    QJsonValue at(int row) const;
    QJsonValue first() const { return at(0); }
    // The row's text, sharing the bytes it lies in.
    QByteArray textAt(int row) const;
    // Adds the rows of other from index from on.
    void append(const TableRowList& other, int from = 0);

    class const_iterator {
    public:
        const_iterator(const TableRowList* list, int row)
            : list(list)
            , row(row)
        {
        }
        QJsonValue operator*() const { return list->at(row); }
        const_iterator& operator++()
        {
            ++row;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return row != other.row; }

    private:
        const TableRowList* list;
        int row;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count}; }

private:
    struct Chunk {
        QByteArray json;
        QVector<RowSpan> spans;
    };
    void add(std::shared_ptr<const Chunk> chunk);
    // The chunk that holds the row, and the row's index in it.
    std::pair<const Chunk*, int> locate(int row) const;

    QVector<std::shared_ptr<const Chunk>> chunks;
    // The rows in the chunks up to and including each.
    QVector<int> ends;
    int count = 0;
};

// The spans of the rows of a get_table_rows reply: the elements of its top
// object's "rows" array, found without parsing them. Empty when the reply
// is not in that shape or names "rows" more than once, or in a way only a
// parser would read (with escapes).
std::optional<QVector<RowSpan>> rowSpans(const QByteArray& reply);
// The same for the array the top object names by key.
std::optional<QVector<RowSpan>> arraySpans(const QByteArray& reply, const QByteArray& key);
