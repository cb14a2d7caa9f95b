#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

// Why the bytes are not a JSON document, in Qt's words and where: "unterminated
// object at line 2, column 5"; empty when *document holds them.
QString jsonProblem(const QByteArray& bytes, QJsonDocument* document);

// An action's arguments as the user writes them: a JSON object of the
// action's fields (or an array of them in their order).
struct ActionArguments {
    QJsonDocument document;
    // Empty when the document was read; else what is wrong and what is
    // expected instead.
    QString problem;
};

ActionArguments readActionArguments(const QString& text);
