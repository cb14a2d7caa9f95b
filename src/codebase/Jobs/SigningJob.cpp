/*
 * Runs the stages from a node's get_info to an accepted push, each started by the reply to the one
 * before. The chain id is settled first, then each ABI is compared with its pin, and only then is
 * the transaction built, its required keys checked against the wallet and the declared
 * authorities, signed and pushed. Two points may wait for the user: a changed chain id and a
 * changed ABI, each resumed by its answer method. Callers must add the signing ABIs before
 * signAndPush, and the transaction stays the same object from askForKeys to the push.
 */
#include "Jobs/SigningJob.h"

#include "Chain/AbiDigest.h"
#include "Jobs/NodeInfoCheck.h"
#include "Jobs/NodeReply.h"
#include "Jobs/TransactionSteps.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QMetaMethod>

namespace {

const QString pushStage = QStringLiteral("push_transaction");
const QString abiStage = QStringLiteral("abi_hash");

QString seenText(const QDateTime& time)
{
    return time.toUTC().toString("yyyy-MM-dd HH:mm:ss 'UTC'");
}

} // namespace

SigningJob::SigningJob(const KeySigner& signer, QObject* parent)
    : NodeJob(parent)
    , signer(signer)
{
    // One start of the timer gives one look-up; another needs a new start.
    nextLookUp.setSingleShot(true);
    connect(&nextLookUp, &QTimer::timeout, this, &SigningJob::lookUp);
}

void SigningJob::dropped()
{
    // Clearing both pending questions makes a late answer do nothing, as the answer methods return
    // when no question is open.
    proceedOnNewChain = nullptr;
    waitingOnAbi = false;
    nextLookUp.stop();
    findingOut = false;
    lastTrace = TransactionTrace();
    setNotice(QString());
}

void SigningJob::addSigningAbi(const QString& contract, const AbiModel& model)
{
    // The digest decides whether the ABI changed; the shape is kept to describe what changed.
    signingAbis.append({contract, abiDigest(model), abiShape(model)});
}

void SigningJob::signAndPush(const QString& authorization, const QString& title)
{
    level = authorization;
    pushTitle = title;
    dry = false;
    requiredKeys.clear();
    signedId.clear();
    // The ABIs to check are not passed here: checkAbi walks signingAbis, which must be filled
    // before the reply arrives.
    sendGetInfo(sectionOf(SigningStage::GetInfo), [this](const QJsonObject& reply) { infoReturned(reply); });
}

// The chain id is what signatures are made over: a reply without 64
// hexadecimal digits there, or with a head block that cannot be built on,
// ends the job.
void SigningJob::infoReturned(const QJsonObject& reply)
{
    const QString text = reply.value("chain_id").toString();
    const std::optional<TypeChainId> chainId = TypeChainId::fromHex(text.toStdString());
    if (!chainId) {
        fail("get_info", shortReason(QString("The node's chain_id is not 64 hexadecimal digits: \"%1\".").arg(text)));
        return;
    }
    const QString problem = nodeInfoProblem(reply, QDateTime::currentDateTimeUtc());
    if (!problem.isEmpty()) {
        fail("get_info", shortReason(problem));
        return;
    }
    const TypeChainId now = *chainId;
    chainIds->read(node(), now);
    const std::optional<ChainPin> pin = chainIds->pinned(node());
    // A pinned chain id is settled beforehand, so a mismatch fails at once, whereas one that
    // differs only from the remembered id may be put to the user.
    if (pin && pin->chainId.toHex() != now.toHex()) {
        fail("get_info",
            QString("The node at %1 names chain id %2, but the chain \"%3\" is pinned to chain id %4. Nothing was "
                    "signed.")
                .arg(node().url(QString()), QString::fromStdString(now.toHex()), pin->chainName,
                    QString::fromStdString(pin->chainId.toHex())));
        return;
    }
    if (pin) {
        // The pin speaks for the chain: whatever the address named before.
        chainIds->remember(node(), now);
        onChain(reply, now);
        return;
    }
    const std::optional<TypeChainId> before = chainIds->known(node());
    // An address with no remembered id passes silently, and its id becomes the one later replies
    // are compared with.
    if (before && before->toHex() != now.toHex()) {
        askAboutChainId(*before, now, [this, reply, now] { onChain(reply, now); });
        return;
    }
    chainIds->remember(node(), now);
    onChain(reply, now);
}

void SigningJob::askAboutChainId(const TypeChainId& before, const TypeChainId& now, std::function<void()> proceed)
{
    const QString was = QString::fromStdString(before.toHex());
    const QString is = QString::fromStdString(now.toHex());
    chainChange = QString("The node at %1 now names chain id %2, not %3 as before: another chain, or a node that "
                          "lies. Nothing was signed.")
                      .arg(node().url(QString()), is, was);
    // With nobody connected to the signal no answer could ever come and the job would hang, so it
    // fails instead.
    if (!isSignalConnected(QMetaMethod::fromSignal(&SigningJob::chainIdChanged))) {
        fail("get_info", chainChange);
        return;
    }
    // Both are stored before the signal is emitted, because a directly connected slot may answer
    // while emit is still running.
    newChainId = now;
    proceedOnNewChain = std::move(proceed);
    emit chainIdChanged(was, is);
}

void SigningJob::answerChainIdChange(bool signForNew)
{
    // No question is open, or it has been answered already, so a second answer changes nothing.
    if (!proceedOnNewChain)
        return;
    // The continuation is moved out and the member cleared before it runs, so the question counts
    // as closed during whatever follows.
    const std::function<void()> proceed = std::move(proceedOnNewChain);
    proceedOnNewChain = nullptr;
    if (!signForNew) {
        fail("get_info", chainChange);
        return;
    }
    // The new id is remembered only after consent; a refusal leaves the old one, and the next run
    // meets the same difference.
    chainIds->remember(node(), newChainId);
    proceed();
}

void SigningJob::onChain(const QJsonObject& reply, const TypeChainId& chainId)
{
    info = reply;
    infoHead = nodeTime(reply.value("head_block_time").toString());
    sinceInfo.start();
    chain = chainId;
    // The ABI checks start over for each run, as an approval holds for a chain and contract and
    // the chain may now be another.
    abisChecked = 0;
    checkAbi();
}

// The first digest seen for a contract on a chain is kept silently, as ssh
// keeps a host key; the same one goes on; another one is shown to the user.
void SigningJob::checkAbi()
{
    // checkAbi and keepAbi call each other, moving the index on by one each time: with two ABIs it
    // goes 0, 1, 2, and at 2 the keys are asked for. An empty list goes straight there.
    if (abisChecked >= signingAbis.size()) {
        askForKeys();
        return;
    }
    // When the pin store reports a refusal its pins are not consulted, and the job ends rather
    // than treating the contract as first seen.
    if (!abiPins->refusal().isEmpty()) {
        fail(abiStage, abiPins->refusal());
        return;
    }
    const SigningAbi& now = signingAbis[abisChecked];
    const QString chainHex = QString::fromStdString(chain.toHex());
    // Pins are looked up by chain and contract together, so the same contract name on two chains
    // has two separate pins.
    const std::optional<AbiPin> pin = abiPins->known(chainHex, now.contract);
    if (!pin || pin->digest == now.digest) {
        keepAbi();
        return;
    }
    QStringList changes = abiShapeChanges(pin->shape, now.shape);
    // Digests can differ while the shapes agree, and an empty list would leave the user without an
    // explanation.
    if (changes.isEmpty())
        changes << "no action, struct, field or type changed; other parts of the ABI did";
    const QString details =
        QString("Chain id %1\nSigned with before: %2\n(first seen %3, last seen %4)\nServed now: %5\n\nWhat "
                "changed:\n%6")
            .arg(chainHex, pin->digest, seenText(pin->firstSeen), seenText(pin->lastSeen), now.digest,
                changes.join('\n'));
    // Built before it is known whether anyone will be asked, since it serves as the failure text
    // both without a listener and after a refusal. Hashes are cut to 12 digits here; the details
    // carry them whole.
    abiChange =
        QString("The ABI of %1 on chain %2 is not the one signed with before (hash %3, now %4): %5. Nothing "
                "was signed.")
            .arg(now.contract, chainHex.left(12), pin->digest.left(12), now.digest.left(12), changes.join("; "));
    if (!isSignalConnected(QMetaMethod::fromSignal(&SigningJob::abiChanged))) {
        fail(abiStage, abiChange);
        return;
    }
    // Set before the signal, as a slot may answer during emit and answerAbiChange ignores answers
    // while this is false.
    waitingOnAbi = true;
    emit abiChanged(now.contract, details);
}

void SigningJob::answerAbiChange(bool signWithNew)
{
    if (!waitingOnAbi)
        return;
    waitingOnAbi = false;
    // The pin is left as it was, so the same ABI raises the question again in a later run.
    if (!signWithNew) {
        fail(abiStage, abiChange);
        return;
    }
    keepAbi();
}

void SigningJob::keepAbi()
{
    const SigningAbi& now = signingAbis[abisChecked];
    // This runs for an unchanged digest too, passing the current time. A pin that cannot be stored
    // ends the job before anything is signed.
    const QString error = abiPins->remember(
        QString::fromStdString(chain.toHex()), now.contract, now.digest, now.shape, QDateTime::currentDateTimeUtc());
    if (!error.isEmpty()) {
        fail(abiStage, error);
        return;
    }
    ++abisChecked;
    checkAbi();
}

QString SigningJob::keepSetAbi(const QString& contract, const AbiModel& model)
{
    // The cached ABI is dropped first, even if the pin is then refused, so that the next read
    // comes from the node. The pin is filed under the chain of the latest run, which must
    // therefore have reached a chain id. The returned text is empty on success.
    abiCache().drop(contract);
    if (!abiPins->refusal().isEmpty())
        return abiPins->refusal();
    return abiPins->remember(QString::fromStdString(chain.toHex()), contract, abiDigest(model), abiShape(model),
        QDateTime::currentDateTimeUtc());
}

void SigningJob::askForKeys()
{
    // Built once here and reused for the required keys, the authorities, the signature and the id.
    // Building it again later could give other bytes than those the node and the checks have seen.
    transaction = transactionFor(info);
    send(sectionOf(SigningStage::GetRequiredKeys), "get_required_keys", requiredKeysBody(signer, transaction),
        &HttpClient::get_required_keys, [this](const QJsonObject& keys) { requiredKeysReturned(keys); });
}

// Every key the node named as required must be held by an unlocked wallet
// and listed in an authority the transaction declares: a node that lies
// could otherwise collect a signature by an unrelated key of the wallet.
void SigningJob::requiredKeysReturned(const QJsonObject& reply)
{
    QString reason;
    const QStringList keys = namedRequiredKeys(reply, &reason);
    if (keys.isEmpty()) {
        fail("signing", reason);
        return;
    }
    const QString notHeld = keysNotHeld(signer, keys);
    if (!notHeld.isEmpty()) {
        fail("signing", notHeld);
        return;
    }
    requiredKeys = keys;
    // Starts from the levels the transaction declares; the accounts read next show whether the
    // keys belong to them.
    authorities = AuthorityTrace(declaredLevels(transaction), keys);
    readNextAccount();
}

void SigningJob::readNextAccount()
{
    // Accounts are read one at a time, since each reply can change which one is wanted next. An
    // empty name means that no more are needed, and only then is the refusal judged.
    const QString account = authorities.nextAccount();
    if (account.isEmpty()) {
        const QString refusal = authorities.refusal();
        if (refusal.isEmpty())
            signEach();
        else
            fail("signing", shortReason(refusal));
        return;
    }
    const QByteArray body = QJsonDocument(QJsonObject {{"account_name", account}}).toJson(QJsonDocument::Indented);
    send(sectionOf(SigningStage::GetAccount), "get_account", body, &HttpClient::get_account,
        [this, account](const QJsonObject& reply) {
            authorities.addAccount(account, reply);
            readNextAccount();
        });
}

void SigningJob::signEach()
{
    // The chain id goes into the signature, so it must be the one settled in infoReturned.
    const SignedBody signedBody = signWithKeys(signer, transaction, requiredKeys, chain);
    if (!signedBody.ok) {
        fail("signing", signedBody.reason);
        return;
    }
    signedId = transactionId(transaction);
    // The id is set before this hook, so an override can use it. Returning false stops here, with
    // the transaction signed but not sent.
    if (!readyToPush())
        return;
    send(
        sectionOf(SigningStage::PushTransaction), QString("%1, transaction id %2").arg(pushTitle, signedId),
        signedBody.body, &HttpClient::push_transaction, [this](const QJsonObject& reply) { pushReturned(reply); },
        pushStage);
}

// A node, or a proxy before it, that answers 2xx without the id of what was
// signed has not shown that it took this transaction.
void SigningJob::pushReturned(const QJsonObject& reply)
{
    const QJsonValue id = reply.value("transaction_id");
    // The empty check is needed because a reply without an id would otherwise equal an empty
    // signedId and count as success.
    if (id.toString().compare(signedId, Qt::CaseInsensitive) != 0 || signedId.isEmpty()) {
        const QString named = id.isString() ? QString("names transaction_id %1").arg(id.toString())
                                            : QStringLiteral("names no transaction_id");
        fail(pushStage,
            shortReason(
                QString("The node's reply %1, not %2 as signed, so the push is not known to have "
                        "succeeded: %3")
                    .arg(named, signedId, QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)))));
        return;
    }
    // Stored before pushAccepted, so the trace is in place when the job finishes.
    lastTrace = TransactionTrace::read(reply, [this](const QString& account) { return abiAtHand(account); });
    pushAccepted(QString());
}

bool SigningJob::readyToPush()
{
    // Without an override the push follows the signing at once.
    return true;
}

void SigningJob::pushAccepted(const QString& told)
{
    // An override may do more before finishing; this one ends the job with the given text, which
    // is empty after an ordinary push.
    finish(JobResult::success(told));
}

void SigningJob::pushMissed() { }

JobKnowledge SigningJob::knowledge(const QString& stage) const
{
    // The dry run has its own facts, without keys; stages other than these two are left to the
    // base job.
    if (stage == "compute_transaction")
        return dryRunKnowledge();
    if (stage != pushStage)
        return NodeJob::knowledge(stage);
    JobKnowledge known = pushKnowledge(transaction, info, requiredKeys, chain, level);
    // With several authorizations the node does not say which one it found
    // unsatisfied, so no single authority is named.
    const QStringList declared = declaredLevels(transaction);
    if (declared.size() != 1)
        return known;
    // With exactly one declared level, its keys, accounts and threshold can be shown beside the
    // node's refusal.
    const PermissionAuthority authority = authorities.authority(declared.first());
    known.authorityKeys = authority.keyEntries;
    known.authorityAccounts = authority.accountEntries;
    known.authorityThreshold = authority.threshold;
    return known;
}
