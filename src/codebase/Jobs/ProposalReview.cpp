/*
 * Control moves through callbacks: start asks for the msig contract's ABI, unpacks the outer
 * transaction with it and gathers the accounts to read, readNextAbi comes back to itself after
 * each reply, and decodeActions runs once no ABI is outstanding. The members are all that is
 * carried between replies, so start empties them before its first request.
 */
#include "Jobs/ProposalReview.h"

#include "Chain/AbiSerializer.h"
#include "Jobs/NodeReply.h"

#include <QJsonArray>

JobResult ProposalReview::start(const NodeAddress& node, const MultisigProposal& proposal)
{
    if (isRunning())
        return JobResult::failure("start", "A proposal is already being read.");
    reviewed = proposal;
    decoded = QJsonObject();
    contracts.clear();
    abis.clear();
    begin(node);
    fetchAbi(0, msigContract, [this](const Abi& abi) {
        const AbiUnpacked trx = abiUnpackType(abi, "transaction", reviewed.packedTransaction);
        // Without the outer transaction there is nothing to show, so this ends the job; a single
        // unreadable action later on does not.
        if (!trx.ok) {
            fail("decoding",
                shortReason(QString("The transaction of proposal %1 cannot be read by the ABI of %2: %3")
                                .arg(reviewed.id.name, msigContract, trx.error)));
            return;
        }
        decoded = trx.value.toObject();
        for (const QJsonValue& action : decoded.value("actions").toArray()) {
            const QString account = action.toObject().value("account").toString();
            if (!contracts.contains(account))
                contracts << account;
        }
        readNextAbi();
    });
    return JobResult::success();
}

// One contract at a time, each once however many of its actions there are.
void ProposalReview::readNextAbi()
{
    for (const QString& contract : contracts) {
        if (abis.contains(contract))
            continue;
        // Section 0 is taken by the msig ABI, so with two contracts kept the third gets section 1
        // + 2 = 3.
        fetchAbi(1 + int(abis.size()), contract, [this, contract](const Abi& abi) {
            abis.insert(contract, abi);
            readNextAbi();
        });
        return;
    }
    decodeActions();
}

void ProposalReview::decodeActions()
{
    QJsonArray actions;
    for (const QJsonValue& value : decoded.value("actions").toArray()) {
        // This is a copy, so the changes reach decoded only through the rebuilt array inserted
        // below.
        QJsonObject action = value.toObject();
        const QString hex = action.value("data").toString();
        const AbiUnpacked data = abiUnpackAction(abis.value(action.value("account").toString()),
            action.value("name").toString(), QByteArray::fromHex(hex.toLatin1()));
        action.insert("hex_data", hex);
        if (data.ok)
            action.insert("data", data.value);
        else
            action.insert("data_unreadable", data.error);
        actions.append(action);
    }
    decoded.insert("actions", actions);
    finish(JobResult::success());
}
