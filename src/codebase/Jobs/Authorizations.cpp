/*
 * Splits the text at commas and turns each entry into a full "actor@permission" level, checking
 * both names by the name rule. The first entry that fails ends the reading with its problem, and
 * the levels before it stay in the result, so problem has to be looked at before levels.
 */
#include "Jobs/Authorizations.h"

#include "Chain/NameRule.h"

namespace {

QString levelProblem(const QString& entry, QString* level)
{
    // The first @ divides the entry: in "alice@active@x" the permission is "active@x", which is
    // left to the name rule to judge.
    const int at = entry.indexOf('@');
    if (at < 0) {
        *level = entry + "@active";
        return nameProblem("Permission", entry);
    }
    const QString actor = entry.left(at);
    const QString permission = entry.mid(at + 1);
    *level = entry;
    const QString actorProblem = nameProblem(QString("In \"%1\", the account").arg(entry), actor);
    return actorProblem.isEmpty() ? nameProblem(QString("In \"%1\", the permission").arg(entry), permission)
                                  : actorProblem;
}

} // namespace

Authorizations readAuthorizations(const QString& text)
{
    Authorizations read;
    const QStringList entries = text.split(',');
    for (const QString& written : entries) {
        // Spaces around an entry are how lists are written ("alice, bob@owner");
        // a space within a name is still refused by the name rule.
        const QString entry = written.trimmed();
        // "alice,,bob" stops here, while a wholly empty text is a single entry and gets the name
        // rule's own message.
        if (entry.isEmpty() && entries.size() > 1) {
            read.problem = QString("The permissions \"%1\" hold an empty entry: write actor or actor@permission "
                                   "between each pair of commas.")
                               .arg(text);
            return read;
        }
        QString level;
        read.problem = levelProblem(entry, &level);
        if (!read.problem.isEmpty())
            return read;
        // The comparison comes after @active is filled in, so "alice, alice@active" counts as a
        // duplicate.
        if (read.levels.contains(level)) {
            read.problem = QString("The permissions \"%1\" name %2 twice: an action declares each authorization once.")
                               .arg(text, level);
            return read;
        }
        read.levels << level;
    }
    return read;
}
