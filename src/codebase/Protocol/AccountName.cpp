/*
 * Tests a name for emptiness, length, characters and a final dot, in that order, and reports the
 * first problem found.
 */
#include "Protocol/AccountName.h"

#include <QRegularExpression>

QString accountNameProblem(const QString& name)
{
    static const QRegularExpression allowed("^[.1-5a-z]*$");
    QString problem;
    if (name.isEmpty())
        problem = "No account name was given.";
    else if (name.size() > 12)
        problem = QString("\"%1\" has %2 characters.").arg(name).arg(name.size());
    else if (!allowed.match(name).hasMatch())
        problem = QString("\"%1\" has a character other than a-z, 1-5 and dot.").arg(name);
    else if (name.endsWith('.'))
        problem = QString("\"%1\" ends with a dot.").arg(name);
    // The rule is added only to a problem, so that an empty result still means a good name.
    return problem.isEmpty() ? problem : problem + " " + accountNameRule;
}
