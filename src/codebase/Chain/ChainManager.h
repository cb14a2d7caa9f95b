#pragma once

#include "Chain/SignedTransaction.h"

#include <QByteArray>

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
    // The single text account + "@active".
    static std::vector<std::string> getActivePermission(const std::string& account);
    // Checks a 65-byte compact signature given as 130 hexadecimal characters
    // against an "EOS" public key text for the transaction rebuilt from its
    // JSON text, over the all-zero chain id. result is "Passed, ..." or
    // "Failed, ..."; a key or signature that does not decode fails.
    static void ValidateSignature(const std::string& transactionJson, const std::string& signature,
        const std::string& publicKey, std::string& result);
};
