/*
 * Builds an authority from single entries, texts or whole lists, and writes it in binary. The
 * constructors only fill the threshold and three lists; none checks that the weights can reach the
 * threshold. serialize then writes the threshold, keys, accounts and waits in that fixed order, an
 * empty list still giving its zero count.
 */
#include "Chain/TypeAuthority.h"

#include "Chain/SerializeList.h"

TypeAuthority::TypeAuthority(int threshold, const TypeKeyPermissionWeight& key)
    : threshold(static_cast<unsigned int>(threshold))
    , keyWeights {key}
{
}

TypeAuthority::TypeAuthority(int threshold, const TypeAccountPermissionWeight& account)
    : threshold(static_cast<unsigned int>(threshold))
    , accountWeights {account}
{
}

TypeAuthority::TypeAuthority(
    int threshold, const TypeKeyPermissionWeight& key, const TypeAccountPermissionWeight& account)
    : threshold(static_cast<unsigned int>(threshold))
    , keyWeights {key}
    , accountWeights {account}
{
}

TypeAuthority::TypeAuthority(int threshold, const std::string& key, const std::string& account)
    : threshold(static_cast<unsigned int>(threshold))
{
    if (!key.empty())
        keyWeights.emplace_back(key, 1);
    if (!account.empty())
        accountWeights.emplace_back(account, 1);
}

TypeAuthority::TypeAuthority(const std::string& key, unsigned int delaySec)
    : threshold(1)
{
    if (!key.empty())
        keyWeights.emplace_back(key, 1);
    // With a key and a delay of 3600, each entry weighs 1 against threshold 2, so the key alone is
    // not enough: the wait must be met too.
    if (delaySec != 0) {
        threshold = 2;
        waitWeights.emplace_back(delaySec, 1);
    }
}

TypeAuthority::TypeAuthority(unsigned int threshold, const std::vector<TypeKeyPermissionWeight>& keys,
    const std::vector<TypeAccountPermissionWeight>& accounts, const std::vector<TypeWaitWeight>& waits)
    : threshold(threshold)
    , keyWeights(keys)
    , accountWeights(accounts)
    , waitWeights(waits)
{
}

void TypeAuthority::serialize(EOSByteWriter* writer) const
{
    if (writer == nullptr)
        return;
    writer->putIntLE(static_cast<int>(threshold));
    serializeList(writer, keyWeights);
    serializeList(writer, accountWeights);
    serializeList(writer, waitWeights);
}
