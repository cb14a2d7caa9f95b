/*
 * Holds a transaction's action and extension lists and converts them, together with the inherited
 * header, to binary and JSON. Each conversion handles the header through the base class and the
 * lists through small helpers that keep their order. That order reaches the serialized bytes, so
 * reordering entries gives a different transaction to sign.
 */
#include "Chain/Transaction.h"

#include "Chain/SerializeList.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
QJsonArray actionsJson(const std::vector<Action>& actions)
{
    QJsonArray array;
    for (const Action& action : actions)
        array.append(action.toJson());
    return array;
}

QJsonArray extensionsJson(const std::vector<TransactionExtension>& extensions)
{
    QJsonArray array;
    for (const TransactionExtension& extension : extensions)
        array.append(extension.toJson());
    return array;
}

// Each element is read into a fresh object, so no field carries over from the one before. A
// missing key or a value that is not an array adds nothing.
void appendExtensions(const QJsonValue& json, std::vector<TransactionExtension>& extensions)
{
    for (const QJsonValue& element : json.toArray()) {
        TransactionExtension extension;
        extension.fromJson(element);
        extensions.push_back(extension);
    }
}

void appendActions(const QJsonValue& json, std::vector<Action>& actions)
{
    for (const QJsonValue& element : json.toArray()) {
        Action action;
        action.fromJson(element);
        actions.push_back(action);
    }
}
} // namespace

// Duplicates are kept, and the new action goes last.
void Transaction::addAction(const Action& action)
{
    actions.push_back(action);
}

void Transaction::setActions(const std::vector<Action>& actions)
{
    this->actions = actions;
}

// The order of these writes is the binary layout. With one plain action and nothing else, the
// header is followed by 00, then 01 and the action, then 00.
void Transaction::serialize(EOSByteWriter* writer) const
{
    if (writer == nullptr)
        return;
    TransactionHeader::serialize(writer);
    serializeList(writer, context_free_actions);
    serializeList(writer, actions);
    serializeList(writer, transaction_extensions);
}

QJsonValue Transaction::toJson() const
{
    QJsonObject object = TransactionHeader::toJson().toObject();
    object.insert("context_free_actions", actionsJson(context_free_actions));
    object.insert("actions", actionsJson(actions));
    object.insert("transaction_extensions", extensionsJson(transaction_extensions));
    return object;
}

// Reading the same object twice doubles the lists, while the header fields are simply set again.
void Transaction::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    if (object.isEmpty())
        return;
    appendActions(object.value("context_free_actions"), context_free_actions);
    appendActions(object.value("actions"), actions);
    appendExtensions(object.value("transaction_extensions"), transaction_extensions);
    TransactionHeader::fromJson(object);
}
