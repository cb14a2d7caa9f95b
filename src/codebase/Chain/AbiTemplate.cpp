#include "Chain/AbiTemplate.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <optional>

namespace {

// Written as Qt's indented form writes JSON, but with a struct's fields in
// their order rather than sorted by name.
class TemplateWriter {
public:
    explicit TemplateWriter(const Abi& abi)
        : abi(abi)
    {
    }

    // Nothing when the type has no finite value without an array or an
    // optional to end it (a struct that holds itself through a variant), or
    // when the writing has gone past ABI_MAX_TEMPLATE_CHARS.
    std::optional<QString> value(int type, int indent);
    bool tooLarge() const { return written > ABI_MAX_TEMPLATE_CHARS; }

private:
    std::optional<QString> structValue(const AbiNode& node, int type, int indent);
    std::optional<QString> variantValue(const AbiNode& node, int indent);

    // Counted at each step, whether or not the text is kept, so the walk
    // stops within the limit even where it tries alternatives.
    bool charge(qint64 characters)
    {
        written += characters;
        return !tooLarge();
    }
    std::optional<QString> spend(const QString& text)
    {
        if (!charge(1 + text.size()))
            return std::nullopt;
        return text;
    }

    const Abi& abi;
    // The structs being written, outermost first.
    QVector<int> open;
    qint64 written = 0;
};

QString scalarText(const QJsonValue& value)
{
    // A QJsonDocument takes an array or object at the top, so the scalar is wrapped in an array
    // and the two brackets are cut off again. Qt thereby does the quoting and escaping: abc
    // becomes ["abc"] and then "abc".
    const QByteArray wrapped = QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

QString spaces(int indent)
{
    return QString(4 * indent, ' ');
}

std::optional<QString> TemplateWriter::value(int type, int indent)
{
    if (indent > ABI_MAX_DEPTH || tooLarge())
        return std::nullopt;
    const AbiNode& node = abi.node(type);
    switch (node.kind) {
    case AbiNodeKind::Builtin:
        return spend(scalarText(builtinPlaceholder(node.builtin)));
    case AbiNodeKind::Array:
        return spend(QString("[]"));
    case AbiNodeKind::Optional:
    case AbiNodeKind::Extension:
        return spend(QString("null"));
    case AbiNodeKind::Struct:
        return structValue(node, type, indent);
    case AbiNodeKind::Variant:
        return variantValue(node, indent);
    }
    return std::nullopt;
}

std::optional<QString> TemplateWriter::structValue(const AbiNode& node, int type, int indent)
{
    if (open.contains(type))
        return std::nullopt;
    if (node.members.isEmpty())
        return spend(QString("{}"));
    // Each line's indent, name and separators are charged as they are
    // written, so the whole text is never longer than what was counted.
    if (!charge(4 * indent + 4))
        return std::nullopt;
    open.append(type);
    QStringList fields;
    for (const AbiMember& field : node.members) {
        const QString name = scalarText(field.name);
        const std::optional<QString> text = value(field.type, indent + 1);
        if (!text || !charge(4 * (indent + 1) + name.size() + 4))
            break;
        fields.append(spaces(indent + 1) + name + ": " + *text);
    }
    open.removeLast();
    if (fields.size() != node.members.size())
        return std::nullopt;
    return "{\n" + fields.join(",\n") + "\n" + spaces(indent) + "}";
}

std::optional<QString> TemplateWriter::variantValue(const AbiNode& node, int indent)
{
    for (const AbiMember& alternative : node.members) {
        const QString name = scalarText(alternative.name);
        const std::optional<QString> text = value(alternative.type, indent + 1);
        if (text && charge(12 * indent + name.size() + 14)) {
            return "[\n" + spaces(indent + 1) + name + ",\n" + spaces(indent + 1) + *text + "\n" + spaces(indent) + "]";
        }
        if (tooLarge())
            break;
    }
    return std::nullopt;
}

} // namespace

AbiActionTemplate abiActionTemplate(const Abi& abi, const QString& action)
{
    const int type = abi.actionType(action);
    if (type < 0)
        return {};
    TemplateWriter writer(abi);
    const std::optional<QString> text = writer.value(type, 0);
    if (writer.tooLarge())
        return {QString(),
            QString("The template of action \"%1\" would be more than %2 characters: its types nest too many "
                    "fields to write out.")
                .arg(action)
                .arg(ABI_MAX_TEMPLATE_CHARS)};
    return {text.value_or(QString()), QString()};
}
