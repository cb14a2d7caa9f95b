#pragma once

#include "Crypto/Sha512.h"
#include "Wallet/PlainKeys.h"

#include <cstddef>
#include <vector>

// The wallet file of a container in the canonical layout, laid out and
// encrypted as aes_encrypt does, made in file alone: the text is written
// where its cipher text goes and encrypted there. Saving a large new key set
// so touches one large buffer rather than two, and leaves no second copy of
// the keys. length is canonicalContainerLength(plain). Returns false, leaving
// file empty, when the container needs escapes.
bool sealCanonicalContainer(const sha512& key, const plain_keys& plain, size_t length, std::vector<char>& file);
