#pragma once

#include "Crypto/Sha512.h"

#include <QtGlobal>

// The container keeps the password digest as eight 64-bit words, word i
// being digest bytes 8i to 8i + 7 read little-endian.

inline quint64 digestWord(const sha512& digest, int word)
{
    quint64 value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | digest.data()[8 * word + i];
    return value;
}

inline void setDigestWord(sha512& digest, int word, quint64 value)
{
    for (int i = 0; i < 8; ++i)
        digest.data()[8 * word + i] = uint8_t(value >> (8 * i));
}
