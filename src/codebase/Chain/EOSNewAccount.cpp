/*
 * Packs the arguments that create an account. The constructors only fill the fields; data() runs
 * serialize() over a new writer, and dataAsHex() spells the result out in the hexadecimal form in
 * which an Action keeps its data.
 */
#include "Chain/EOSNewAccount.h"

#include "Chain/EOSByteWriter.h"
#include "Chain/Utils.h"

EOSNewAccount::EOSNewAccount(const std::string& creator, const std::string& name, const TypeAuthority& owner,
    const TypeAuthority& active, const TypeAuthority& recovery)
    : creator(creator)
    , name(name)
    , owner(owner)
    , active(active)
    , recovery(recovery)
{
}

// Weight 1 meets threshold 1, so each key satisfies its authority alone.
EOSNewAccount::EOSNewAccount(const std::string& creator, const std::string& name, const std::string& ownerKey,
    const std::string& activeKey, const std::string& recoveryKey)
    : creator(creator)
    , name(name)
    , owner(1, TypeKeyPermissionWeight(ownerKey, 1))
    , active(1, TypeKeyPermissionWeight(activeKey, 1))
    , recovery(1, TypeKeyPermissionWeight(recoveryKey, 1))
{
}

void EOSNewAccount::serialize(EOSByteWriter* writer) const
{
    if (writer == nullptr)
        return;
    // The four parts follow one another without names, so their order must stay as it is.
    creator.serialize(writer);
    name.serialize(writer);
    owner.serialize(writer);
    active.serialize(writer);
}

std::string EOSNewAccount::getCreatorName() const
{
    return creator.to_string();
}

std::string EOSNewAccount::getActionName() const
{
    return "newaccount";
}

std::vector<unsigned char> EOSNewAccount::data() const
{
    EOSByteWriter writer;
    serialize(&writer);
    return writer.toBytes();
}

std::vector<unsigned char> EOSNewAccount::dataAsHex() const
{
    return Utils::convertBytesToHexStr(data());
}
