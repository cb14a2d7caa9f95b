#pragma once

#include <QString>

class QJsonDocument;

// The indented JSON of a document as a reply box shows it. Qt's text layout
// is quadratic in the length of a wrapped line, so a reply of one 10 MB
// string would freeze the window for minutes: lines longer than
// maxLineLength are cut, and so is the text past maxTextLength, each cut
// saying how much was left out. Replies of ordinary size show in full.
QString jsonText(const QJsonDocument& doc);
// The same cuts on indented text already made.
QString cutForShowing(const QString& full);

constexpr int maxLineLength = 2000;
constexpr int maxTextLength = 4000000;
