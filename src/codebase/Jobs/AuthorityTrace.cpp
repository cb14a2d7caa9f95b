/*
 * Walks the permissions breadth first from the declared ones, through the accounts their
 * authorities name, and gathers the listed keys until the required ones are all found. The trace
 * sends no request itself: the caller takes an account from nextAccount, hands its reply to
 * addAccount, and repeats until nextAccount gives an empty text. Only then does refusal tell the
 * outcome, since it reads the keys found so far. Queue, queued levels, found keys and read
 * accounts are the state these calls share.
 */
#include "Jobs/AuthorityTrace.h"

#include "Crypto/PublicKeyText.h"

#include <QJsonArray>

namespace {

QString actorOf(const QString& level)
{
    return level.section('@', 0, 0);
}

QString levelText(const QJsonObject& level)
{
    return level.value("actor").toString() + "@" + level.value("permission").toString();
}

// Required keys and the keys of authorities both pass through here, so that one key written in two
// forms still compares equal as text.
QString legacyKey(const QString& text)
{
    return QString::fromStdString(legacy_public_key_text(text.toStdString()));
}

// Keeps each key and account twice: bare for the comparison and the walk, and with its weight for
// the explanation.
PermissionAuthority readAuthority(const QJsonObject& required)
{
    PermissionAuthority authority;
    authority.found = true;
    authority.threshold = required.value("threshold").toInt();
    for (const QJsonValue& value : required.value("keys").toArray()) {
        const QJsonObject entry = value.toObject();
        const QString key = legacyKey(entry.value("key").toString());
        authority.keys << key;
        authority.keyEntries << QString("%1 weight %2").arg(key).arg(entry.value("weight").toInt());
    }
    for (const QJsonValue& value : required.value("accounts").toArray()) {
        const QJsonObject entry = value.toObject();
        const QString level = levelText(entry.value("permission").toObject());
        authority.accountLevels << level;
        authority.accountEntries << QString("%1 weight %2").arg(level).arg(entry.value("weight").toInt());
    }
    return authority;
}

} // namespace

// Context-free actions come before the ordinary ones, and a level that several actions declare
// keeps its first place.
QStringList declaredLevels(const Transaction& transaction)
{
    QStringList levels;
    for (const std::vector<Action>* list : {&transaction.context_free_actions, &transaction.actions}) {
        for (const Action& action : *list) {
            for (const TypePermissionLevel& level : action.authorization) {
                const QString text =
                    QString::fromStdString(level.actor.to_string() + "@" + level.permission.to_string());
                if (!levels.contains(text))
                    levels << text;
            }
        }
    }
    return levels;
}

AuthorityTrace::AuthorityTrace(const QStringList& declared, const QStringList& requiredKeys)
    : declared(declared)
{
    for (const QString& key : requiredKeys)
        required << legacyKey(key);
    for (const QString& level : declared) {
        queue.append({level, 0});
        // Marking a level when it is queued, not when it is read, keeps two authorities that name
        // each other from queueing one another forever.
        queued.insert(level);
    }
}

// A level stays at the head of the queue until its account is read, so asking again without
// addAccount gives the same account. Once alice is read for alice@active, alice@owner is looked up
// in the same reply without another request.
QString AuthorityTrace::nextAccount()
{
    while (!queue.isEmpty() && !allFound()) {
        const auto [level, depth] = queue.first();
        if (!accounts.contains(actorOf(level))) {
            // With 10 accounts read, a level that needs an eleventh ends the trace, and refusal
            // words its text by limitReached.
            if (accounts.size() < maxAccounts)
                return actorOf(level);
            limitReached = true;
            return QString();
        }
        queue.removeFirst();
        const PermissionAuthority authority = this->authority(level);
        // A listed key counts whatever its weight: the question is whether the key belongs to the
        // authority, not whether it meets the threshold.
        for (const QString& key : authority.keys)
            found.insert(key);
        // Declared levels have depth 0, so a level at depth 6 still gives its keys, but the
        // permissions it names are not queued.
        if (depth == maxDepth)
            continue;
        for (const QString& nested : authority.accountLevels) {
            if (!queued.contains(nested)) {
                queue.append({nested, depth + 1});
                queued.insert(nested);
            }
        }
    }
    return QString();
}

void AuthorityTrace::addAccount(const QString& account, const QJsonObject& reply)
{
    // An empty reply counts as read too: its levels are then not found and the trace moves on
    // instead of asking for the account again.
    accounts.insert(account, reply);
}

bool AuthorityTrace::allFound() const
{
    // With no required keys this is true at once, and no account is asked for.
    for (const QString& key : required) {
        if (!found.contains(key))
            return false;
    }
    return true;
}

PermissionAuthority AuthorityTrace::authority(const QString& level) const
{
    const QString permission = level.section('@', 1);
    for (const QJsonValue& value : accounts.value(actorOf(level)).value("permissions").toArray()) {
        const QJsonObject entry = value.toObject();
        if (entry.value("perm_name").toString() == permission)
            return readAuthority(entry.value("required_auth").toObject());
    }
    // Reached when the account was not read or lists no such permission; found stays false, which
    // describe puts into words.
    return PermissionAuthority();
}

QString AuthorityTrace::describe(const QString& level) const
{
    const PermissionAuthority a = authority(level);
    if (!a.found)
        return QString("%1 (not found on the chain)").arg(level);
    return QString("%1 (threshold %2; keys: %3; accounts: %4)")
        .arg(level)
        .arg(a.threshold)
        .arg(a.keyEntries.isEmpty() ? QStringLiteral("none") : a.keyEntries.join(", "),
            a.accountEntries.isEmpty() ? QStringLiteral("none") : a.accountEntries.join(", "));
}

QString AuthorityTrace::refusal() const
{
    QStringList missing;
    for (const QString& key : required) {
        if (!found.contains(key))
            missing << key;
    }
    if (missing.isEmpty())
        return QString();
    // Only the declared levels are described, even when nested ones were searched as well.
    QStringList authorities;
    for (const QString& level : declared)
        authorities << describe(level);
    QString text = QString("The node named %1 as required, but the authority of %2 does not list %3")
                       .arg(missing.join(", "), authorities.join(" and "),
                           missing.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    text += limitReached ? QString(" within the %1 accounts read").arg(maxAccounts)
                         : QStringLiteral(", nor do the permissions it names");
    return text + ": a node that lies would collect a signature by an unrelated key. Nothing was signed.";
}
