#pragma once

#include <QString>

// The names an account can be given and asked for: 1 to 12 characters of
// a-z, 1-5 and dot, not ending in a dot (a trailing dot names another
// account: the chain drops it).
inline const QString accountNameRule =
    QStringLiteral("An account name has 1 to 12 characters, each a-z, 1-5 or a dot, and does not end with a dot.");

// What is wrong with the text as an account name, then the rule; empty when
// it is one.
QString accountNameProblem(const QString& name);
