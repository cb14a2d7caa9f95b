#pragma once

#include "PlainKeys.h"

#include <cstddef>

// Reads a container text laid out exactly as Packer::pack writes it: Qt's
// indented JSON with eight checksum texts of decimal digits and keys and
// values of printable ASCII that need no escape. Such a text reads the same
// as through a JSON document, without building one, which is most of the
// cost of unlocking a large wallet. Returns false, leaving plain untouched,
// for any other text.
bool readCanonicalContainer(const char* text, size_t length, plain_keys& plain);
