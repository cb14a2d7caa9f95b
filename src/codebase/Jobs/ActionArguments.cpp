#include "Jobs/ActionArguments.h"

namespace {

const QString expected =
    QStringLiteral("Expected a JSON object of the action's fields, such as {\"from\": \"alice\", \"memo\": \"\"}.");

// Qt gives the offset in bytes of UTF-8 just past the character it could
// not take; people count lines and characters, and want that character.
QString place(const QByteArray& bytes, int offset)
{
    const QString before = QString::fromUtf8(bytes.left(offset));
    const int line = before.count('\n') + 1;
    const int column = before.size() - (before.lastIndexOf('\n') + 1);
    return QString("line %1, column %2").arg(line).arg(qMax(column, 1));
}

} // namespace

QString jsonProblem(const QByteArray& bytes, QJsonDocument* document)
{
    QJsonParseError error;
    *document = QJsonDocument::fromJson(bytes, &error);
    if (!document->isNull())
        return QString();
    return QString("%1 at %2").arg(error.errorString(), place(bytes, error.offset));
}

ActionArguments readActionArguments(const QString& text)
{
    ActionArguments read;
    if (text.trimmed().isEmpty()) {
        read.problem = "Empty action args! " + expected;
        return read;
    }
    const QString problem = jsonProblem(text.toUtf8(), &read.document);
    if (!problem.isEmpty())
        read.problem = QString("Wrong json format! The arguments are not JSON: %1. %2").arg(problem, expected);
    return read;
}
