#pragma once

#include <QString>

// The names a new wallet may be given: the name becomes a file name in the
// data folder, so it has no path separator, does not begin with a dot (a
// hidden file is never listed again) and has no spaces or control
// characters, which are easy to type by mistake and hard to see.
inline const QString walletNameRule =
    QStringLiteral("A wallet name has no spaces, no / or \\, no control characters, and does not begin with a dot.");

// What is wrong with the text as a new wallet's name, then the rule; empty
// when it is one. The empty name stands for the default wallet.
QString walletNameProblem(const QString& name);
