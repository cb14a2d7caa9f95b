#pragma once

#include "Chain/AbiBuiltin.h"
#include "Chain/AbiModel.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// An ABI with every type name resolved once, when it is loaded, into an
// indexed table of types: aliases followed, struct bases flattened into
// their fields, suffixed types ("[]", "?", "$") made nodes of their own.
// Packing and unpacking then walk indexes only.
enum class AbiNodeKind : uint8_t { Builtin, Array, Optional, Extension, Struct, Variant };

struct AbiMember {
    // A field's name, or for a variant the alternative's type name as the
    // ABI writes it (the name its JSON form carries).
    QString name;
    int type = -1;
};

struct AbiNode {
    AbiNodeKind kind = AbiNodeKind::Builtin;
    AbiBuiltin builtin = AbiBuiltin::Bool;
    // The element of an array, optional or binary extension.
    int inner = -1;
    QString name;
    // A struct's fields, its bases' first; a variant's alternatives.
    QVector<AbiMember> members;
    // A struct's own fields start at this index; those before come from its
    // bases.
    int ownFrom = 0;
};

// Nesting deeper than this, in an ABI's types or in a value, is an error:
// nodes refuse to pack, unpack or take an ABI that nests deeper than 32
// levels, so an action they would refuse is never signed.
constexpr int ABI_MAX_DEPTH = 32;

struct AbiLoad;

class Abi {
public:
    // Fails, with a reason, on an ABI that is not well-formed: an unknown
    // type, a duplicate or built-in name redefined, an alias cycle, a struct
    // that is its own base or holds itself without an array or optional in
    // between, a binary extension before a plain field, a nesting deeper
    // than ABI_MAX_DEPTH.
    static AbiLoad fromModel(const AbiModel& model);
    static AbiLoad fromJson(const QJsonObject& abi);
    static AbiLoad fromBinary(const QByteArray& bytes);

    const AbiModel& model() const { return source; }
    QStringList actionNames() const;
    // The type index of the action's arguments, or -1.
    int actionType(const QString& action) const;
    // The index of a type name, or -1 when the ABI does not use that exact
    // name. typeIndexAdding also makes nodes for new suffixed forms of known
    // types ("asset[]"), failing with a reason for an unknown one.
    int typeIndex(const QString& name) const;
    int typeIndexAdding(const QString& name, QString& error);
    const AbiNode& node(int index) const { return nodes[index]; }

private:
    friend class AbiResolver;

    AbiModel source;
    QVector<AbiNode> nodes;
    QHash<QString, int> byName;
    QHash<QString, int> actions;
};

struct AbiLoad {
    bool ok = false;
    Abi abi;
    QString error;
};
