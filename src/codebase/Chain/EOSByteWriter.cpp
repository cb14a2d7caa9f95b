/*
 * Collects wire bytes in one growing vector. Calls only append, so their order is the order of the
 * fields on the wire. toBytes() returns a copy, and writing may go on after it.
 */
#include "Chain/EOSByteWriter.h"

#include <cstdint>

EOSByteWriter::EOSByteWriter(int capacity)
{
    if (capacity > 0)
        buffer.reserve(static_cast<size_t>(capacity));
}

void EOSByteWriter::put(unsigned char b)
{
    buffer.push_back(b);
}

void EOSByteWriter::putShortLE(short v)
{
    // Works on the unsigned pattern: -2 is 0xFFFE and is written as FE FF.
    const auto u = static_cast<uint16_t>(v);
    put(static_cast<unsigned char>(u & 0xFF));
    put(static_cast<unsigned char>(u >> 8));
}

void EOSByteWriter::putIntLE(int v)
{
    const auto u = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8)
        put(static_cast<unsigned char>((u >> shift) & 0xFF));
}

void EOSByteWriter::putLongLE(long long v)
{
    const auto u = static_cast<uint64_t>(v);
    for (int shift = 0; shift < 64; shift += 8)
        put(static_cast<unsigned char>((u >> shift) & 0xFF));
}

void EOSByteWriter::putVariableUInt(long long v)
{
    // Shifting the unsigned pattern always reaches zero, so negative input
    // terminates too.
    auto u = static_cast<uint64_t>(v);
    // The body runs at least once, so 0 still yields one byte. 300 gives AC 02: its low seven
    // bits, 2C, with the continuation bit set, then the remaining 2.
    do {
        auto b = static_cast<unsigned char>(u & 0x7F);
        u >>= 7;
        if (u > 0)
            b |= 0x80;
        put(b);
    } while (u != 0);
}

void EOSByteWriter::putBytes(const unsigned char* data, int len)
{
    if (data == nullptr || len <= 0)
        return;
    buffer.insert(buffer.end(), data, data + len);
}

void EOSByteWriter::putBytes(const unsigned char* data, int offset, int len)
{
    if (data == nullptr || offset < 0)
        return;
    // The caller must keep offset + len within the data, whose size is not known here.
    putBytes(data + offset, len);
}

void EOSByteWriter::putString(const std::string& s)
{
    putVariableUInt(static_cast<long long>(s.size()));
    buffer.insert(buffer.end(), s.begin(), s.end());
}

std::vector<unsigned char> EOSByteWriter::toBytes() const
{
    return buffer;
}

int EOSByteWriter::length() const
{
    return static_cast<int>(buffer.size());
}
