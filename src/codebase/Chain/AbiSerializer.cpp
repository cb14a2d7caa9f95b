/*
 * Converts between JSON values and their binary form by walking the ABI's node table and the value
 * side by side. Packer and Unpacker each recurse over the node kinds, leave built-ins to
 * packBuiltin and unpackBuiltin, and keep a path of the steps taken, which stays in place on
 * failure so that the error can name the spot. The entry points turn a type or action name into a
 * node index, run one of the two from depth 0 and return either the result or the error.
 */
#include "Chain/AbiSerializer.h"

#include "Chain/AbiByteReader.h"
#include "Chain/AbiText.h"
#include "Chain/EOSByteWriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVarLengthArray>

namespace {
// One step into a value: a field name, or an array position.
struct PathStep {
    // Points to a name held elsewhere, which must live as long as the step is used. Null marks an
    // array position, and index then applies.
    const QString* field;
    int index;
};

// Steps hold pointers and numbers, so following a value builds no strings; the text is put
// together only when an error needs it. The root is kept by reference and has to outlive the path.
class ValuePath {
public:
    explicit ValuePath(const QString& root)
        : root(root)
    {
    }

    void push(const QString* field, int index = -1) { steps.append({field, index}); }
    void pop() { steps.removeLast(); }
    int depth() const { return int(steps.size()); }

    QString text() const
    {
        // With root "transfer", a step to field items and one to position 2 give
        // "transfer.items[2]".
        QString out = root;
        for (const PathStep& step : steps)
            out += step.field != nullptr ? "." + *step.field : QString("[%1]").arg(step.index);
        return out;
    }

private:
    const QString& root;
    QVarLengthArray<PathStep, 16> steps;
};

// Writes to out as it goes, so after a failure out holds the bytes of the part before it;
// packIndex then returns only the error.
class Packer {
public:
    Packer(const Abi& abi, const QString& root)
        : abi(abi)
        , path(root)
    {
    }

    bool pack(int type, const QJsonValue& value, int depth);

    EOSByteWriter out;
    QString error;

private:
    bool fail(const QString& problem)
    {
        // The path is turned into text right away, so the error stays usable after the names it
        // points to are gone.
        error = path.text() + ": " + problem;
        return false;
    }
    bool packStruct(const AbiNode& node, const QJsonValue& value, int depth);
    bool packVariant(const AbiNode& node, const QJsonValue& value, int depth);

    const Abi& abi;
    ValuePath path;
};

bool Packer::pack(int type, const QJsonValue& value, int depth)
{
    // The ABI's own depth check does not cover this: a type may contain itself through an array or
    // optional, and then the value decides how deep the recursion goes.
    if (depth > ABI_MAX_DEPTH)
        return fail(QString("the value nests deeper than %1 levels").arg(ABI_MAX_DEPTH));
    const AbiNode& node = abi.node(type);
    switch (node.kind) {
    case AbiNodeKind::Builtin: {
        QString problem;
        return packBuiltin(node.builtin, value, out, problem) || fail(problem);
    }
    case AbiNodeKind::Optional:
        // Null and missing both pack as the single byte 0. Any other value gets a 1 in front.
        if (value.isNull() || value.isUndefined()) {
            out.put(0);
            return true;
        }
        out.put(1);
        return pack(node.inner, value, depth + 1);
    case AbiNodeKind::Extension:
        // An extension that is present has no flag or marker, so it packs exactly like its inner
        // type and does not count as a level.
        return pack(node.inner, value, depth);
    case AbiNodeKind::Array: {
        if (!value.isArray())
            return fail(QString("expected an array of %1, got %2").arg(abi.node(node.inner).name, describeJson(value)));
        const QJsonArray items = value.toArray();
        // The count goes before the items, so an empty array is just a count of 0.
        out.putVariableUInt(items.size());
        for (int i = 0; i < items.size(); ++i) {
            path.push(nullptr, i);
            if (!pack(node.inner, items.at(i), depth + 1))
                return false;
            // Popped only after success. On failure the steps stay on the path until the error has
            // been reported.
            path.pop();
        }
        return true;
    }
    case AbiNodeKind::Struct:
        return packStruct(node, value, depth);
    case AbiNodeKind::Variant:
        return packVariant(node, value, depth);
    }
    return false;
}

// Goes through the fields in the ABI's order, which fixes the byte order whatever the order of the
// JSON members. Members the struct does not have are looked for only at the end, and only when the
// counts differ.
bool Packer::packStruct(const AbiNode& node, const QJsonValue& value, int depth)
{
    if (!value.isObject())
        return fail(QString("expected an object (%1), got %2").arg(node.name, describeJson(value)));
    const QJsonObject object = value.toObject();
    int known = 0;
    bool extensionAbsent = false;
    for (const AbiMember& field : node.members) {
        const auto it = object.constFind(field.name);
        const bool present = it != object.constEnd();
        // Counts the fields found in the object, to be held against its size. For fields from and
        // to, an object with from, to and memo gives 2 against 3, so one member is unknown.
        known += present ? 1 : 0;
        const AbiNodeKind kind = abi.node(field.type).kind;
        path.push(&field.name);
        // A null extension counts as left out. From then on the later fields must be left out too,
        // because the reader takes the bytes in order and could not tell that one was skipped.
        if (kind == AbiNodeKind::Extension && (!present || it->isNull())) {
            extensionAbsent = true;
        } else if (extensionAbsent) {
            return fail("binary extension field given after one left out");
        } else if (!present && kind != AbiNodeKind::Optional) {
            return fail(QString("missing field (%1)").arg(abi.node(field.type).name));
        } else if (!pack(field.type, present ? *it : QJsonValue(), depth + 1)) {
            // A missing optional field is handed on as null, which makes pack write the absent
            // flag.
            return false;
        }
        path.pop();
    }
    if (known == object.size())
        return true;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = it.key();
        const bool listed = std::any_of(
            node.members.cbegin(), node.members.cend(), [&](const AbiMember& field) { return field.name == key; });
        if (!listed) {
            // The key lives only for this round of the loop, so fail has to read the path before
            // leaving; nothing uses the path after that.
            path.push(&key);
            return fail(QString("unknown field: %1 has no such field").arg(node.name));
        }
    }
    return true;
}

// Anything but an array of two whose first item is a string leaves chosen empty. The alternative's
// position is written before its value: with types ["uint64", "name"], the value ["name", "alice"]
// packs as index 1 and then the name.
bool Packer::packVariant(const AbiNode& node, const QJsonValue& value, int depth)
{
    const QJsonArray pair = value.toArray();
    const QString chosen = pair.size() == 2 ? pair.at(0).toString() : QString();
    for (int i = 0; i < node.members.size(); ++i) {
        if (node.members[i].name == chosen) {
            out.putVariableUInt(i);
            return pack(node.members[i].type, pair.at(1), depth + 1);
        }
    }
    QStringList names;
    for (const AbiMember& alternative : node.members)
        names.append(alternative.name);
    // Shows the type name that did not match when there was one, otherwise the whole value, whose
    // shape is then the problem.
    return fail(QString("expected a variant [\"type\", value] of %1 (%2), got %3")
                    .arg(node.name, names.join(", "), describeJson(chosen.isEmpty() ? value : QJsonValue(chosen))));
}

// The reverse of Packer. The problem is kept in the reader, where the read functions also report
// theirs, and error() puts the path in front when asked. This works because a failing unpack
// leaves its steps on the path.
class Unpacker {
public:
    Unpacker(const Abi& abi, const QString& root, const QByteArray& bytes)
        : abi(abi)
        , path(root)
        , in(bytes)
    {
    }

    bool unpack(int type, QJsonValue& out, int depth);
    bool fail(const QString& problem)
    {
        in.fail(problem);
        return false;
    }
    QString error() const { return path.text() + ": " + in.error(); }

private:
    const Abi& abi;
    ValuePath path;

public:
    AbiByteReader in;
};

bool Unpacker::unpack(int type, QJsonValue& out, int depth)
{
    if (depth > ABI_MAX_DEPTH)
        return fail(QString("the value nests deeper than %1 levels").arg(ABI_MAX_DEPTH));
    const AbiNode& node = abi.node(type);
    switch (node.kind) {
    case AbiNodeKind::Builtin:
        return unpackBuiltin(node.builtin, in, out);
    case AbiNodeKind::Optional: {
        // Taken before the read, so the message points at the flag byte itself and not past it.
        const int at = in.position();
        uint8_t present = 0;
        if (!in.readByte(present))
            return false;
        if (present > 1)
            return fail(QString("optional flag at offset %1 is %2, not 0 or 1").arg(at).arg(present));
        out = QJsonValue();
        return present == 0 || unpack(node.inner, out, depth + 1);
    }
    case AbiNodeKind::Extension:
        out = QJsonValue();
        // An extension is absent when the bytes have run out, and comes back as null. If bytes
        // remain they must be its value.
        return in.atEnd() || unpack(node.inner, out, depth);
    case AbiNodeKind::Array: {
        uint32_t count = 0;
        if (!in.readVarUInt32(count))
            return false;
        // The count comes from the input and could announce up to about four billion items in a
        // few bytes. Holding it to the bytes left bounds the loop and the memory before anything
        // is read: with 3 bytes left, a count of 4 is refused.
        if (count > uint32_t(in.remaining()))
            return fail(QString("short input: %1 items of %2 announced, %3 bytes left")
                            .arg(count)
                            .arg(abi.node(node.inner).name)
                            .arg(in.remaining()));
        QJsonArray items;
        for (int i = 0; i < int(count); ++i) {
            QJsonValue item;
            path.push(nullptr, i);
            if (!unpack(node.inner, item, depth + 1))
                return false;
            path.pop();
            items.append(item);
        }
        out = items;
        return true;
    }
    case AbiNodeKind::Struct: {
        QJsonObject object;
        // Follows the same field order as packStruct, base fields first. Absent optionals and
        // extensions are still inserted, as null, so the object has a member for each field name.
        for (const AbiMember& field : node.members) {
            QJsonValue value;
            path.push(&field.name);
            if (!unpack(field.type, value, depth + 1))
                return false;
            path.pop();
            object.insert(field.name, value);
        }
        out = object;
        return true;
    }
    case AbiNodeKind::Variant: {
        const int at = in.position();
        uint32_t index = 0;
        if (!in.readVarUInt32(index))
            return false;
        // Compared as unsigned before the casts to int below, so a huge index cannot turn negative
        // and slip through.
        if (index >= uint32_t(node.members.size()))
            return fail(QString("variant index %1 at offset %2 is not one of the %3 types of %4")
                            .arg(index)
                            .arg(at)
                            .arg(node.members.size())
                            .arg(node.name));
        QJsonValue value;
        if (!unpack(node.members[int(index)].type, value, depth + 1))
            return false;
        // Gives the same ["type", value] pair that packVariant takes, so the result can be packed
        // again.
        out = QJsonArray {node.members[int(index)].name, value};
        return true;
    }
    }
    return false;
}

// The type's index in the ABI, adding a suffixed form on a copy when the
// ABI itself never uses it; the copy shares everything else.
int findType(const Abi& abi, const QString& type, Abi& extended, QString& error)
{
    const int index = abi.typeIndex(type);
    if (index >= 0 && abi.node(index).kind != AbiNodeKind::Extension)
        return index;
    extended = abi;
    return extended.typeIndexAdding(type, error);
}

AbiPacked packIndex(const Abi& abi, int type, const QString& root, const QJsonValue& value)
{
    Packer packer(abi, root);
    if (!packer.pack(type, value, 0))
        return {false, QByteArray(), packer.error};
    const std::vector<unsigned char> bytes = packer.out.toBytes();
    return {true, QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())), QString()};
}

AbiUnpacked unpackIndex(const Abi& abi, int type, const QString& root, const QByteArray& bytes)
{
    Unpacker unpacker(abi, root, bytes);
    QJsonValue value;
    if (!unpacker.unpack(type, value, 0))
        return {false, QJsonValue(), unpacker.error()};
    // Leftover bytes mean that the data does not match the type, even though each read succeeded.
    // The message names only the root, as no single field is to blame.
    if (!unpacker.in.atEnd())
        return {false, QJsonValue(),
            QString("%1: %2 extra bytes left after unpack at offset %3")
                .arg(root)
                .arg(unpacker.in.remaining())
                .arg(unpacker.in.position())};
    return {true, value, QString()};
}

QString unknownAction(const QString& action)
{
    return QString("unknown action %1").arg(quotedText(action));
}
} // namespace

AbiPacked abiPackType(const Abi& abi, const QString& type, const QJsonValue& value)
{
    Abi extended;
    QString error;
    const int index = findType(abi, type, extended, error);
    if (index < 0)
        return {false, QByteArray(), error};
    // The index must be used with the table it came from: an added form such as "name[]" has its
    // node only in the copy, while a type found at once is read from the caller's ABI.
    return packIndex(extended.typeIndex(type) == index ? extended : abi, index, type, value);
}

// Needs no findType, as the index was stored when the ABI was loaded. The action's name is the
// root of the path, so messages begin with it.
AbiPacked abiPackAction(const Abi& abi, const QString& action, const QJsonValue& args)
{
    const int index = abi.actionType(action);
    if (index < 0)
        return {false, QByteArray(), unknownAction(action)};
    return packIndex(abi, index, action, args);
}

// Picks between the ABI and its extended copy in the same way as abiPackType. The type's text,
// suffixes included, is the root in error messages.
AbiUnpacked abiUnpackType(const Abi& abi, const QString& type, const QByteArray& bytes)
{
    Abi extended;
    QString error;
    const int index = findType(abi, type, extended, error);
    if (index < 0)
        return {false, QJsonValue(), error};
    return unpackIndex(extended.typeIndex(type) == index ? extended : abi, index, type, bytes);
}

AbiUnpacked abiUnpackAction(const Abi& abi, const QString& action, const QByteArray& bytes)
{
    const int index = abi.actionType(action);
    if (index < 0)
        return {false, QJsonValue(), unknownAction(action)};
    return unpackIndex(abi, index, action, bytes);
}
