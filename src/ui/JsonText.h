#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QJsonDocument;

// The indented JSON of a document as a reply box shows it. Qt's text layout
// is quadratic in the length of a wrapped line, so a reply of one 10 MB
// string would freeze the window for minutes: lines longer than
// maxLineLength are cut, and so is the text past maxTextLength, each cut
// saying how much was left out. Replies of ordinary size show in full.
QString jsonText(const QJsonDocument& doc);
// The same cuts on indented text already made.
QString cutForShowing(const QString& full);
// The document's indented text, or its compact text when indenting would
// make more than maxIndentedLength characters: a reply nested a thousand
// levels deep around a million numbers would indent to gigabytes.
QString replyText(const QJsonDocument& doc);

// What a box shows of a reply and what its Copy gives: the document's
// indented text, or, when that would pass maxIndentedLength characters, the
// reply as the node sent it, whose bytes are kept for Copy rather than made
// into a text twice their size.
struct ReplyTexts {
    QString shown;
    QString full;
    QByteArray fullBytes;
};
// A reply of scanFirstBytes or more is read by indentedLength first, and
// made into a document only when it is to be indented. Empty texts for
// bytes that are not JSON.
ReplyTexts replyTexts(const QByteArray& reply);
constexpr int scanFirstBytes = 1024 * 1024;
// cutForShowing of UTF-8 text, counting characters as a QString does, and
// decoding only what is shown.
QString cutForShowing(const QByteArray& utf8);

constexpr int maxLineLength = 2000;
constexpr int maxTextLength = 4000000;
constexpr qint64 maxIndentedLength = 32000000;
