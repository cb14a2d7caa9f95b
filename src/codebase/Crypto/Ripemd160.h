#pragma once

#include <cstdint>

// RIPEMD-160 (Dobbertin, Bosselaers, Preneel).
//
// Returns the 20-byte digest of the message. The bytes live in one buffer
// shared by all calls, overwritten by the next call: copy them at once, and
// call from one thread only.
const unsigned char* RMD(const void* message, uint32_t length);
