/*
 * Writes an account entry as its permission level followed by the weight in two little-endian
 * bytes; a null writer is ignored.
 */
#include "Chain/TypeAccountPermissionWeight.h"

#include "Chain/EOSByteWriter.h"

TypeAccountPermissionWeight::TypeAccountPermissionWeight(const std::string& account, short weight)
    : permission(account, "active")
    , weight(weight)
{
}

void TypeAccountPermissionWeight::serialize(EOSByteWriter* writer) const
{
    if (writer == nullptr)
        return;
    permission.serialize(writer);
    writer->putShortLE(weight);
}
