/*
 * Looks for path separators and a leading dot, then goes through the characters, and reports only
 * the first problem found.
 */
#include "Wallet/WalletName.h"

QString walletNameProblem(const QString& name)
{
    QString problem;
    if (name.contains('/') || name.contains('\\'))
        problem = QString("\"%1\" has a path separator.").arg(name);
    else if (name.startsWith('.'))
        problem = QString("\"%1\" begins with a dot.").arg(name);
    for (const QChar c : name) {
        // A tab is both a control character and a space: this test, coming first, names it.
        if (problem.isEmpty() && c.category() == QChar::Other_Control)
            problem = "The name has a control character.";
        if (problem.isEmpty() && c.isSpace())
            problem = QString("\"%1\" has a space.").arg(name);
    }
    return problem.isEmpty() ? problem : problem + " " + walletNameRule;
}
