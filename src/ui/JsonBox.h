#pragma once

#include "Jobs/OffThread.h"

#include <QObject>

class JsonView;
class QJsonDocument;

// Fills a reply box with a document. Writing the indented text of a reply
// of megabytes and cutting it for showing take a fraction of a second, so
// both run on a thread of their own and the box takes the finished texts;
// only the newest document shows.
class JsonBox : public QObject {
public:
    explicit JsonBox(JsonView* box);

    // A null document leaves the box as it was.
    void show(const QJsonDocument& document);
    // Parsed on the writer's thread too; bytes that are not JSON leave the
    // box as it was.
    void showJson(const QByteArray& bytes);

private:
    JsonView* box;
    OffThread writer;
};
