/*
 * Writes a key entry by decoding the key text each time it is serialized, so a bad text goes
 * unnoticed by the constructor and shows only in the output.
 */
#include "Chain/TypeKeyPermissionWeight.h"

#include "Chain/EOSByteWriter.h"
#include "Crypto/EosKey.h"

TypeKeyPermissionWeight::TypeKeyPermissionWeight(const std::string& key, short weight)
    : key(key)
    , weight(weight)
{
}

void TypeKeyPermissionWeight::serialize(EOSByteWriter* writer) const
{
    if (writer == nullptr)
        return;
    const std::vector<unsigned char> compressed = eos_key::get_public_key_char(key);
    writer->putVariableUInt(0);
    writer->putBytes(compressed.data(), static_cast<int>(compressed.size()));
    writer->putShortLE(weight);
}
