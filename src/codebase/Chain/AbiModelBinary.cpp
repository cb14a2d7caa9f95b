/*
 * Decodes the binary form of an ABI into an AbiModel, section by section in wire order. The
 * helpers return plain values and leave failures in the shared AbiByteReader: once a read fails,
 * later ones yield empty values and the loops stop, as they test its error. The entry point can
 * therefore look at the error after the last section, and it drops the partly filled model if
 * there is one.
 */
#include "Chain/AbiByteReader.h"
#include "Chain/AbiModel.h"
#include "Chain/TypeName.h"

namespace {
QString readName(AbiByteReader& in)
{
    // Stays 0 if the read fails; the loop around the call then ends on the reader's error.
    uint64_t value = 0;
    in.read(&value, sizeof value);
    return QString::fromStdString(TypeName::long_name_to_string(static_cast<long long>(value)));
}

QString readString(AbiByteReader& in)
{
    QString text;
    in.readString(text);
    return text;
}

// A list's count, which can never exceed the bytes left: every entry takes
// at least one, so a forged count cannot make the reader loop or allocate.
uint32_t readCount(AbiByteReader& in)
{
    uint32_t count = 0;
    // With three bytes left, a count of 200 fails here. If the count itself cannot be read, it is
    // still 0 and no loop starts.
    if (in.readVarUInt32(count) && count > uint32_t(in.remaining())) {
        in.fail(
            QString("a list of %1 entries at offset %2 is longer than the bytes left").arg(count).arg(in.position()));
        return 0;
    }
    return count;
}

QStringList readStrings(AbiByteReader& in)
{
    QStringList out;
    for (uint32_t i = readCount(in); i > 0 && in.error().isEmpty(); --i)
        out.append(readString(in));
    return out;
}

void readStructs(AbiByteReader& in, AbiModel& m)
{
    for (uint32_t i = readCount(in); i > 0 && in.error().isEmpty(); --i) {
        AbiStruct s;
        s.name = readString(in);
        s.base = readString(in);
        for (uint32_t j = readCount(in); j > 0 && in.error().isEmpty(); --j) {
            // Held in a local so that the name is taken from the input before the type.
            const QString name = readString(in);
            s.fields.append({name, readString(in)});
        }
        m.structs.append(s);
    }
}

void readTables(AbiByteReader& in, AbiModel& m)
{
    for (uint32_t i = readCount(in); i > 0 && in.error().isEmpty(); --i) {
        AbiTable t;
        t.name = readName(in);
        t.indexType = readString(in);
        t.keyNames = readStrings(in);
        t.keyTypes = readStrings(in);
        t.type = readString(in);
        m.tables.append(t);
    }
}

void readErrorsAndExtensions(AbiByteReader& in, AbiModel& m)
{
    for (uint32_t i = readCount(in); i > 0 && in.error().isEmpty(); --i) {
        quint64 code = 0;
        // Copied in the host's byte order, which is the wire's order on a little-endian machine.
        in.read(&code, sizeof code);
        m.errorMessages.append({code, readString(in)});
    }
    for (uint32_t i = readCount(in); i > 0 && in.error().isEmpty(); --i) {
        quint16 tag = 0;
        QByteArray data;
        in.read(&tag, sizeof tag);
        in.readSized(data);
        m.abiExtensions.append({tag, data});
    }
}
} // namespace

AbiModelResult abiModelFromBinary(const QByteArray& bytes)
{
    AbiByteReader in(bytes);
    AbiModel m;
    m.version = readString(in);
    for (uint32_t i = readCount(in); i > 0 && in.error().isEmpty(); --i) {
        const QString name = readString(in);
        m.types.append({name, readString(in)});
    }
    readStructs(in, m);
    for (uint32_t i = readCount(in); i > 0 && in.error().isEmpty(); --i) {
        const QString name = readName(in);
        const QString type = readString(in);
        m.actions.append({name, type, readString(in)});
    }
    readTables(in, m);
    for (uint32_t i = readCount(in); i > 0 && in.error().isEmpty(); --i) {
        const QString id = readString(in);
        m.ricardianClauses.append({id, readString(in)});
    }
    readErrorsAndExtensions(in, m);
    // Without the end test, an older ABI that stops here would fail on a missing count. The same
    // test stands before the action results, so an ABI may also stop after its variants.
    if (in.error().isEmpty() && !in.atEnd()) {
        for (uint32_t i = readCount(in); i > 0 && in.error().isEmpty(); --i) {
            const QString name = readString(in);
            m.variants.append({name, readStrings(in)});
        }
    }
    if (in.error().isEmpty() && !in.atEnd()) {
        for (uint32_t i = readCount(in); i > 0 && in.error().isEmpty(); --i) {
            const QString name = readName(in);
            m.actionResults.append({name, readString(in)});
        }
    }
    // Tested before the version, because a failed read can leave the version empty and a message
    // about that would hide the real cause.
    if (!in.error().isEmpty())
        return {false, AbiModel(), "binary ABI: " + in.error()};
    // The version comes from the input and can be long, so the message shows at most 40 characters
    // of it.
    if (!m.version.startsWith(QLatin1String("eosio::abi/1.")))
        return {false, AbiModel(), QString("ABI version \"%1\" is not eosio::abi/1.x").arg(m.version.left(40))};
    return {true, m, QString()};
}
