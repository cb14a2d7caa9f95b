/*
 * Colours JSON text in one pass from left to right. highlightBlock hands a quote to colourString
 * and a word character to colourWord; both return the index where the pass goes on. The formats
 * are built once from colour(), which the fold gutter of JsonView also draws its markers with.
 */
#include "ui/JsonHighlighter.h"

namespace {
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == '-' || c == '+' || c == '.';
}
} // namespace

JsonHighlighter::JsonHighlighter(QObject* parent)
    : QSyntaxHighlighter(parent)
{
    // Runs over the enum by value, so key must stay the first kind and punctuation the last; the
    // size of formats rests on the same order.
    for (int kind = key; kind <= punctuation; ++kind)
        formats[kind].setForeground(colour(Kind(kind)));
}

QColor JsonHighlighter::colour(Kind kind)
{
    switch (kind) {
    case key:
        return QColor(156, 220, 254);
    case string:
        return QColor(230, 170, 130);
    case number:
        return QColor(181, 226, 168);
    case literal:
        return QColor(130, 185, 255);
    case punctuation:
        break;
    }
    return QColor(190, 190, 190);
}

void JsonHighlighter::highlightBlock(const QString& text)
{
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == '"') {
            i = colourString(text, i);
        } else if (QStringLiteral("{}[],:").contains(c)) {
            setFormat(i, 1, formats[punctuation]);
            ++i;
        } else if (isWordChar(c)) {
            i = colourWord(text, i);
        } else {
            ++i;
        }
    }
}

// A string followed by a colon is a key. Returns the index after the string.
int JsonHighlighter::colourString(const QString& text, int start)
{
    int end = start + 1;
    // An escape steps over two characters, so an escaped quote does not end the string. A step
    // past the end of an unclosed string is brought back by the qMin below.
    while (end < text.size() && text.at(end) != '"')
        end += text.at(end) == '\\' ? 2 : 1;
    end = qMin(end + 1, int(text.size()));
    int next = end;
    while (next < text.size() && text.at(next) == ' ')
        ++next;
    const bool isKey = next < text.size() && text.at(next) == ':';
    setFormat(start, end - start, formats[isKey ? key : string]);
    return end;
}

int JsonHighlighter::colourWord(const QString& text, int start)
{
    int end = start;
    while (end < text.size() && isWordChar(text.at(end)))
        ++end;
    // highlightBlock calls this only on a word character, so the word is not empty and at(0) is
    // valid.
    const QStringRef word = text.midRef(start, end - start);
    if (word == QLatin1String("true") || word == QLatin1String("false") || word == QLatin1String("null"))
        setFormat(start, end - start, formats[literal]);
    else if (word.at(0).isDigit() || word.at(0) == '-')
        setFormat(start, end - start, formats[number]);
    return end;
}
