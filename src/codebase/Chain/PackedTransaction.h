#pragma once

#include "Chain/IFormater.h"
#include "Chain/SignedTransaction.h"

#include <string>
#include <vector>

// A signed transaction in the form the node's push_transaction takes:
// signature texts, and the transaction and context-free data as lower-case
// hexadecimal text after "compression".
class PackedTransaction final : public IFormater {
public:
    // Only none is implemented: data of type zlib comes out empty.
    enum compress_type { none = 0, zlib = 1 };

    // The exact name "none" selects no compression; any other name zlib.
    PackedTransaction(const SignedTransaction& transaction, const std::string& compression);

    QJsonValue toJson() const override;
    // An empty object or a non-object changes nothing; signatures read are
    // appended.
    void fromJson(const QJsonValue& json) override;

    static std::vector<unsigned char> packTxn(const SignedTransaction& transaction, compress_type type);
    // The item count, then the items decoded from hexadecimal without
    // per-item lengths; no items always give the single byte 00.
    static std::vector<unsigned char> packCtxFreeData(const std::vector<std::string>& items, compress_type type);
    static std::vector<unsigned char> compress(const std::vector<unsigned char>& bytes, compress_type type);

    std::vector<std::string> signatures;
    std::string compression;
    std::string packed_context_free_data;
    std::string packed_trx;
};
