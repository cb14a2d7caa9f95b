#pragma once

#include <cstddef>

// Overwrites size bytes at data with zeros in a way the compiler may not
// drop as a dead store, for secrets whose memory is about to be released or
// reused: keys, nonces, blinding factors, password digests, plaintexts.
void memory_cleanse(void* data, size_t size);
