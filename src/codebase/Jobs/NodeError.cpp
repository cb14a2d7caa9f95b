/*
 * Turns a node's JSON error body into a NodeError, and that into advice a user can act on. read()
 * fills the fields; explainNodeError() first tells a missing endpoint apart, then picks a function
 * by the numeric error code from a table built once. That function joins the node's detail
 * messages with what the job handed over in JobKnowledge, leaving out what is unknown. A code
 * without an entry comes back in the node's own words.
 */
#include "Jobs/NodeError.h"

#include "Chain/JsonInteger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <climits>
#include <functional>

// On false the target is left as it was, so its fields must not be taken for this reply's. On true
// all five fields are overwritten, and a reused object keeps nothing of an earlier reply.
bool NodeError::read(const QByteArray& reply, NodeError* error)
{
    // Text that is not JSON gives a null document and so an empty object, which ends at the check
    // of "error" below; no parse test is needed.
    const QJsonObject body = QJsonDocument::fromJson(reply).object();
    const QJsonValue inner = body.value("error");
    if (!inner.isObject())
        return false;
    const QJsonObject e = inner.toObject();
    // Numbers out of their field's range (a code of 1e300) read as 0.
    error->httpStatus = int(jsonInteger(body.value("code"), INT_MIN, INT_MAX));
    error->code = jsonInteger(e.value("code"), LLONG_MIN, LLONG_MAX);
    error->name = e.value("name").toString();
    error->what = e.value("what").toString();
    error->details.clear();
    // An entry that is no object or has no message reads as an empty string and is skipped, so
    // firstDetail() can take the first one without testing it.
    for (const QJsonValue& d : e.value("details").toArray()) {
        const QString message = d.toObject().value("message").toString();
        if (!message.isEmpty())
            error->details.append(message);
    }
    return true;
}

namespace {

QString firstDetail(const NodeError& e)
{
    return e.details.isEmpty() ? e.what : e.details.first();
}

// The first capture of the pattern in the details, or empty.
QString detailMatch(const NodeError& e, const QString& pattern, int group = 1)
{
    // Details are tried in order and the first match wins. Callers read an empty result as not
    // found.
    const QRegularExpression re(pattern);
    for (const QString& d : e.details) {
        const QRegularExpressionMatch m = re.match(d);
        if (m.hasMatch())
            return m.captured(group);
    }
    return QString();
}

QString keysOrNone(const QStringList& keys)
{
    return keys.isEmpty() ? QStringLiteral("none") : keys.join(", ");
}

// Begins with a space because it is appended to a finished sentence. With threshold 2, keys A and
// B, no accounts and alice@active it gives " alice@active needs weight 2 from keys: A, B;
// accounts: none." With neither keys nor accounts known it is empty, so a threshold of 0 is not
// shown as a fact.
QString authorityText(const JobKnowledge& k)
{
    if (k.authorityKeys.isEmpty() && k.authorityAccounts.isEmpty())
        return QString();
    return QString(" %1 needs weight %2 from keys: %3; accounts: %4.")
        .arg(k.authorization.isEmpty() ? QStringLiteral("The authority") : k.authorization)
        .arg(k.authorityThreshold)
        .arg(keysOrNone(k.authorityKeys), keysOrNone(k.authorityAccounts));
}

QString unsatisfiedAuthorization(const NodeError&, const JobKnowledge& k)
{
    // Asked for the keys before anything is signed: none that was offered fits.
    if (k.endpoint == "get_required_keys")
        return "None of the keys offered (those of the unlocked wallets) satisfies the authority the action needs. "
               "Unlock the wallet that holds its key, or import the key.";
    const QString text =
        "The signatures do not satisfy the authority the action needs. Signed with: " + keysOrNone(k.signingKeys) +
        "." + authorityText(k);
    // Both ids must be known: an empty one compared with a real one would pass for a mismatch and
    // give the wrong advice.
    const bool chainsKnown = !k.signedChainId.isEmpty() && !k.nodeChainId.isEmpty();
    if (chainsKnown && k.signedChainId != k.nodeChainId)
        return text +
            QString(" The signature was made over chain id %1, but the node's chain id is %2: sign over the "
                    "node's chain id and push again.")
                .arg(k.signedChainId, k.nodeChainId);
    QString chain;
    if (chainsKnown)
        chain = QString(" Signed over chain id %1, the one the node's get_info names.").arg(k.signedChainId);
    return text + chain + " Unlock a wallet that holds the needed keys, or choose the permission your keys belong to.";
}

QString missingAuthorization(const NodeError& e, const JobKnowledge& k)
{
    // The capture stops at the first character outside a-z, 1-5 and the dot: "missing authority of
    // alice/active" gives alice.
    const QString account = detailMatch(e, "missing authority of ([a-z1-5.]+)");
    const QString needed = account.isEmpty() ? QStringLiteral("another account") : account;
    QString text =
        QString("The action needs the authorization of %1, which the transaction does not declare").arg(needed);
    if (!k.authorization.isEmpty())
        text += QString(" (it declares %1)").arg(k.authorization);
    return text + QString(": set the permission to %1@active, or to the permission the contract asks for.").arg(needed);
}

// The difference is expiration minus head block time, so its sign tells which is later: an
// expiration of 09:59:30 against a head block of 10:00:00 shows -30 s. Either time missing leaves
// the sentence out.
QString clockDifference(const JobKnowledge& k)
{
    if (!k.expiration.isValid() || !k.headBlockTime.isValid())
        return QString();
    return QString(" Its expiration is %1, the node's head block time is %2 (%3 s apart).")
        .arg(k.expiration.toString(Qt::ISODate), k.headBlockTime.toString(Qt::ISODate))
        .arg(k.headBlockTime.secsTo(k.expiration));
}

QString expired(const NodeError&, const JobKnowledge& k)
{
    return "The transaction had expired when the node received it." + clockDifference(k) +
        " Check this machine's clock against the node's, then push again.";
}

QString expiresTooLate(const NodeError&, const JobKnowledge& k)
{
    return "The transaction expires more than an hour after the node's head block time." + clockDifference(k) +
        " Check this machine's clock against the node's, then push again.";
}

QString ramExceeded(const NodeError& e, const JobKnowledge&)
{
    // One pattern serves all three lookups. They walk the same details in the same order, so
    // account, needs and has come from the same message. "account alice has insufficient ram;
    // needs 5000 bytes has 3200 bytes" leads to the advice to buy at least 1800 more bytes.
    static const QString pattern = "account ([a-z1-5.]+) has insufficient ram; needs (\\d+) bytes has (\\d+) bytes";
    const QString account = detailMatch(e, pattern, 1);
    if (account.isEmpty())
        return "An account lacks RAM: " + firstDetail(e) + ". Buy RAM for it (eosio::buyrambytes) and push again.";
    const qint64 needs = detailMatch(e, pattern, 2).toLongLong();
    const qint64 has = detailMatch(e, pattern, 3).toLongLong();
    return QString("Account %1 needs %2 bytes of RAM and has %3: buy at least %4 more bytes for it "
                   "(eosio::buyrambytes) and push again. A new account needs RAM bought in the same transaction.")
        .arg(account)
        .arg(needs)
        .arg(has)
        .arg(needs - has);
}

QString netExceeded(const NodeError& e, const JobKnowledge&)
{
    return "The transaction uses more NET than its payer has (" + firstDetail(e) +
        "): stake more NET for the payer (eosio::delegatebw) or rent it through PowerUp, then push again.";
}

QString cpuExceeded(const NodeError& e, const JobKnowledge&)
{
    return "The transaction uses more CPU than its payer has (" + firstDetail(e) +
        "): stake more CPU for the payer (eosio::delegatebw) or rent it through PowerUp, then push again.";
}

QString contractAssert(const NodeError& e, const JobKnowledge&)
{
    // Takes the contract's own words after the fixed prefix. When the prefix is absent or nothing
    // follows it, the whole first detail is shown instead.
    QString message = detailMatch(e, "assertion failure with message: (.*)");
    if (message.isEmpty())
        message = firstDetail(e);
    return QString("%1 — the contract refused the action (eosio_assert). Change the arguments it objects to.")
        .arg(message);
}

QString packFailed(const NodeError& e, const JobKnowledge& k)
{
    // The local packer's message wins over the node's because it names the field to correct.
    return "The action's arguments do not fit the contract's ABI: " +
        (k.packError.isEmpty() ? firstDetail(e) : k.packError) + ". Correct that field and push again.";
}

QString nameTaken(const NodeError& e, const JobKnowledge&)
{
    const QString name = detailMatch(e, "named ([a-z1-5.]+)");
    return QString("The account name %1 is already taken: choose another name.")
        .arg(name.isEmpty() ? QStringLiteral("asked for") : name);
}

QString duplicate(const NodeError&, const JobKnowledge&)
{
    // A transaction's id is a hash of its content, and its expiration counts whole seconds, so a
    // second's wait is enough to give a new id.
    return "The node already has this very transaction (the same id): change something in it, or wait a second for "
           "a new expiration, and push again.";
}

QString unknownEndpoint(const JobKnowledge& k)
{
    QString text =
        QString("The node has no %1 endpoint.").arg(k.endpoint.isEmpty() ? QStringLiteral("such") : k.endpoint);
    if (!k.usedInstead.isEmpty())
        text += " Ferrowick used " + k.usedInstead + " instead.";
    return text;
}

using Explainer = std::function<QString(const NodeError&, const JobKnowledge&)>;

// Returns a reference to one table built on the first call. explainNodeError() compares an
// iterator from one call with end() from another, which holds only because both come from the same
// object.
const QHash<qint64, Explainer>& explainers()
{
    static const QHash<qint64, Explainer> table = {
        {3090003, unsatisfiedAuthorization},
        {3090004, missingAuthorization},
        {3040005, expired},
        {3040006, expiresTooLate},
        {3080001, ramExceeded},
        {3080002, netExceeded},
        {3080004, cpuExceeded},
        {3050003, contractAssert},
        {3015014, packFailed},
        {3050001, nameTaken},
        {3040008, duplicate},
    };
    return table;
}

} // namespace

QString explainNodeError(const NodeError& error, const JobKnowledge& known)
{
    // httpStatus is the "code" in the body, not the status of the HTTP reply. The detail must
    // equal the text exactly; a longer message that contains it goes on to the table.
    if (error.httpStatus == 404 && error.details.contains("Unknown Endpoint"))
        return unknownEndpoint(known);
    const auto explainer = explainers().find(error.code);
    if (explainer != explainers().end())
        return (*explainer)(error, known);
    QString text = QString("%1 (%2): %3").arg(error.name).arg(error.code).arg(error.what);
    // With no advice to give, all details are shown here, not just the first.
    if (!error.details.isEmpty())
        text += " — " + error.details.join(" ");
    return text;
}
