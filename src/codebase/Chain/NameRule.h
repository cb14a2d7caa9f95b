#pragma once

#include <QString>

// What the chain takes as an account, action or permission name, in words
// for a message that says what is expected.
extern const QString nameRule;

// Empty when the text is a name that the chain reads back exactly as
// written; otherwise a sentence naming what is wrong with the input called
// label, followed by nameRule. The chain refuses the rest: characters
// outside its alphabet, more than 13 of them, a 13th outside 1-5 and a-j
// (it keeps only 4 bits), and trailing dots, which it drops.
QString nameProblem(const QString& label, const QString& text);

// The names an account can be given and asked for: 1 to 12 characters of
// a-z, 1-5 and dot, not ending in a dot. newaccount takes no 13th
// character, so a 13-character name names no account.
inline const QString accountNameRule =
    QStringLiteral("An account name has 1 to 12 characters, each a-z, 1-5 or a dot, and does not end with a dot.");

// What is wrong with the text as an account name, then accountNameRule;
// empty when it is one.
QString accountNameProblem(const QString& name);
