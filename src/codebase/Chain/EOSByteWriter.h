#pragma once

#include <string>
#include <vector>

// Append-only buffer in the chain's wire encoding: little-endian fixed-width
// integers, variable-length unsigned integers and raw byte runs.
class EOSByteWriter {
public:
    EOSByteWriter() = default;
    // Reserves room for capacity bytes; 0 or less reserves nothing.
    explicit EOSByteWriter(int capacity);

    void put(unsigned char b);
    void putShortLE(short v);
    void putIntLE(int v);
    void putLongLE(long long v);
    // 7 bits per byte, least significant group first. A negative value is
    // written as its unsigned 64-bit pattern (ten bytes).
    void putVariableUInt(long long v);
    // A null data pointer or a length of 0 or less appends nothing.
    void putBytes(const unsigned char* data, int len);
    void putBytes(const unsigned char* data, int offset, int len);
    // Length as a variable-length integer, then the bytes, no terminator.
    void putString(const std::string& s);

    std::vector<unsigned char> toBytes() const;
    int length() const;

private:
    std::vector<unsigned char> buffer;
};
