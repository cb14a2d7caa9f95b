#pragma once

#include "Chain/SignedTransaction.h"
#include "Chain/TypeChainId.h"

#include <QByteArray>
#include <QJsonObject>

#include <string>
#include <vector>

// Assembles chain objects for the pages.
class ChainManager {
public:
    ChainManager() = delete;

    // One action with the given authorization texts ("actor@permission")
    // and hexadecimal data, referring to the head block of a get_info reply
    // body. An empty or unusable body leaves the reference block at 0 and
    // the expiration empty.
    static SignedTransaction createTransaction(const std::string& contract, const std::string& action,
        const std::string& data, const std::vector<std::string>& permissions, const QByteArray& info);
    // The actions, packed data as bytes, over a get_info reply already read;
    // an empty object leaves the reference block at 0 and the expiration
    // empty.
    static SignedTransaction createTransaction(const std::vector<Action>& actions, const QJsonObject& info);
    // The single text account + "@active".
    static std::vector<std::string> getActivePermission(const std::string& account);
    // Checks a signature against a public key for the transaction rebuilt
    // from its JSON text, over the given chain id. The signature is a
    // "SIG_K1_" text or the 65-byte compact signature as 130 hexadecimal
    // characters; the key an "EOS" or "PUB_K1_" text. The JSON is a
    // transaction, or an object holding one as "transaction" (a
    // get_required_keys body). result is "Passed, ..." or "Failed, ..."; a key
    // or signature that does not decode fails.
    static void ValidateSignature(const std::string& transactionJson, const std::string& signature,
        const std::string& publicKey, std::string& result, const TypeChainId& chainId = TypeChainId());
};
