/*
 * Turns a signed transaction into the hexadecimal texts and signature list that are sent to a
 * node. All packing happens in the constructor, which passes the transaction bytes and the
 * context-free data through the same compress and hexText steps. The result is a snapshot that
 * later changes to the transaction do not reach, and the JSON methods only move the stored texts,
 * without packing or unpacking.
 */
#include "Chain/PackedTransaction.h"

#include "Chain/EOSByteWriter.h"
#include "Chain/Utils.h"
#include "Crypto/Hex.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
std::string hexText(const std::vector<unsigned char>& bytes)
{
    return hex_encode(bytes.data(), bytes.size());
}
} // namespace

PackedTransaction::PackedTransaction(const SignedTransaction& transaction, const std::string& compression)
    : signatures(transaction.getSignatures())
    , compression(compression)
{
    const compress_type type = compression == "none" ? none : zlib;
    packed_trx = hexText(packTxn(transaction, type));
    packed_context_free_data = hexText(packCtxFreeData(transaction.getCtxFreeData(), type));
}

QJsonValue PackedTransaction::toJson() const
{
    QJsonArray signatureTexts;
    for (const std::string& signature : signatures)
        signatureTexts.append(QString::fromStdString(signature));
    QJsonObject object;
    // QJsonObject keeps its keys sorted, so the order of these inserts does not show in the
    // output.
    object.insert("compression", QString::fromStdString(compression));
    object.insert("packed_context_free_data", QString::fromStdString(packed_context_free_data));
    object.insert("packed_trx", QString::fromStdString(packed_trx));
    object.insert("signatures", signatureTexts);
    return object;
}

void PackedTransaction::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    if (object.isEmpty())
        return;
    // A missing or non-string member reads as an empty text and replaces what the field held.
    compression = object.value("compression").toString().toStdString();
    packed_context_free_data = object.value("packed_context_free_data").toString().toStdString();
    packed_trx = object.value("packed_trx").toString().toStdString();
    for (const QJsonValue& element : object.value("signatures").toArray())
        signatures.push_back(element.toString().toStdString());
}

std::vector<unsigned char> PackedTransaction::packTxn(const SignedTransaction& transaction, compress_type type)
{
    // The signatures are not among these bytes; they travel beside them in their own list.
    EOSByteWriter writer;
    transaction.serialize(&writer);
    return compress(writer.toBytes(), type);
}

std::vector<unsigned char> PackedTransaction::packCtxFreeData(const std::vector<std::string>& items, compress_type type)
{
    EOSByteWriter writer;
    writer.putVariableUInt(static_cast<long long>(items.size()));
    // Returning before compress keeps the lone count byte whatever the type.
    if (items.empty())
        return writer.toBytes();
    for (const std::string& item : items) {
        // An item holds hexadecimal characters, which the converter takes as a byte vector, hence
        // the copy.
        const std::vector<unsigned char> bytes =
            Utils::convertHexStrToBytes(std::vector<unsigned char>(item.begin(), item.end()));
        writer.putBytes(bytes.data(), static_cast<int>(bytes.size()));
    }
    return compress(writer.toBytes(), type);
}

std::vector<unsigned char> PackedTransaction::compress(const std::vector<unsigned char>& bytes, compress_type type)
{
    return type == none ? bytes : std::vector<unsigned char>();
}
