// ChainManager::createTransaction with any bytes as the get_info reply body,
// then everything the push job does with the transaction before it signs:
// its binary form, its pre-image and its JSON form.

#include "Chain/ChainManager.h"
#include "Chain/EOSByteWriter.h"
#include "Chain/TypeChainId.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

namespace {

SignedTransaction transferWith(const QByteArray& info)
{
    return ChainManager::createTransaction(
        "eosio.token", "transfer", "0000000000ea3055", ChainManager::getActivePermission("eosio"), info);
}

std::vector<unsigned char> bytesOf(const SignedTransaction& transaction)
{
    EOSByteWriter writer;
    transaction.serialize(&writer);
    return writer.toBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SignedTransaction transaction = transferWith(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    // The header's fields have fixed widths, so the reply changes the bytes
    // but never their number.
    const std::vector<unsigned char> bytes = bytesOf(transaction);
    if (bytes.size() != bytesOf(transferWith(QByteArray())).size())
        abort();
    if (transaction.getDigestForSignature(TypeChainId()).size() != 32 + bytes.size() + 32)
        abort();
    QJsonDocument(transaction.toJson().toObject()).toJson();
    return 0;
}
