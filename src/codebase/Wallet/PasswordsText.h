#pragma once

#include "Crypto/SecretBytes.h"

#include <QMap>
#include <QString>

#include <cstddef>

// The saved-passwords text, a JSON array of one-member objects (wallet name
// to password), in the exact layout of Qt's indented JSON writer, read and
// written without a JSON document: a document keeps copies of the passwords
// in blocks it frees without clearing. Both take only names and passwords of
// printable ASCII that JSON writes without escapes; the caller leaves every
// other text to Qt.

// Writes the text for the pairs in name order; false, with text cleared,
// when a name or password needs an escape.
bool writePasswordsText(const QMap<QString, QString>& passwords, SecretText& text);

// Adds the pairs of a text laid out exactly so, a later pair replacing an
// earlier one of the same name; false, adding nothing, for any other text.
bool readPasswordsText(const char* text, size_t length, QMap<QString, QString>& passwords);
