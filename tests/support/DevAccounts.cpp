/*
 * Creates a test account by pushing its actions as one job and waiting in the event loop until the
 * job reports its result.
 */
#include "support/DevAccounts.h"

#include "Jobs/PushJob.h"
#include "support/DevKeys.h"
#include "support/JobSpies.h"

#include <QSignalSpy>

bool createDevAccount(const KeySigner& signer, const NodeAddress& node, const QString& name, int ramBytes,
    bool systemContract, bool tokens)
{
    // One key of weight 1 meets the threshold of 1, so the development key alone can sign for the
    // account.
    const QString authority =
        QString(R"({"threshold": 1, "keys": [{"key": "%1", "weight": 1}], "accounts": [], "waits": []})")
            .arg(devPublicKey);
    // Comes first, since the later actions name the new account. %2 occurs twice, giving owner and
    // active the same authority.
    std::vector<PushAction> actions {{"eosio", "newaccount", "eosio",
        QString(R"({"creator": "eosio", "name": "%1", "owner": %2, "active": %2})").arg(name, authority)}};
    if (systemContract) {
        actions.push_back({"eosio", "buyrambytes", "eosio",
            QString(R"({"payer": "eosio", "receiver": "%1", "bytes": %2})").arg(name).arg(ramBytes)});
    }
    if (systemContract && tokens) {
        actions.push_back({"eosio.token", "transfer", "eosio",
            QString(R"({"from": "eosio", "to": "%1", "quantity": "100.0000 SYS", "memo": ""})").arg(name)});
    }
    qRegisterMetaType<JobResult>();
    PushJob job(signer);
    // Watches before the job starts, so that its finish cannot be missed.
    QSignalSpy finished(&job, &NodeJob::finished);
    const JobResult started = job.start({node, actions});
    if (!started.ok || !finished.wait(20000)) {
        qWarning("the account's push did not end: %s", qPrintable(started.reason));
        return false;
    }
    const JobResult result = resultOf(finished);
    if (!result.ok)
        qWarning("%s: %s", qPrintable(result.stage), qPrintable(result.reason));
    return result.ok;
}
