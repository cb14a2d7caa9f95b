#pragma once

#include <QJsonDocument>
#include <QString>

// How a reply's JSON is written for a page's raw view. A job makes that
// text on the thread that reads the reply, so a page that cuts very long
// text hands its own way of writing it.
using RawJsonText = QString (*)(const QJsonDocument& document);

// Qt's indented form, whole.
inline QString indentedJson(const QJsonDocument& document)
{
    return QString::fromUtf8(document.toJson(QJsonDocument::Indented));
}
