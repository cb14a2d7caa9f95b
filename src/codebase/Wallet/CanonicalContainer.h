#pragma once

#include "Crypto/SecretBytes.h"
#include "Wallet/PlainKeys.h"

#include <cstddef>

#include <vector>

// The container text in the exact layout of Qt's indented JSON writer, read
// and written without a JSON document, which is most of the cost of
// unlocking a large wallet and of saving one, and which would leave copies of
// the private keys in memory that nothing clears. Both take only keys, values
// and labels of printable ASCII that JSON writes without escapes; Packer
// reads other texts with SecretJsonContainer, and leaves what that does not
// take to Qt.

// Reads a text laid out exactly so, with eight checksum texts of decimal
// digits; it reads the same as through a JSON document. Returns false,
// leaving plain untouched, for any other text.
bool readCanonicalContainer(const char* text, size_t length, plain_keys& plain);

// The length of the text the writers below write for plain.
size_t canonicalContainerLength(const plain_keys& plain);
// Writes the bytes QJsonDocument::toJson() would write for the container,
// canonicalContainerLength of them, at out. Returns false when a key, value
// or label needs an escape; what was written by then is the caller's to clear.
bool writeCanonicalContainer(const plain_keys& plain, char* out);
// The same into text, which is left empty when the writer returns false.
bool writeCanonicalContainer(const plain_keys& plain, SecretText& text);
