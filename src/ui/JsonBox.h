#pragma once

#include "Jobs/OffThread.h"

#include <QObject>

class QJsonDocument;
class QTextEdit;

// Fills a reply box with a document as jsonText writes it. Writing the text
// and laying it into a text document take a fraction of a second for a
// reply of megabytes, so both run on a thread of their own and the box
// takes the finished document; only the newest document shows.
class JsonBox : public QObject {
public:
    explicit JsonBox(QTextEdit* box);

    // A null document leaves the box as it was.
    void show(const QJsonDocument& document);

private:
    QTextEdit* box;
    OffThread writer;
};
