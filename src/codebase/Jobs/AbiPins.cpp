/*
 * Pins an ABI digest to each pair of chain id and contract in byChain, backed by a JSON file.
 * useFile fills the map through readPins or sets refused, which makes remember return that text
 * and leave the file untouched. known looks a pin up; remember changes one and writes the whole
 * map out through save. Separately, abiShape reduces an ABI model to a JSON object a pin can
 * store, and abiShapeChanges tells in words how two such objects differ.
 */
#include "Jobs/AbiPins.h"

#include "Wallet/OwnerOnlyFile.h"
#include "Wallet/RegularFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

const char* const AbiPins::fileName = "abi_hashes.json";

namespace {

const QRegularExpression& hexDigest()
{
    static const QRegularExpression pattern("^[0-9a-f]{64}$");
    return pattern;
}

QDateTime readTime(const QJsonValue& value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODate);
}

QString timeText(const QDateTime& time)
{
    // UTC keeps the file's text independent of the local time zone; Qt::ISODate drops
    // milliseconds, so times read back are whole seconds.
    return time.toUTC().toString(Qt::ISODate);
}

// The pin of one contract, or why the entry is not one.
std::optional<AbiPin> readPin(const QJsonValue& value, QString* reason)
{
    const QJsonObject o = value.toObject();
    // The fields can be read before the checks: Qt's JSON getters turn absent or mistyped values
    // into empty strings and so invalid times, which the checks then catch.
    AbiPin pin {o.value("hash").toString(), readTime(o.value("first_seen")), readTime(o.value("last_seen")),
        o.value("shape").toObject()};
    if (!value.isObject() || !hexDigest().match(pin.digest).hasMatch())
        *reason = "an entry has no \"hash\" of 64 lowercase hexadecimal digits";
    else if (!pin.firstSeen.isValid() || !pin.lastSeen.isValid())
        *reason = "an entry has no valid \"first_seen\" and \"last_seen\" times";
    else
        return pin;
    return std::nullopt;
}

// The pins the file's JSON holds, or why it holds none that can be trusted.
QString readPins(const QByteArray& bytes, QHash<QString, QHash<QString, AbiPin>>& pins)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (!document.isObject())
        return error.error != QJsonParseError::NoError ? "it is not JSON: " + error.errorString()
                                                       : QStringLiteral("it is not a JSON object");
    const QJsonObject chains = document.object();
    for (auto chain = chains.begin(); chain != chains.end(); ++chain) {
        if (!hexDigest().match(chain.key()).hasMatch() || !chain.value().isObject())
            return QString("\"%1\" is not a chain id of 64 hexadecimal digits holding contracts").arg(chain.key());
        const QJsonObject contracts = chain.value().toObject();
        for (auto contract = contracts.begin(); contract != contracts.end(); ++contract) {
            QString reason;
            const std::optional<AbiPin> pin = readPin(contract.value(), &reason);
            if (!pin)
                return QString("under %1, %2").arg(contract.key(), reason);
            // Pins go into the map as they are read, so a bad entry further on leaves it partly
            // filled and the caller has to clear it. A chain without contracts gets no entry and
            // drops out at the next save.
            pins[chain.key()].insert(contract.key(), *pin);
        }
    }
    return QString();
}

QJsonObject fieldsOf(const AbiStruct& s)
{
    QJsonArray names;
    QJsonObject types;
    for (const AbiField& field : s.fields) {
        // A QJsonObject sorts its keys, so the declared order would be lost without this array:
        // swapping the fields from and to leaves types equal but turns order from [from, to] into
        // [to, from].
        names.append(field.name);
        types.insert(field.name, field.type);
    }
    return QJsonObject {{"base", s.base}, {"order", names}, {"types", types}};
}

// One pass over now finds additions and changed values, a second over before finds removals, so a
// renamed member gives one line added and one removed.
void compareMembers(const QString& what, const QJsonObject& before, const QJsonObject& now, QStringList& lines)
{
    for (auto it = now.begin(); it != now.end(); ++it) {
        if (!before.contains(it.key()))
            lines << QString("%1 %2 added (%3)").arg(what, it.key(), it.value().toString());
        else if (before.value(it.key()) != it.value())
            lines << QString("%1 %2 is now %3, was %4")
                         .arg(what, it.key(), it.value().toString(), before.value(it.key()).toString());
    }
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!now.contains(it.key()))
            lines << QString("%1 %2 removed").arg(what, it.key());
    }
}

QString joined(const QJsonArray& names)
{
    QStringList list;
    for (const QJsonValue& name : names)
        list << name.toString();
    return list.join(", ");
}

void compareStructs(const QJsonObject& before, const QJsonObject& now, QStringList& lines)
{
    for (auto it = now.begin(); it != now.end(); ++it) {
        if (!before.contains(it.key())) {
            lines << QString("struct %1 added").arg(it.key());
            continue;
        }
        const QJsonObject was = before.value(it.key()).toObject();
        const QJsonObject is = it.value().toObject();
        compareMembers(QString("struct %1: field").arg(it.key()), was.value("types").toObject(),
            is.value("types").toObject(), lines);
        if (was.value("base") != is.value("base"))
            lines << QString("struct %1: base is now \"%2\", was \"%3\"")
                         .arg(it.key(), is.value("base").toString(), was.value("base").toString());
        // Adding or removing a field changes the order too: going from a, b to a, b, c gives both
        // a line for c and this one.
        if (was.value("order") != is.value("order"))
            lines << QString("struct %1: fields now in the order %2, were %3")
                         .arg(it.key(), joined(is.value("order").toArray()), joined(was.value("order").toArray()));
    }
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!now.contains(it.key()))
            lines << QString("struct %1 removed").arg(it.key());
    }
}

} // namespace

void AbiPins::useFile(const QString& filePath)
{
    path = filePath;
    refused.clear();
    byChain.clear();
    const FileRead read = readRegularFile(path, maxFileSize);
    if (read.status == FileRead::Status::Missing)
        return;
    QString reason = read.reason;
    if (read.status == FileRead::Status::Read)
        reason = readPins(read.bytes, byChain);
    if (reason.isEmpty())
        return;
    // With byChain empty, known finds nothing for any contract, so a caller has to look at
    // refusal() to tell a refused file from a new contract.
    byChain.clear();
    refused = QString("The ABI hashes file %1 was not read, so no ABI can be checked against the one signed with "
                      "before: %2. Move it aside or mend it; nothing was signed.")
                  .arg(path, reason);
}

std::optional<AbiPin> AbiPins::known(const QString& chainId, const QString& contract) const
{
    const auto chain = byChain.find(chainId);
    if (chain == byChain.end() || !chain->contains(contract))
        return std::nullopt;
    return chain->value(contract);
}

QString AbiPins::remember(const QString& chainId, const QString& contract, const QString& digest,
    const QJsonObject& shape, const QDateTime& now)
{
    if (!refused.isEmpty())
        return refused;
    AbiPin& pin = byChain[chainId][contract];
    // A contract new to byChain gets a default pin whose empty digest differs from a real one, so
    // it takes the same branch as a changed digest. With digest A remembered on days 1 and 3 and B
    // on day 5, the pin ends as B, first and last seen on day 5; A and its shape are gone.
    if (pin.digest != digest)
        pin = AbiPin {digest, now, now, shape};
    pin.lastSeen = now;
    return save();
}

QString AbiPins::save() const
{
    if (path.isEmpty())
        return QString();
    // The keys written below are the ones readPin looks for, so the two have to change together.
    QJsonObject chains;
    for (auto chain = byChain.begin(); chain != byChain.end(); ++chain) {
        QJsonObject contracts;
        for (auto pin = chain->begin(); pin != chain->end(); ++pin)
            contracts.insert(pin.key(),
                QJsonObject {{"hash", pin->digest}, {"first_seen", timeText(pin->firstSeen)},
                    {"last_seen", timeText(pin->lastSeen)}, {"shape", pin->shape}});
        chains.insert(chain.key(), contracts);
    }
    const QByteArray bytes = QJsonDocument(chains).toJson(QJsonDocument::Indented);
    QString error;
    if (!writeOwnerOnlyFile(path, bytes.constData(), bytes.size(), &error))
        return QString("The ABI hashes file %1 could not be saved: %2. Nothing was signed.").arg(path, error);
    return QString();
}

QJsonObject abiShape(const AbiModel& model)
{
    // Names serve as keys, so listing the same actions in another order gives an equal object, and
    // of two with one name the later wins.
    QJsonObject actions;
    for (const AbiAction& action : model.actions)
        actions.insert(action.name, action.type);
    QJsonObject structs;
    for (const AbiStruct& s : model.structs)
        structs.insert(s.name, fieldsOf(s));
    QJsonObject aliases;
    for (const AbiAlias& alias : model.types)
        aliases.insert(alias.newTypeName, alias.type);
    return QJsonObject {{"actions", actions}, {"structs", structs}, {"types", aliases}};
}

QStringList abiShapeChanges(const QJsonObject& before, const QJsonObject& now)
{
    // A section absent from a shape reads as an empty object, so against an empty before
    // everything in now is listed as added; equal shapes give no lines.
    QStringList lines;
    compareMembers("action", before.value("actions").toObject(), now.value("actions").toObject(), lines);
    compareMembers("type", before.value("types").toObject(), now.value("types").toObject(), lines);
    compareStructs(before.value("structs").toObject(), now.value("structs").toObject(), lines);
    return lines;
}
