#pragma once

#include "Chain/EOSByteWriter.h"

#include <vector>

// The chain's list form: the count as a variable-length integer, then each
// entry's binary form.
template<typename Entry> void serializeList(EOSByteWriter* writer, const std::vector<Entry>& entries)
{
    writer->putVariableUInt(static_cast<long long>(entries.size()));
    for (const Entry& entry : entries)
        entry.serialize(writer);
}
