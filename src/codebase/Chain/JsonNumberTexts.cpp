/*
 * Scans a JSON document once, byte by byte, and records the source text of each number under a key
 * that spells out its place. The scan keeps a stack of open objects and arrays. Strings are
 * consumed whole, so brackets, commas and digits inside them never disturb that stack. The key is
 * built from the stack with the same member and item steps that callers use for a lookup, so both
 * sides agree on its form.
 */
#include "Chain/JsonNumberTexts.h"

#include <QVector>

#include <cstring>

namespace {

// One open object or array. index counts the commas passed at this level, which in an array is the
// current item's position; key is the last member name read and matters only for an object.
struct Level {
    bool object;
    int index;
    QString key;
};

// Wider than what may begin a number: e, E, + and . count only once a minus or digit has started
// one, so the e in true starts nothing.
bool isNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// The string that starts at json[at] (its quote) decoded; at is moved past
// its closing quote.
QString readString(const QByteArray& json, int& at)
{
    QString out;
    // Plain bytes are gathered and decoded together, because one UTF-8 character may span several
    // of them.
    QByteArray run;
    const int size = int(json.size());
    for (++at; at < size && json[at] != '"'; ++at) {
        if (json[at] != '\\') {
            run.append(json[at]);
            continue;
        }
        out += QString::fromUtf8(run);
        run.clear();
        const char escaped = ++at < size ? json[at] : '\\';
        if (escaped == 'u') {
            ushort unit = 0;
            for (int i = 0; i < 4 && at + 1 < size; ++i)
                unit = ushort(unit * 16 + hexValue(json[++at]));
            out += QChar(unit);
            continue;
        }
        const char* const from = "bfnrt";
        const char* const to = "\b\f\n\r\t";
        // strchr also finds the terminating zero, hence the extra test on escaped below. A quote,
        // backslash or slash is not in the table and stands for itself.
        const char* found = std::strchr(from, escaped);
        out += QChar(found != nullptr && escaped != '\0' ? to[found - from] : escaped);
    }
    ++at;
    return out + QString::fromUtf8(run);
}

QString placeOf(const QVector<Level>& levels)
{
    QString place;
    for (const Level& level : levels)
        place = level.object ? JsonNumberTexts::member(place, level.key) : JsonNumberTexts::item(place, level.index);
    return place;
}

} // namespace

QString JsonNumberTexts::member(const QString& place, const QString& name)
{
    // Length-prefixed, so no key can pass for a path of several steps.
    return place + '{' + QString::number(name.size()) + ':' + name;
}

QString JsonNumberTexts::item(const QString& place, int index)
{
    return place + '[' + QString::number(index) + ']';
}

JsonNumberTexts JsonNumberTexts::read(const QByteArray& json)
{
    JsonNumberTexts out;
    QVector<Level> levels;
    bool keyNext = false;
    const int size = int(json.size());
    for (int at = 0; at < size;) {
        const char c = json[at];
        if (c == '"') {
            const QString text = readString(json, at);
            if (keyNext && !levels.isEmpty())
                levels.last().key = text;
            keyNext = false;
        } else if (c == '{' || c == '[') {
            levels.append({c == '{', 0, QString()});
            keyNext = c == '{';
            ++at;
        } else if (c == '}' || c == ']') {
            if (!levels.isEmpty())
                levels.removeLast();
            keyNext = false;
            ++at;
        } else if (c == ',') {
            // In [5,{"a":7}] the comma moves index from 0 to 1, so 5 is stored under "[0]" and 7
            // under "[1]{1:a".
            if (!levels.isEmpty()) {
                ++levels.last().index;
                keyNext = levels.last().object;
            }
            ++at;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            const int start = at;
            while (at < size && isNumberChar(json[at]))
                ++at;
            out.texts.insert(placeOf(levels), QString::fromLatin1(json.constData() + start, at - start));
        } else {
            ++at;
        }
    }
    return out;
}

// Only the outermost step is rewritten: with names x and y, "[1][0]" becomes "{1:y[0]". Numbers
// outside a top-level array, and items beyond the last name, are left out.
JsonNumberTexts JsonNumberTexts::itemsAsMembers(const QStringList& names) const
{
    JsonNumberTexts out;
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
        const QString& place = it.key();
        const int close = int(place.indexOf(']'));
        const int index = place.startsWith('[') && close > 0 ? place.mid(1, close - 1).toInt() : -1;
        if (index >= 0 && index < names.size())
            out.texts.insert(member(QString(), names[index]) + place.mid(close + 1), it.value());
    }
    return out;
}
