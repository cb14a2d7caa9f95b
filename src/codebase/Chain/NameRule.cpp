/*
 * Checks names and says in words what is wrong with them. nameProblem() puts the label and the
 * rule around the first fault that whatIsWrong() finds, while accountNameProblem() runs its own
 * tests with a limit of 12 characters.
 */
#include "Chain/NameRule.h"

#include <algorithm>

const QString nameRule = QStringLiteral("A name is 1 to 12 characters of a-z, 1-5 and the dot (a 13th may be 1-5 "
                                        "or a-j), and does not end in a dot.");

namespace {

bool inAlphabet(QChar c)
{
    return c == '.' || (c >= '1' && c <= '5') || (c >= 'a' && c <= 'z');
}

bool allInAlphabet(const QString& text)
{
    return std::all_of(text.begin(), text.end(), inAlphabet);
}

// The 13th character keeps only the low 4 bits of its symbol.
bool fitsLastPlace(QChar c)
{
    // Four bits hold 0 to 15: the digits 1-5 take 1 to 5 and a-j take 6 to 15, so k, at 16, no
    // longer fits.
    return (c >= '1' && c <= '5') || (c >= 'a' && c <= 'j');
}

QString whatIsWrong(const QString& text)
{
    if (text.isEmpty())
        return "is empty";
    // Runs before the length test, so a foreign character is named even in a text that is too
    // long. Positions are counted from 1.
    for (int i = 0; i < text.size(); ++i) {
        if (!inAlphabet(text[i]))
            return QString("has \"%1\" at character %2").arg(text[i]).arg(i + 1);
    }
    if (text.size() > 13)
        return QString("has %1 characters").arg(text.size());
    if (text.endsWith('.'))
        return "ends in a dot";
    if (text.size() == 13 && !fitsLastPlace(text[12]))
        return QString("has \"%1\" as its 13th character").arg(text[12]);
    return QString();
}

} // namespace

QString nameProblem(const QString& label, const QString& text)
{
    const QString wrong = whatIsWrong(text);
    if (wrong.isEmpty())
        return QString();
    // One call fills all the places together, so a "%1" inside the text is not taken for a
    // placeholder.
    return QString("%1 \"%2\" %3. %4").arg(label, text, wrong, nameRule);
}

QString accountNameProblem(const QString& name)
{
    QString problem;
    // The empty text would pass every test below, so it is caught first.
    if (name.isEmpty())
        problem = "No account name was given.";
    else if (name.size() > 12)
        problem = QString("\"%1\" has %2 characters.").arg(name).arg(name.size());
    else if (!allInAlphabet(name))
        problem = QString("\"%1\" has a character other than a-z, 1-5 and dot.").arg(name);
    else if (name.endsWith('.'))
        problem = QString("\"%1\" ends with a dot.").arg(name);
    return problem.isEmpty() ? problem : problem + " " + accountNameRule;
}
