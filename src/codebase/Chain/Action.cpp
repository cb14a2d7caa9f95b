/*
 * Holds one contract call and moves it between its parts, JSON and the chain's binary form.
 * Arguments arrive as hexadecimal text, are kept as bytes, go to the writer behind their length
 * and become hexadecimal again in JSON. Authorization can be replaced as a list of levels, while
 * texts and JSON add to what is already there.
 */
#include "Chain/Action.h"

#include "Chain/SerializeList.h"
#include "Chain/Utils.h"

#include <QJsonArray>
#include <QJsonObject>

Action::Action(const TypeName& account, const TypeName& name)
    : account(account)
    , name(name)
{
}

Action::Action(const TypeName& account, const TypeName& name, const TypePermissionLevel& level, const std::string& data)
    : account(account)
    , name(name)
    , authorization {level}
{
    setData(data);
}

void Action::setAccount(const TypeName& account)
{
    this->account = account;
}

void Action::setAction(const TypeName& name)
{
    this->name = name;
}

void Action::addAuthorization(const TypePermissionLevel& level)
{
    authorization.push_back(level);
}

// Replaces the whole list, unlike the overload taking texts.
void Action::setAuthorization(const std::vector<TypePermissionLevel>& levels)
{
    authorization = levels;
}

void Action::setAuthorization(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) {
        const size_t first = text.find('@');
        if (first == std::string::npos) {
            authorization.emplace_back(text, std::string());
            continue;
        }
        const size_t second = text.find('@', first + 1);
        // Ends the permission at a second "@", if there is one. For "alice@active@x", first is 5
        // and second is 12, so the length is 6 and the permission is "active". npos makes substr
        // take the rest.
        const size_t permissionLength = second == std::string::npos ? std::string::npos : second - first - 1;
        authorization.emplace_back(text.substr(0, first), text.substr(first + 1, permissionLength));
    }
}

void Action::setData(const std::string& hex)
{
    data = Utils::convertHexStrToBytes(std::vector<unsigned char>(hex.begin(), hex.end()));
}

// The order of the writes is the binary layout: account, name, levels, then data. Changing it
// changes the bytes.
void Action::serialize(EOSByteWriter* writer) const
{
    if (writer == nullptr)
        return;
    account.serialize(writer);
    name.serialize(writer);
    serializeList(writer, authorization);
    // The length goes first because the data has no terminator; empty data still writes a length
    // of 0.
    writer->putVariableUInt(static_cast<long long>(data.size()));
    writer->putBytes(data.data(), static_cast<int>(data.size()));
}

QJsonValue Action::toJson() const
{
    QJsonArray levels;
    for (const TypePermissionLevel& level : authorization)
        levels.append(level.toJson());
    QJsonObject object;
    object.insert("account", account.toJson());
    object.insert("name", name.toJson());
    object.insert("authorization", levels);
    const std::vector<unsigned char> hex = Utils::convertBytesToHexStr(data);
    // The size is passed because the vector's characters do not end in a null.
    object.insert("data", QString::fromLatin1(reinterpret_cast<const char*>(hex.data()), int(hex.size())));
    return object;
}

void Action::fromJson(const QJsonValue& json)
{
    // toObject gives an empty object for any other kind of value, so the one check below covers
    // both cases and returns before a field is touched.
    const QJsonObject object = json.toObject();
    if (object.isEmpty())
        return;
    setData(object.value("data").toString().toStdString());
    account.fromJson(object.value("account"));
    name.fromJson(object.value("name"));
    for (const QJsonValue& element : object.value("authorization").toArray()) {
        TypePermissionLevel level;
        level.fromJson(element);
        authorization.push_back(level);
    }
}
