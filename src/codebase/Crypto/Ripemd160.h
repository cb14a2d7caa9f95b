#pragma once

#include <cstdint>

// RIPEMD-160 (Dobbertin, Bosselaers, Preneel).

// Writes the 20-byte digest of the message; callable from any thread.
void ripemd160(const void* message, uint32_t length, unsigned char digest[20]);

// Returns the 20-byte digest of the message. The bytes live in one buffer
// shared by all calls, overwritten by the next call: copy them at once, and
// call from one thread only.
const unsigned char* RMD(const void* message, uint32_t length);
