#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Colours one line of indented JSON at a time: keys, strings, numbers, the
// literals true, false and null, and punctuation. A line needs nothing from
// the lines before it, because indented JSON never breaks a token.
class JsonHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit JsonHighlighter(QObject* parent = nullptr);

    enum Kind { key, string, number, literal, punctuation };
    static QColor colour(Kind kind);

protected:
    void highlightBlock(const QString& text) override;

private:
    int colourString(const QString& text, int start);
    int colourWord(const QString& text, int start);

    QTextCharFormat formats[punctuation + 1];
};
