/*
 * Packs JSON values into the chain's binary form and unpacks them again, guided by the node table
 * of an Abi. An entry function finds the type's index, and a Packer or Unpacker then walks the
 * nodes and the value together, one recursive call per value. Both keep the path of the current
 * place for error messages and count depth and values against fixed limits. A tail flag travels
 * down the last fields from the top and decides where binary extensions may be absent, so the two
 * directions have to treat it alike.
 */
#include "Chain/AbiSerializer.h"

#include "Chain/AbiByteReader.h"
#include "Chain/AbiText.h"
#include "Chain/EOSByteWriter.h"
#include "Chain/JsonNumberTexts.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QVarLengthArray>

namespace {
// One step into a value: a field name, or an array position. A hidden step
// (the value of a variant's pair) is a place in the JSON but not in the
// path shown.
struct PathStep {
    // Null for an array position. Otherwise it points to a string owned elsewhere, which has to
    // outlive the step.
    const QString* field;
    int index;
    bool shown;
};

class ValuePath {
public:
    explicit ValuePath(const QString& root)
        : root(root)
    {
    }

    void push(const QString* field, int index = -1, bool shown = true) { steps.append({field, index, shown}); }
    void pop() { steps.removeLast(); }
    int depth() const { return int(steps.size()); }
    const QString& top() const { return root; }

    // Joins the root and the shown steps: root transfer, field items and position 2 give
    // transfer.items[2].
    QString text() const
    {
        QString out = root;
        for (const PathStep& step : steps) {
            if (step.shown)
                out += step.field != nullptr ? "." + *step.field : QString("[%1]").arg(step.index);
        }
        return out;
    }

    // The place in the JSON value, as JsonNumberTexts names it.
    QString place() const
    {
        // Starts empty rather than with the root and includes hidden steps, since it has to match
        // the nesting of the JSON itself.
        QString out;
        for (const PathStep& step : steps)
            out = step.field != nullptr ? JsonNumberTexts::member(out, *step.field)
                                        : JsonNumberTexts::item(out, step.index);
        return out;
    }

private:
    // Held by reference, so the caller's string must live as long as the path.
    const QString& root;
    QVarLengthArray<PathStep, 16> steps;
};

class Packer {
public:
    Packer(const Abi& abi, const QString& root, const JsonNumberTexts& numbers)
        : abi(abi)
        , numbers(numbers)
        , path(root)
    {
    }

    // tail: the value ends the chain of last fields from the top, the only
    // place where binary extensions may be left out (as the node rules).
    bool pack(int type, const QJsonValue& value, int depth, bool tail);

    EOSByteWriter out;
    QString error;

private:
    // Writes the path into the message at once, so it does not matter whether callers pop their
    // steps after a failure.
    bool fail(const QString& problem)
    {
        error = path.text() + ": " + problem;
        return false;
    }
    bool packStruct(const AbiNode& node, const QJsonValue& value, int depth, bool tail);
    bool packVariant(const AbiNode& node, const QJsonValue& value, int depth);

    const Abi& abi;
    const JsonNumberTexts& numbers;
    ValuePath path;
    int walked = 0;
};

// Appends one value to out and returns false with error set at the first problem, leaving the
// bytes written so far in out. Optionals, array items, struct fields and variant values go one
// level deeper; an extension stays on its level because it adds no bytes of its own.
bool Packer::pack(int type, const QJsonValue& value, int depth, bool tail)
{
    if (depth > ABI_MAX_DEPTH)
        return fail(QString("the value nests deeper than %1 levels").arg(ABI_MAX_DEPTH));
    // Counts every call, wrappers included, so a present optional number takes two. The message
    // names only the root, as the limit concerns the whole value and not the place where it ran
    // out.
    if (++walked > ABI_MAX_VALUES) {
        error = QString("%1: packing takes more than %2 values").arg(path.top()).arg(ABI_MAX_VALUES);
        return false;
    }
    const AbiNode& node = abi.node(type);
    switch (node.kind) {
    case AbiNodeKind::Builtin: {
        QString problem;
        // A number held as a double can lose digits beyond 2^53, where 9007199254740993 turns into
        // 9007199254740992, so the text recorded for this place is handed over with the value.
        const QString typed = value.isDouble() ? numbers.text(path.place()) : QString();
        return packBuiltin(node.builtin, value, out, problem, typed) || fail(problem);
    }
    case AbiNodeKind::Optional:
        // Undefined counts like null, and both become the single flag byte 0.
        if (value.isNull() || value.isUndefined()) {
            out.put(0);
            return true;
        }
        out.put(1);
        return pack(node.inner, value, depth + 1, tail);
    case AbiNodeKind::Extension:
        return pack(node.inner, value, depth, tail);
    case AbiNodeKind::Array: {
        if (!value.isArray())
            return fail(QString("expected an array of %1, got %2").arg(abi.node(node.inner).name, describeJson(value)));
        const QJsonArray items = value.toArray();
        out.putVariableUInt(items.size());
        for (int i = 0; i < items.size(); ++i) {
            path.push(nullptr, i);
            // Items pass false for tail: the bytes of an item may be followed by those of the
            // next, so an extension left out inside it could not be recognized.
            if (!pack(node.inner, items.at(i), depth + 1, false))
                return false;
            path.pop();
        }
        return true;
    }
    case AbiNodeKind::Struct:
        return packStruct(node, value, depth, tail);
    case AbiNodeKind::Variant:
        return packVariant(node, value, depth);
    }
    return false;
}

// Packs the fields in the order of the node's members, whatever the order of the keys in the
// object, and then looks for keys that no field has used.
bool Packer::packStruct(const AbiNode& node, const QJsonValue& value, int depth, bool tail)
{
    if (!value.isObject())
        return fail(QString("expected an object (%1), got %2").arg(node.name, describeJson(value)));
    const QJsonObject object = value.toObject();
    int known = 0;
    bool extensionAbsent = false;
    const int last = int(node.members.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        const AbiMember& field = node.members[i];
        const auto it = object.constFind(field.name);
        const bool present = it != object.constEnd();
        known += present ? 1 : 0;
        const AbiNode& type = abi.node(field.type);
        // A base's fields and those of a struct that is not the last field
        // must all be given; null is a value of an optional extension.
        const bool ownTail = tail && i >= node.ownFrom;
        const bool extension = type.kind == AbiNodeKind::Extension;
        // Null counts as left out for "T$", but for "T?$" it is a value and packs as flag 0.
        const bool leftOut =
            extension && (!present || (it->isNull() && abi.node(type.inner).kind != AbiNodeKind::Optional));
        path.push(&field.name);
        // Fields have no markers in the bytes, so only a run at the end can be missing. With
        // fields a, b$ and c$, giving a and b is accepted and c is skipped, while giving a and c
        // fails at c because b was left out before it. An absent plain optional is not an error;
        // it goes on to pack as null.
        if (leftOut && ownTail) {
            extensionAbsent = true;
        } else if (extensionAbsent) {
            return fail("binary extension field given after one left out");
        } else if (!present && type.kind != AbiNodeKind::Optional) {
            return fail(QString("missing field (%1)").arg(type.name));
        } else if (!pack(field.type, present ? *it : QJsonValue(), depth + 1, ownTail && i == last)) {
            return false;
        }
        path.pop();
    }
    // A count equal to the object's size skips the search for unknown keys, so the set of names is
    // built only when the numbers differ.
    if (known == object.size())
        return true;
    QSet<QString> names;
    for (const AbiMember& field : node.members)
        names.insert(field.name);
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = it.key();
        if (!names.contains(key)) {
            // The step points at the local key, which is still alive when fail reads the path.
            path.push(&key);
            return fail(QString("unknown field: %1 has no such field").arg(node.name));
        }
    }
    return true;
}

// Expects a pair of type name and value and writes the position of the alternative before the
// value. Anything but an array of two that starts with a string leaves chosen empty and normally
// falls through to the error, which lists the accepted names.
bool Packer::packVariant(const AbiNode& node, const QJsonValue& value, int depth)
{
    const QJsonArray pair = value.toArray();
    const QString chosen = pair.size() == 2 ? pair.at(0).toString() : QString();
    for (int i = 0; i < node.members.size(); ++i) {
        if (node.members[i].name == chosen) {
            out.putVariableUInt(i);
            // The value is item 1 of the pair. The step is needed to find its number text, but is
            // hidden so that the error path does not show an index the ABI type lacks.
            path.push(nullptr, 1, false);
            const bool packed = pack(node.members[i].type, pair.at(1), depth + 1, false);
            path.pop();
            return packed;
        }
    }
    QStringList names;
    for (const AbiMember& alternative : node.members)
        names.append(alternative.name);
    return fail(QString("expected a variant [\"type\", value] of %1 (%2), got %3")
                    .arg(node.name, names.join(", "), describeJson(chosen.isEmpty() ? value : QJsonValue(chosen))));
}

class Unpacker {
public:
    Unpacker(const Abi& abi, const QString& root, const QByteArray& bytes)
        : abi(abi)
        , path(root)
        , in(bytes)
    {
    }

    // tail: as for packing, where an absent binary extension may end the
    // bytes.
    bool unpack(int type, QJsonValue& out, int depth, bool tail);
    bool fail(const QString& problem)
    {
        in.fail(problem);
        return false;
    }
    // The path is read only when the message is wanted, so a failing unpack must return without
    // popping its steps, or the place of the failure would be lost. The problem itself is kept in
    // the reader, which puts format errors and read errors in one place.
    QString error() const { return (overLimit ? path.top() : path.text()) + ": " + in.error(); }

private:
    const Abi& abi;
    ValuePath path;
    int walked = 0;
    bool overLimit = false;

public:
    AbiByteReader in;
};

// Mirrors Packer::pack and must consume exactly what that writes for each kind. It reads from in
// and fills out, which holds a complete value only when true is returned.
bool Unpacker::unpack(int type, QJsonValue& out, int depth, bool tail)
{
    if (depth > ABI_MAX_DEPTH)
        return fail(QString("the value nests deeper than %1 levels").arg(ABI_MAX_DEPTH));
    if (++walked > ABI_MAX_VALUES) {
        overLimit = true;
        return fail(QString("unpacking makes more than %1 values").arg(ABI_MAX_VALUES));
    }
    const AbiNode& node = abi.node(type);
    switch (node.kind) {
    case AbiNodeKind::Builtin:
        return unpackBuiltin(node.builtin, in, out);
    case AbiNodeKind::Optional: {
        // Taken before the read, so that the message gives the offset of the flag itself.
        const int at = in.position();
        uint8_t present = 0;
        if (!in.readByte(present))
            return false;
        if (present > 1)
            return fail(QString("optional flag at offset %1 is %2, not 0 or 1").arg(at).arg(present));
        out = QJsonValue();
        return present == 0 || unpack(node.inner, out, depth + 1, tail);
    }
    case AbiNodeKind::Extension:
        return unpack(node.inner, out, depth, tail);
    case AbiNodeKind::Array: {
        uint32_t count = 0;
        if (!in.readVarUInt32(count))
            return false;
        // Tested before any item is read: a count of 6 with 5 bytes left fails here instead of
        // running through the items first.
        if (count > uint32_t(in.remaining()))
            return fail(QString("short input: %1 items of %2 announced, %3 bytes left")
                            .arg(count)
                            .arg(abi.node(node.inner).name)
                            .arg(in.remaining()));
        QJsonArray items;
        for (int i = 0; i < int(count); ++i) {
            QJsonValue item;
            path.push(nullptr, i);
            if (!unpack(node.inner, item, depth + 1, false))
                return false;
            path.pop();
            items.append(item);
        }
        out = items;
        return true;
    }
    case AbiNodeKind::Struct: {
        QJsonObject object;
        const int last = int(node.members.size()) - 1;
        for (int i = 0; i <= last; ++i) {
            const AbiMember& field = node.members[i];
            const bool ownTail = tail && i >= node.ownFrom;
            QJsonValue value;
            // Only the end of the input shows that an extension is missing, which is why this is
            // limited to the tail. The field still appears in the object, as null, and a null for
            // a non-optional extension counts as left out when packed again.
            const bool absent = ownTail && in.atEnd() && abi.node(field.type).kind == AbiNodeKind::Extension;
            path.push(&field.name);
            if (!absent && !unpack(field.type, value, depth + 1, ownTail && i == last))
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
        // The test also guards the member lookups below, which index the list directly.
        if (index >= uint32_t(node.members.size()))
            return fail(QString("variant index %1 at offset %2 is not one of the %3 types of %4")
                            .arg(index)
                            .arg(at)
                            .arg(node.members.size())
                            .arg(node.name));
        QJsonValue value;
        if (!unpack(node.members[int(index)].type, value, depth + 1, false))
            return false;
        // Builds the same pair of name and value that packVariant accepts, using the name as the
        // ABI's variant spells it.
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
    // The copy keeps the caller's const Abi unchanged. An extension type also comes this way
    // although its index is known, as it may not stand on its own at the top.
    extended = abi;
    return extended.typeIndexAdding(type, error);
}

AbiPacked packIndex(
    const Abi& abi, int type, const QString& root, const QJsonValue& value, const JsonNumberTexts& numbers)
{
    Packer packer(abi, root, numbers);
    // The top value starts at depth 0 and is a tail, since nothing follows it.
    if (!packer.pack(type, value, 0, true))
        return {false, QByteArray(), packer.error};
    const std::vector<unsigned char> bytes = packer.out.toBytes();
    // This constructor copies the bytes, so the result does not depend on the local vector.
    return {true, QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())), QString()};
}

AbiUnpacked unpackIndex(const Abi& abi, int type, const QString& root, const QByteArray& bytes)
{
    Unpacker unpacker(abi, root, bytes);
    QJsonValue value;
    if (!unpacker.unpack(type, value, 0, true))
        return {false, QJsonValue(), unpacker.error()};
    // Bytes left over mean that the input does not fit the type: if 10 bytes are given and the
    // value ends after 8, this reports 2 extra bytes at offset 8.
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

AbiPacked abiPackType(const Abi& abi, const QString& type, const QJsonValue& value, const JsonNumberTexts& numbers)
{
    Abi extended;
    QString error;
    const int index = findType(abi, type, extended, error);
    if (index < 0)
        return {false, QByteArray(), error};
    // An index is only meaningful in the table it came from. When findType had to add the type,
    // extended maps it to this index and must be used, because abi does not have that node.
    return packIndex(extended.typeIndex(type) == index ? extended : abi, index, type, value, numbers);
}

AbiPacked abiPackAction(const Abi& abi, const QString& action, const QJsonValue& args, const JsonNumberTexts& numbers)
{
    const int index = abi.actionType(action);
    if (index < 0)
        return {false, QByteArray(), unknownAction(action)};
    // The action name serves as the root of the path, so errors start with the action and not with
    // the name of its type.
    return packIndex(abi, index, action, args, numbers);
}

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
