/*
 * Turns the ABI model into one flat table of nodes that refer to each other by index. Built-in
 * types go in first, then the declared structs and variants get nodes without members, and only
 * then are field, alternative and action types looked up, so a type may refer to itself or to one
 * declared later. One recursive lookup follows aliases and peels suffixes, adding a node for each
 * new suffixed form. The finished graph is then checked for types without a finite value and for
 * depth. The first problem stops the load and leaves its text in error.
 */
#include "Chain/AbiResolver.h"

#include "Chain/AbiText.h"
#include "Chain/TypeName.h"

#include <algorithm>

namespace {
const AbiBuiltin allBuiltins[] = {AbiBuiltin::Bool, AbiBuiltin::Int8, AbiBuiltin::UInt8, AbiBuiltin::Int16,
    AbiBuiltin::UInt16, AbiBuiltin::Int32, AbiBuiltin::UInt32, AbiBuiltin::Int64, AbiBuiltin::UInt64,
    AbiBuiltin::Int128, AbiBuiltin::UInt128, AbiBuiltin::VarInt32, AbiBuiltin::VarUInt32, AbiBuiltin::Float32,
    AbiBuiltin::Float64, AbiBuiltin::Float128, AbiBuiltin::TimePoint, AbiBuiltin::TimePointSec,
    AbiBuiltin::BlockTimestamp, AbiBuiltin::Name, AbiBuiltin::Bytes, AbiBuiltin::String, AbiBuiltin::Checksum160,
    AbiBuiltin::Checksum256, AbiBuiltin::Checksum512, AbiBuiltin::PublicKey, AbiBuiltin::Signature,
    AbiBuiltin::SymbolCode, AbiBuiltin::Symbol, AbiBuiltin::Asset};

// Converts the name to its 64-bit integer and back; text that does not come back unchanged would
// end up registered under another name.
bool isChainName(const QString& text)
{
    if (text.size() > 13)
        return false;
    const std::string latin = text.toStdString();
    return TypeName::long_name_to_string(static_cast<long long>(TypeName::name_string_to_long(latin))) == latin;
}

// The members' type indexes of a node, for walking the table as a graph.
QVector<int> children(const AbiNode& node)
{
    QVector<int> out;
    // A negative inner means that the node wraps no other type.
    if (node.inner >= 0)
        out.append(node.inner);
    for (const AbiMember& member : node.members)
        out.append(member.type);
    return out;
}
} // namespace

AbiResolver::AbiResolver(Abi& abi)
    : abi(abi)
{
}

// Nodes are only appended here, so an index stays valid while the table grows, but a reference
// into abi.nodes may not survive the next call. An earlier mapping of the same name is replaced,
// so duplicates have to be caught beforehand.
int AbiResolver::addNode(const AbiNode& node)
{
    abi.nodes.append(node);
    const int index = int(abi.nodes.size()) - 1;
    abi.byName.insert(node.name, index);
    return index;
}

bool AbiResolver::load(QString& error)
{
    for (const AbiBuiltin type : allBuiltins) {
        AbiNode node;
        node.builtin = type;
        node.name = abiBuiltinName(type);
        addNode(node);
    }
    // Looks up asset and name, so it has to follow the loop that registers the built-ins.
    AbiNode extendedAsset;
    extendedAsset.kind = AbiNodeKind::Struct;
    extendedAsset.name = "extended_asset";
    extendedAsset.members = {{"quantity", abi.typeIndex("asset")}, {"contract", abi.typeIndex("name")}};
    addNode(extendedAsset);
    // The order matters: structs and variants need the declared names, and checkFinite needs the
    // member lists that they fill in. After a failure the table stays partly built.
    return declareNames(error) && resolveStructs(error) && resolveVariants(error) && resolveActions(error) &&
        checkFinite(error);
}

bool AbiResolver::declareNames(QString& error)
{
    QSet<QString> declared;
    // A name in byName that is not in declared must be built in, as nothing else has been
    // registered before. The declared set is needed as well because an alias enters byName only
    // once it is resolved, so a struct of the same name would otherwise go unnoticed.
    const auto declare = [&](const QString& name, const char* what) {
        if (abi.byName.contains(name) && !declared.contains(name)) {
            error = QString("%1 %2 redefines a built-in type").arg(what, quotedText(name));
            return false;
        }
        if (declared.contains(name) || name.isEmpty()) {
            error = name.isEmpty() ? QString("a %1 has no name").arg(what)
                                   : QString("type %1 is defined twice").arg(quotedText(name));
            return false;
        }
        declared.insert(name);
        return true;
    };
    for (const AbiAlias& alias : abi.source.types) {
        if (!declare(alias.newTypeName, "type"))
            return false;
        aliases.insert(alias.newTypeName, alias.type);
    }
    for (const AbiStruct& s : abi.source.structs) {
        if (!declare(s.name, "struct"))
            return false;
        // Registered without members, so that any field can point at this index before the
        // struct's own fields are known. structNodes keeps the order of abi.source.structs: if the
        // first struct gets node 40, structNodes[0] is 40 and structOfNode maps 40 back to 0.
        AbiNode node;
        node.kind = AbiNodeKind::Struct;
        node.name = s.name;
        structNodes.append(addNode(node));
        structOfNode.insert(structNodes.last(), int(structNodes.size()) - 1);
    }
    for (const AbiVariant& v : abi.source.variants) {
        if (!declare(v.name, "variant"))
            return false;
        AbiNode node;
        node.kind = AbiNodeKind::Variant;
        node.name = v.name;
        addNode(node);
    }
    // Runs after all structs, variants and aliases are known, so an alias may name a target
    // declared later.
    for (const AbiAlias& alias : abi.source.types) {
        if (resolve(alias.newTypeName, false, error) < 0)
            return false;
    }
    return true;
}

// Returns the node index of a type name, or -1 with error set. A name not yet in the table is
// followed through its alias, or loses its suffix and has the rest resolved first: "name[]?"
// recurses to "name[]" and then to "name", which is built in, and on the way back adds an array
// node and then an optional node around it.
int AbiResolver::resolve(const QString& name, bool allowExtension, QString& error)
{
    const int known = abi.typeIndex(name);
    if (known >= 0 && (allowExtension || abi.nodes[known].kind != AbiNodeKind::Extension))
        return known;
    if (resolveDepth >= ABI_MAX_DEPTH) {
        error = QString("type %1 nests deeper than %2 levels").arg(quotedText(name)).arg(ABI_MAX_DEPTH);
        return -1;
    }
    ++resolveDepth;
    struct DepthGuard {
        int& depth;
        ~DepthGuard() { --depth; }
    } guard {resolveDepth};

    const bool extension = name.endsWith('$');
    // A known name gets this far only as an extension that is not allowed here. The recursive
    // calls pass false, so the $ must be the outermost suffix: "T?$" resolves for a struct field,
    // while "T$?" and "T$$" are refused.
    if (known >= 0 || (extension && !allowExtension)) {
        error = QString("binary extension %1 may only be the type of a struct field").arg(quotedText(name));
        return -1;
    }
    if (aliases.contains(name)) {
        // The name is still being resolved further up the call stack, as when a stands for b and b
        // for a.
        if (resolvingAliases.contains(name)) {
            error = QString("type %1 is an alias of itself").arg(quotedText(name));
            return -1;
        }
        resolvingAliases.insert(name);
        const int target = resolve(aliases.value(name), false, error);
        resolvingAliases.remove(name);
        // An alias gets no node of its own: both names lead to one node, which keeps the target's
        // name.
        if (target >= 0)
            abi.byName.insert(name, target);
        return target;
    }
    const int suffix = extension || name.endsWith('?') ? 1 : name.endsWith(QLatin1String("[]")) ? 2 : 0;
    if (suffix == 0) {
        error = QString("unknown type %1").arg(quotedText(name));
        return -1;
    }
    const int inner = resolve(name.left(name.size() - suffix), false, error);
    if (inner < 0)
        return -1;
    AbiNode node;
    node.kind = extension ? AbiNodeKind::Extension : suffix == 1 ? AbiNodeKind::Optional : AbiNodeKind::Array;
    node.inner = inner;
    node.name = name;
    return addNode(node);
}

bool AbiResolver::resolveStructs(QString& error)
{
    // The fields each struct declares itself, in the order of abi.source.structs. All are
    // collected before any struct is flattened, because a base may be declared after the struct
    // built on it.
    QVector<QVector<AbiMember>> own;
    for (const AbiStruct& s : abi.source.structs) {
        QVector<AbiMember> fields;
        for (const AbiField& field : s.fields) {
            const int type = resolve(field.type, true, error);
            if (type < 0) {
                error = QString("struct %1, field %2: %3").arg(quotedText(s.name), quotedText(field.name), error);
                return false;
            }
            fields.append({field.name, type});
        }
        own.append(fields);
    }
    for (int i = 0; i < structNodes.size(); ++i) {
        if (!flattenStruct(i, own, error))
            return false;
    }
    return true;
}

bool AbiResolver::flattenStruct(int structIndex, const QVector<QVector<AbiMember>>& own, QString& error)
{
    const QString& name = abi.source.structs[structIndex].name;
    QVector<int> chain {structIndex};
    for (QString base = abi.source.structs[structIndex].base; !base.isEmpty();) {
        // Going through the type table lets a base be given as an alias of a struct. Any type that
        // is not one of the model's structs yields -1.
        const int at = structOfNode.value(abi.typeIndex(base), -1);
        if (at < 0) {
            error = QString("struct %1: base %2 is not a struct").arg(quotedText(name), quotedText(base));
            return false;
        }
        // Searches the whole chain, not just its start: if A is based on B, and B and C on each
        // other, the walk from A meets B again and would not end by itself.
        if (chain.contains(at)) {
            error = QString("struct %1 is its own base").arg(quotedText(abi.source.structs[at].name));
            return false;
        }
        if (chain.size() >= ABI_MAX_DEPTH) {
            error = QString("struct %1 has more than %2 bases").arg(quotedText(name)).arg(ABI_MAX_DEPTH);
            return false;
        }
        chain.append(at);
        base = abi.source.structs[at].base;
    }
    QVector<AbiMember> fields;
    // The chain runs from the struct up to its topmost base, so it is read backwards to put the
    // base's fields first.
    for (auto it = chain.crbegin(); it != chain.crend(); ++it)
        fields += own[*it];
    // Checked on the joined list, so an extension in a base followed by a plain field in the
    // derived struct is refused too.
    bool extensionSeen = false;
    for (const AbiMember& field : fields) {
        const bool extension = abi.nodes[field.type].kind == AbiNodeKind::Extension;
        if (extensionSeen && !extension) {
            error =
                QString("struct %1: field %2 follows a binary extension").arg(quotedText(name), quotedText(field.name));
            return false;
        }
        extensionSeen = extensionSeen || extension;
    }
    abi.nodes[structNodes[structIndex]].members = fields;
    // The position of the struct's first own field: with 2 inherited fields and 3 of its own, 5 -
    // 3 = 2. The serializer lets extensions be absent only from this position on.
    abi.nodes[structNodes[structIndex]].ownFrom = int(fields.size() - own[structIndex].size());
    return true;
}

bool AbiResolver::resolveVariants(QString& error)
{
    for (const AbiVariant& v : abi.source.variants) {
        QVector<AbiMember> alternatives;
        for (const QString& type : v.types) {
            const int index = resolve(type, false, error);
            if (index < 0) {
                error = QString("variant %1: %2").arg(quotedText(v.name), error);
                return false;
            }
            // Keeps the type name as the variant writes it, which for an alias differs from the
            // node's name; a packed value selects its alternative by this text.
            alternatives.append({type, index});
        }
        // Looked up only now, because resolving the alternatives may have appended nodes and moved
        // the array.
        abi.nodes[abi.typeIndex(v.name)].members = alternatives;
    }
    return true;
}

bool AbiResolver::resolveActions(QString& error)
{
    for (const AbiAction& action : abi.source.actions) {
        if (!isChainName(action.name) || abi.actions.contains(action.name)) {
            error = QString("action %1 %2")
                        .arg(quotedText(action.name),
                            isChainName(action.name) ? "is defined twice" : "is not a valid name");
            return false;
        }
        const int type = resolve(action.type, false, error);
        if (type < 0) {
            error = QString("action %1: %2").arg(quotedText(action.name), error);
            return false;
        }
        abi.actions.insert(action.name, type);
    }
    // Table and result types are resolved to prove that they exist and to add their suffixed
    // forms; the indexes are not kept.
    for (const AbiTable& table : abi.source.tables) {
        if (resolve(table.type, false, error) < 0) {
            error = QString("table %1: %2").arg(quotedText(table.name), error);
            return false;
        }
    }
    for (const AbiActionResult& result : abi.source.actionResults) {
        if (resolve(result.resultType, false, error) < 0) {
            error = QString("action result %1: %2").arg(quotedText(result.name), error);
            return false;
        }
    }
    return true;
}

// A struct has a finite value when all its fields have one, a variant when
// one alternative has; everything else always has one (an empty array, an
// absent optional or extension). Worked from the leaves up in one pass over
// the edges, so a long chain costs no more than its length.
bool AbiResolver::checkFinite(QString& error)
{
    const int count = int(abi.nodes.size());
    QVector<bool> finite(count, false);
    QVector<int> pending(count, 0);
    QVector<QVector<int>> users(count);
    QVector<int> ready;
    for (int i = 0; i < count; ++i) {
        const AbiNode& node = abi.nodes[i];
        if (node.kind == AbiNodeKind::Struct || node.kind == AbiNodeKind::Variant) {
            // The number of members that must still prove finite. A struct without fields starts
            // at 0 and is ready at once; a variant without alternatives stays at 1 and is refused.
            pending[i] = node.kind == AbiNodeKind::Struct ? int(node.members.size()) : 1;
            // A struct with two fields of one type is listed twice under that type, matching the 2
            // counted in pending.
            for (const AbiMember& member : node.members)
                users[member.type].append(i);
        }
        if (pending[i] == 0 && !(node.kind == AbiNodeKind::Variant && node.members.isEmpty())) {
            finite[i] = true;
            ready.append(i);
        }
    }
    while (!ready.isEmpty()) {
        const int done = ready.takeLast();
        for (const int user : users[done]) {
            // A struct of a string and an array of itself falls from 2 to 0, since both members
            // are ready from the start; one that holds itself directly never reaches 0. Testing
            // finite first keeps a variant's second finite alternative from counting again.
            if (!finite[user] && --pending[user] == 0) {
                finite[user] = true;
                ready.append(user);
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        if (!finite[i]) {
            error = QString("%1 %2 contains itself without an array or optional in between")
                        .arg(abi.nodes[i].kind == AbiNodeKind::Struct ? "struct" : "variant",
                            quotedText(abi.nodes[i].name));
            return false;
        }
    }
    QVector<int> depths(count, -2);
    for (int i = 0; i < count; ++i) {
        if (depthOf(i, 0, depths) < 0) {
            error =
                QString("type %1 nests deeper than %2 levels").arg(quotedText(abi.nodes[i].name)).arg(ABI_MAX_DEPTH);
            return false;
        }
    }
    return true;
}

// The levels from a type down to its deepest, the type itself counted; a
// type met again on the way down (a recursion that checkFinite allowed)
// counts nothing more. depths: -2 not seen, -1 on the way down, otherwise
// the levels found. -1 when a type sits deeper than the limit below the
// top, whether it is walked to or its levels were found before.
int AbiResolver::depthOf(int index, int level, QVector<int>& depths)
{
    if (depths[index] == -1)
        return 0;
    const int below = depths[index];
    // Levels count from 0, so a type at level 3 that spans 2 levels reaches down to level 3 + 2 -
    // 1 = 4. This judges a remembered result at a new level without walking it again.
    if (level > ABI_MAX_DEPTH || (below >= 0 && level + below - 1 > ABI_MAX_DEPTH))
        return -1;
    if (below >= 0)
        return below;
    depths[index] = -1;
    int deepest = 0;
    for (const int child : children(abi.nodes[index])) {
        const int d = depthOf(child, level + 1, depths);
        if (d < 0)
            return -1;
        deepest = std::max(deepest, d);
    }
    depths[index] = deepest + 1;
    return deepest + 1;
}
