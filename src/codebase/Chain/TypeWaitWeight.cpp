/*
 * Serializes the delay before its weight; the signed casts keep the bits, and a null writer gets
 * nothing.
 */
#include "Chain/TypeWaitWeight.h"

#include "Chain/EOSByteWriter.h"

TypeWaitWeight::TypeWaitWeight(unsigned int wait_sec, unsigned short weight)
    : wait_sec(wait_sec)
    , weight(weight)
{
}

void TypeWaitWeight::serialize(EOSByteWriter* writer) const
{
    if (writer == nullptr)
        return;
    writer->putIntLE(static_cast<int>(wait_sec));
    writer->putShortLE(static_cast<short>(weight));
}
