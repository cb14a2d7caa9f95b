/*
 * Sets a contract's code and ABI on an account, then asks the node whether they arrived. run()
 * checks the inputs, clears what the last run left and asks for the account; accountRead reports
 * the RAM figures and hands over to the stages of SigningJob, for a push or a dry run.
 * transactionFor supplies the actions, stageFailed reads a refusal, and pushAccepted starts the
 * checks that follow a push. These run one after the other, code hash before ABI hash, and
 * checkAbiHash ends the job with success. The hashes are computed from inputs, which therefore
 * must not change during a run.
 */
#include "Jobs/DeployJob.h"

#include "Chain/ChainManager.h"
#include "Chain/EOSByteWriter.h"
#include "Chain/NameRule.h"
#include "Jobs/DeployFiles.h"
#include "Jobs/NodeReply.h"
#include "Protocol/EndpointPaths.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {

void putName(EOSByteWriter& out, const QString& name)
{
    TypeName(name.toStdString()).serialize(&out);
}

// The length goes before the bytes, as the code of setcode and the abi of setabi are packed.
void putBytes(EOSByteWriter& out, const QByteArray& bytes)
{
    out.putVariableUInt(bytes.size());
    out.putBytes(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
}

Action systemAction(const char* name, const QString& account, const EOSByteWriter& data)
{
    Action action {TypeName("eosio"), TypeName(name)};
    action.addAuthorization(TypePermissionLevel(account.toStdString(), "active"));
    action.setData(data.toBytes());
    return action;
}

QByteArray accountBody(const QString& account)
{
    return QJsonDocument(QJsonObject {{"account_name", account}}).toJson(QJsonDocument::Indented);
}

// get_account's quota and usage, or -1 for a member that is missing or
// not a number.
qint64 ramMember(const QJsonObject& account, const char* key)
{
    const QJsonValue value = account.value(QLatin1String(key));
    return value.isDouble() ? qint64(value.toDouble()) : -1;
}

} // namespace

// Only the code is multiplied. A deploy of the ABI alone has codeBytes 0, so an ABI of 1200 bytes
// is charged as 1200.
qint64 deployRamCharge(qint64 codeBytes, qint64 abiBytes)
{
    return codeBytes * setcodeRamMultiplier + abiBytes;
}

JobResult DeployJob::start(const DeployInputs& given)
{
    return run(given, false);
}

JobResult DeployJob::dryRun(const DeployInputs& given)
{
    return run(given, true);
}

JobResult DeployJob::run(const DeployInputs& given, bool dry)
{
    // Tested before anything is assigned, as a deploy under way still reads inputs and the flags
    // set below.
    if (isRunning())
        return JobResult::failure("start", "A deploy is already running.");
    const QString badName = accountNameProblem(given.account);
    if (!badName.isEmpty())
        return JobResult::failure("names", badName);
    // Empty code is let through, unlike an empty ABI: it means that the ABI alone is set, and
    // transactionFor then leaves setcode out.
    if (given.abiBinary.isEmpty())
        return JobResult::failure("files", "Choose the contract's ABI file (JSON): every deploy sets the ABI.");
    inputs = given;
    dryWanted = dry;
    // What stageFailed, pushAccepted and checkCodeHash note down belongs to one run. Left over,
    // sameCode would add its advice to an unrelated failure, and codeHashInRawAbi would make a
    // deploy of the ABI alone compare a code hash.
    lacking = 0;
    sameCode = false;
    told.clear();
    codeHashInRawAbi = false;
    clearSigningAbis();
    begin(given.node);
    send(accountSection, "get_account", accountBody(inputs.account), &HttpClient::get_account,
        [this](const QJsonObject& reply) { accountRead(reply); });
    return JobResult::success();
}

void DeployJob::accountRead(const QJsonObject& reply)
{
    DeployRam ram;
    ram.charge = deployRamCharge(inputs.code.size(), inputs.abiBinary.size());
    ram.quota = ramMember(reply, "ram_quota");
    // A missing usage counts as 0, while a missing quota stays -1 and is passed on that way in
    // ramRead.
    ram.usage = qMax<qint64>(0, ramMember(reply, "ram_usage"));
    emit ramRead(ram);
    if (dryWanted)
        SigningJob::dryRun(inputs.account + "@active");
    else
        signAndPush(inputs.account + "@active", "push_transaction");
}

SignedTransaction DeployJob::transactionFor(const QJsonObject& info)
{
    std::vector<Action> actions;
    // Actions of a transaction run in order, so the RAM is bought before setcode and setabi use
    // it. The account is written twice because it is both payer and receiver.
    if (inputs.buyRamBytes > 0) {
        EOSByteWriter data;
        putName(data, inputs.account);
        putName(data, inputs.account);
        data.putIntLE(int(inputs.buyRamBytes));
        actions.push_back(systemAction("buyrambytes", inputs.account, data));
    }
    if (!inputs.code.isEmpty()) {
        // The 16 covers what stands before the code: 8 bytes of name, the two version bytes and a
        // length of at most 5, 15 in all.
        EOSByteWriter data(inputs.code.size() + 16);
        putName(data, inputs.account);
        data.put(0); // vmtype
        data.put(0); // vmversion
        putBytes(data, inputs.code);
        actions.push_back(systemAction("setcode", inputs.account, data));
    }
    EOSByteWriter data(inputs.abiBinary.size() + 16);
    putName(data, inputs.account);
    putBytes(data, inputs.abiBinary);
    actions.push_back(systemAction("setabi", inputs.account, data));
    return ChainManager::createTransaction(actions, info);
}

// For too little RAM the node names the account, the bytes it needs and
// those it has.
void DeployJob::stageFailed(const QString& stage, const QByteArray& reply)
{
    NodeError error;
    // The stage names must match those the job runs under: accountRead passes "push_transaction"
    // itself. A reply that is no node error leaves sameCode and lacking as run() set them.
    if ((stage != "push_transaction" && stage != "compute_transaction") || !NodeError::read(reply, &error))
        return;
    sameCode = error.code == 3160008;
    if (error.code != 3080001)
        return;
    static const QRegularExpression pattern("account ([a-z1-5.]+) has insufficient ram; needs (\\d+) bytes has (\\d+)");
    for (const QString& detail : error.details + QStringList {error.what}) {
        const QRegularExpressionMatch match = pattern.match(detail);
        // A shortage of some other account is passed over, and lacking stays 0.
        if (match.hasMatch() && match.captured(1) == inputs.account) {
            // "needs 5000 bytes has 3000" gives 2000. The floor of 1 keeps a shortage that was
            // found apart from the 0 that run() sets.
            lacking = qMax<qint64>(1, match.captured(2).toLongLong() - match.captured(3).toLongLong());
            return;
        }
    }
}

// setcode refuses code the account runs already, which a deploy that only
// changed the ABI meets.
QString DeployJob::failureNote(const QString& stage) const
{
    const QString note = SigningJob::failureNote(stage);
    if (!sameCode)
        return note;
    const QString abiAlone = "The account runs this code already: tick \"ABI only\" to set the ABI alone.";
    return note.isEmpty() ? abiAlone : note + " " + abiAlone;
}

// The job does not finish here: the text handed in is kept in told, and checkAbiHash puts it
// before its own closing message.
void DeployJob::pushAccepted(const QString& found)
{
    told = found;
    const QString unsaved = keepSetAbi(inputs.account, inputs.abi);
    // The contract is on the chain by now, so a hash that could not be kept is only mentioned in
    // the closing message and does not fail the deploy.
    if (!unsaved.isEmpty())
        told = (told.isEmpty() ? QString() : told + " ") + "The new ABI's hash was not kept: " + unsaved;
    if (inputs.code.isEmpty())
        checkAbiHash();
    else
        checkCodeHash();
}

// Sends one of the checks made after the push and emits both request and reply for the given
// section. An object the node returns goes to handler; a failure ends the job with words that say
// the deploy itself went in.
void DeployJob::sendShown(
    int section, const QString& endpoint, const QString& path, Handler handler, std::function<void()> unknownEndpoint)
{
    const QByteArray body = accountBody(inputs.account);
    emit requestSent(section, endpoint, body);
    post(node().url(path), body, endpoint,
        [this, section, endpoint, handler, unknownEndpoint](int status, const QByteArray& data) {
            emit replyReceived(section, data);
            NodeError error;
            // Looked at before readNodeReply, which would turn the same reply into a failure. A
            // 404 with another detail still fails the job, and so does an unknown endpoint when
            // the caller gave no fallback, as in checkAbiHash.
            if (unknownEndpoint && status == 404 && NodeError::read(data, &error) &&
                error.details.contains("Unknown Endpoint")) {
                unknownEndpoint();
                return;
            }
            const NodeReply reply = readNodeReply(data, status);
            if (!reply.ok) {
                // With no data there is nothing of the node's to quote, so the request's own
                // failure is preferred when there is one.
                const QString why = data.isEmpty() && !lastFailure().isEmpty() ? lastFailure() : reply.reason;
                fail(endpoint, shortReason("The deploy went in, but it could not be checked: " + why));
                return;
            }
            handler(reply.object);
        });
}

// Whether the code the node names is the code sent; when it is not, the
// job has failed.
bool DeployJob::codeHashMatches(const QJsonObject& reply, const QString& endpoint)
{
    const QString sent = sha256Hex(inputs.code);
    const QString named = reply.value("code_hash").toString();
    // Hexadecimal digits may come in either case. A reply without code_hash gives an empty string,
    // which never equals the 64 digits of sent, so it fails and is shown as "(none)".
    if (named.compare(sent, Qt::CaseInsensitive) == 0)
        return true;
    fail(endpoint,
        shortReason(QString("The deploy went in, but the node names code hash %1 for %2, not %3, the SHA-256 of the "
                            "code sent.")
                        .arg(named.isEmpty() ? QStringLiteral("(none)") : named, inputs.account, sent)));
    return false;
}

// A node without get_code_hash (those of 2018) names the code hash in
// get_raw_abi's reply too.
void DeployJob::checkCodeHash()
{
    sendShown(
        codeHashSection, "get_code_hash", Endpoint::getCodeHash,
        [this](const QJsonObject& reply) {
            if (codeHashMatches(reply, "get_code_hash"))
                checkAbiHash();
        },
        [this] {
            // Set before the next request, whose handler reads it: the code hash is then compared
            // in get_raw_abi's reply and not skipped.
            codeHashInRawAbi = true;
            checkAbiHash();
        });
}

void DeployJob::checkAbiHash()
{
    sendShown(rawAbiSection, "get_raw_abi", Endpoint::getRawAbi, [this](const QJsonObject& reply) {
        // codeHashMatches has already failed the job when it returns false, so nothing more may be
        // reported here.
        if (codeHashInRawAbi && !codeHashMatches(reply, "get_raw_abi"))
            return;
        const QString sent = sha256Hex(inputs.abiBinary);
        const QString named = reply.value("abi_hash").toString();
        if (named.compare(sent, Qt::CaseInsensitive) != 0) {
            fail("get_raw_abi",
                shortReason(QString("The deploy went in, but the node names ABI hash %1 for %2, not %3, the "
                                    "SHA-256 of the ABI sent.")
                                .arg(named.isEmpty() ? QStringLiteral("(none)") : named, inputs.account, sent)));
            return;
        }
        // The whole hashes stand in the Output panel; the line names their
        // starts, so that it fits.
        const auto start = [](const QString& hash) { return hash.left(12) + "…"; };
        QString done = inputs.code.isEmpty()
            ? QString("The ABI of %1 is set: the node's abi_hash %2 is that of the ABI sent.")
                  .arg(inputs.account, start(sent))
            : QString("%1 runs the new contract: the node's code hash %2 and abi_hash %3 are those of the files sent.")
                  .arg(inputs.account, start(sha256Hex(inputs.code)), start(sent));
        // Tells the user where the code hash came from, since the get_code_hash request shown
        // before it got an error reply.
        if (codeHashInRawAbi)
            done += " (This node has no get_code_hash: get_raw_abi named the code hash.)";
        if (!told.isEmpty())
            done = told + " " + done;
        finish(JobResult::success(done));
    });
}
