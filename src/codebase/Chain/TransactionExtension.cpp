#include "Chain/TransactionExtension.h"

#include "Chain/EOSByteWriter.h"

void TransactionExtension::serialize(EOSByteWriter* writer) const
{
    if (writer == nullptr)
        return;
    writer->putShortLE(static_cast<short>(type));
    writer->putVariableUInt(static_cast<long long>(data.size()));
    writer->putBytes(data.data(), static_cast<int>(data.size()));
}
