#pragma once

#include "Wallet/PlainKeys.h"

#include <cstddef>

// A container in any layout JSON allows (other spacing, members in another
// order or repeated, other members, escapes), read without a JSON document,
// whose buffers no one clears. It reads what Qt's parser and Packer's
// reading of its document would: a repeated member counts once, with its
// last value; a key object gives its member with the smallest name. Only a
// subset is taken: strings that stand for ASCII, and no numbers. For any
// other text, and for one that is no JSON object, it returns false and
// leaves plain untouched, for Packer to hand it to Qt.
bool readSecretJsonContainer(const char* text, size_t length, plain_keys& plain);
