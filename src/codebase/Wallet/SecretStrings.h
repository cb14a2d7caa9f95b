#pragma once

#include "Crypto/SecretBytes.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <string_view>

// Private keys and passwords reach the wallet as Qt strings.
// These overwrite such a string's characters before it is released. A Qt
// string whose buffer is shared with another copy is left alone: the copy
// still needs it, and the last holder to let go of it is the one that can
// clear it.

void cleanseString(QString& text);
void cleanseString(QByteArray& text);
// Every value of a map held by no other copy.
void cleanseValues(QMap<QString, QString>& map);

// The UTF-8 bytes of a text, with no unclear copy of them left behind.
SecretText secretUtf8(const QString& text);
// A secret text as the key routines take it.
inline std::string_view viewOf(const SecretText& text)
{
    return std::string_view(text.data(), text.size());
}
// A QString of a secret text, for the places that must hand one to Qt (a
// box that shows it, a JSON document); the caller cleanses it after use.
QString plainQString(const SecretText& text);
