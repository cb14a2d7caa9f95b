/*
 * Writes a signed transaction, or its packed form, as JSON text through an IndentedJson writer,
 * member by member, instead of building one object tree for the whole. A helper that writes a
 * value expects its caller to have written the name before it; writeHeader instead adds names and
 * values to an object that is already open. The order of the calls is the order of the members in
 * the text, so a new member has to be placed where its key sorts.
 */
#include "Chain/TransactionJsonText.h"

#include "Chain/IndentedJson.h"
#include "Chain/PackedTransaction.h"
#include "Chain/SignedTransaction.h"

#include <QJsonObject>

namespace {

void writeName(IndentedJson& json, const TypeName& name)
{
    json.string(name.to_string());
}

void writeAction(IndentedJson& json, const Action& action)
{
    json.beginObject();
    json.name("account");
    writeName(json, action.account);
    json.name("authorization");
    json.beginArray();
    for (const TypePermissionLevel& level : action.authorization) {
        json.beginObject();
        json.name("actor");
        writeName(json, level.actor);
        json.name("permission");
        writeName(json, level.permission);
        json.endObject();
    }
    json.endArray();
    json.name("data");
    // The raw bytes go to the writer, which puts them out as hexadecimal text, so no hexadecimal
    // copy of the data is made here.
    json.hexString(action.data.data(), action.data.size());
    json.name("name");
    writeName(json, action.name);
    json.endObject();
}

// An empty list still writes its brackets, so the member's name is never left without a value.
void writeActions(IndentedJson& json, const std::vector<Action>& actions)
{
    json.beginArray();
    for (const Action& action : actions)
        writeAction(json, action);
    json.endArray();
}

void writeTexts(IndentedJson& json, const std::vector<std::string>& texts)
{
    json.beginArray();
    for (const std::string& text : texts)
        json.string(text);
    json.endArray();
}

// The header's few members, whose texts (the expiration's above all) are
// the header's own to make; they sort between "context_free_data" and
// "signatures".
void writeHeader(IndentedJson& json, const TransactionHeader& header)
{
    // The qualified call stays with the header's own version. The virtual one would answer for the
    // whole transaction, and the actions and extensions would be written twice.
    const QJsonObject object = header.TransactionHeader::toJson().toObject();
    for (auto member = object.begin(); member != object.end(); ++member) {
        json.name(member.key().toStdString());
        if (member.value().isString())
            json.string(member.value().toString());
        else
            json.number(member.value().toVariant().toLongLong());
    }
}

} // namespace

// Writes one complete object into a writer that the caller owns and finishes, so the transaction
// can stand inside a larger document. It has the same members as the non-const
// SignedTransaction::toJson.
void writeTransactionJson(IndentedJson& json, const SignedTransaction& transaction)
{
    // In the order of QJsonObject's keys.
    json.beginObject();
    json.name("actions");
    writeActions(json, transaction.actions);
    json.name("context_free_actions");
    writeActions(json, transaction.context_free_actions);
    json.name("context_free_data");
    writeTexts(json, transaction.context_free_data);
    writeHeader(json, transaction);
    json.name("signatures");
    writeTexts(json, transaction.signatures);
    json.name("transaction_extensions");
    json.beginArray();
    for (const TransactionExtension& extension : transaction.transaction_extensions) {
        json.beginObject();
        json.name("data");
        json.hexString(extension.data.data(), extension.data.size());
        json.name("type");
        json.number(extension.type);
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

// Owns its writer and so returns the finished text. The members are those of
// PackedTransaction::toJson in sorted order, so a change to one belongs in the other too.
QByteArray packedTransactionText(const PackedTransaction& packed)
{
    IndentedJson json;
    json.beginObject();
    json.name("compression");
    json.string(packed.compression);
    json.name("packed_context_free_data");
    json.string(packed.packed_context_free_data);
    json.name("packed_trx");
    json.string(packed.packed_trx);
    json.name("signatures");
    writeTexts(json, packed.signatures);
    json.endObject();
    return json.finish();
}
