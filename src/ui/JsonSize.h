#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// The length of a reply's text indented as a reply box writes it (its
// compact length, with the indentation JsonText counts), read from the
// bytes by a reading of JSON text that builds nothing and refuses what Qt's
// parser refuses: text that is not UTF-8, a top value that is not an
// object or an array, nesting deeper than maxJsonDepth, a broken token; as
// Qt does, it takes control characters and any escaped character in a
// string, and a fraction without digits. Nothing when the bytes are not
// JSON. A reply of many megabytes would
// otherwise be made into a document several times its size only to learn
// that it is too large to indent.
std::optional<qint64> indentedLength(const QByteArray& json);

constexpr int maxJsonDepth = 1024;
