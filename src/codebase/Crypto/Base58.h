#pragma once

#include <cstddef>

// Base58 with the Bitcoin alphabet, call-compatible with libbase58.

// Writes the Base58 text of binsz bytes at data, one "1" for each leading
// zero byte, and a NUL terminator. *b58sz is the size of the buffer at b58 on
// entry; on success it becomes the number of characters written plus one.
// When the buffer has no room for the text and its terminator, nothing is
// written, *b58sz is set to the size needed and false is returned.
bool b58enc(char* b58, size_t* b58sz, const void* data, size_t binsz);

// Decodes the Base58 text of b58sz characters at b58 (0: the text is
// NUL-terminated) into exactly *binsz bytes at bin, big-endian and
// right-aligned with zero bytes in front. On success *binsz becomes the
// number of bytes from the first non-zero one to the end plus the number of
// leading "1" characters. Returns false, writing nothing, for a character
// outside the alphabet or a value that does not fit in *binsz bytes.
bool b58tobin(void* bin, size_t* binsz, const char* b58, size_t b58sz);

// What a text of a fixed-size value came to.
enum class Base58Fixed {
    decoded,
    // Empty, or a character outside the alphabet.
    notBase58,
    // Base58 of a value whose length, counted as b58tobin counts it, is not
    // the size asked for.
    wrongSize,
};

// Decodes the Base58 text of b58sz characters into exactly binsz bytes, for
// values whose length their form fixes, such as key payloads. The work done
// depends on the two sizes only, and only the verdict is made public; bin is
// written only when it is decoded.
Base58Fixed b58tobin_fixed(void* bin, size_t binsz, const char* b58, size_t b58sz);
