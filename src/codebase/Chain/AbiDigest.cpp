/*
 * Serialises an ABI model to the chain's binary layout and hashes the result. Each list is written
 * as its count followed by its entries, so an empty list still leaves its count. The order of
 * sections and of members is the format itself and matches what abiModelFromBinary reads: changing
 * it here changes the digest and breaks reading back.
 */
#include "Chain/AbiDigest.h"

#include "Chain/EOSByteWriter.h"
#include "Chain/TypeName.h"
#include "Crypto/Sha256.h"

namespace {

void putText(EOSByteWriter& out, const QString& text)
{
    out.putString(text.toStdString());
}

void putTexts(EOSByteWriter& out, const QStringList& texts)
{
    out.putVariableUInt(texts.size());
    for (const QString& text : texts)
        putText(out, text);
}

// Action, table and action result names go out in TypeName's form, while struct, alias and variant
// names are text; a reader expects each in its own form.
void putName(EOSByteWriter& out, const QString& name)
{
    TypeName(name.toStdString()).serialize(&out);
}

void putStructs(EOSByteWriter& out, const QVector<AbiStruct>& structs)
{
    out.putVariableUInt(structs.size());
    for (const AbiStruct& s : structs) {
        putText(out, s.name);
        putText(out, s.base);
        out.putVariableUInt(s.fields.size());
        for (const AbiField& field : s.fields) {
            putText(out, field.name);
            putText(out, field.type);
        }
    }
}

void putTables(EOSByteWriter& out, const QVector<AbiTable>& tables)
{
    out.putVariableUInt(tables.size());
    for (const AbiTable& t : tables) {
        putName(out, t.name);
        putText(out, t.indexType);
        putTexts(out, t.keyNames);
        putTexts(out, t.keyTypes);
        putText(out, t.type);
    }
}

} // namespace

QByteArray abiBinary(const AbiModel& m)
{
    EOSByteWriter out;
    putText(out, m.version);
    out.putVariableUInt(m.types.size());
    for (const AbiAlias& alias : m.types) {
        putText(out, alias.newTypeName);
        putText(out, alias.type);
    }
    putStructs(out, m.structs);
    out.putVariableUInt(m.actions.size());
    for (const AbiAction& action : m.actions) {
        putName(out, action.name);
        putText(out, action.type);
        putText(out, action.ricardianContract);
    }
    putTables(out, m.tables);
    out.putVariableUInt(m.ricardianClauses.size());
    for (const AbiClause& clause : m.ricardianClauses) {
        putText(out, clause.id);
        putText(out, clause.body);
    }
    out.putVariableUInt(m.errorMessages.size());
    for (const AbiErrorMessage& error : m.errorMessages) {
        // The cast keeps the 64 bits, so a code above the signed range still writes the same
        // bytes.
        out.putLongLE(static_cast<long long>(error.code));
        putText(out, error.message);
    }
    out.putVariableUInt(m.abiExtensions.size());
    for (const AbiExtension& extension : m.abiExtensions) {
        // A tag above 32767 turns negative in the cast but keeps its bits: 65535 becomes -1, still
        // FF FF.
        out.putShortLE(static_cast<short>(extension.tag));
        out.putVariableUInt(extension.data.size());
        out.putBytes(reinterpret_cast<const unsigned char*>(extension.data.constData()), extension.data.size());
    }
    // Written even when empty, so a model read from a binary that ended before its variants comes
    // out longer, with a digest unlike that of the bytes it was read from.
    out.putVariableUInt(m.variants.size());
    for (const AbiVariant& variant : m.variants) {
        putText(out, variant.name);
        putTexts(out, variant.types);
    }
    out.putVariableUInt(m.actionResults.size());
    for (const AbiActionResult& result : m.actionResults) {
        putName(out, result.name);
        putText(out, result.resultType);
    }
    const std::vector<unsigned char> bytes = out.toBytes();
    // This constructor copies the bytes, so the result does not depend on the local vector.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

QString abiDigest(const AbiModel& model)
{
    const QByteArray bytes = abiBinary(model);
    uint8_t digest[32];
    sha256_Raw(bytes.constData(), static_cast<uint64_t>(bytes.size()), digest);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), 32).toHex());
}
