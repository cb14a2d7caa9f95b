/*
 * Turns a map of names and passwords into indented JSON text and back by matching fixed literals,
 * so writer and reader must agree byte for byte on spacing and line breaks. The writer gives up at
 * the first character that needs an escape. The reader gathers its pairs aside and touches the
 * caller's map only once the whole text has matched.
 */
#include "Wallet/PasswordsText.h"

#include "Wallet/PlainJsonCursor.h"

#include <QVector>

#include <cstring>
#include <utility>

namespace {

void append(SecretText& text, const char* literal)
{
    text.insert(text.end(), literal, literal + std::strlen(literal));
}

bool appendPlain(SecretText& text, const QString& plain)
{
    for (const QChar c : plain) {
        if (c.unicode() > 0x7e || !isPlainJsonUnit(c.unicode()))
            return false;
        text.push_back(char(c.unicode()));
    }
    return true;
}

} // namespace

bool writePasswordsText(const QMap<QString, QString>& passwords, SecretText& text)
{
    text.clear();
    // Room for the brackets and 128 bytes a pair: 3 pairs reserve 400 bytes. Longer pairs still
    // fit, but the text then has to grow.
    text.reserve(16 + size_t(passwords.size()) * 128);
    append(text, "[\n");
    for (auto it = passwords.constBegin(); it != passwords.constEnd(); ++it) {
        append(text, it == passwords.constBegin() ? "    {\n        \"" : ",\n    {\n        \"");
        bool plain = appendPlain(text, it.key());
        append(text, "\": \"");
        plain = plain && appendPlain(text, it.value());
        if (!plain) {
            text.clear();
            return false;
        }
        append(text, "\"\n    }");
    }
    append(text, passwords.isEmpty() ? "]\n" : "\n]\n");
    return true;
}

bool readPasswordsText(const char* text, size_t length, QMap<QString, QString>& passwords)
{
    PlainJsonCursor cursor(text, length);
    QVector<std::pair<QString, QString>> pairs;
    if (!cursor.literal("[\n"))
        return false;
    if (!cursor.literal("]\n")) {
        do {
            QString name;
            QString password;
            if (!cursor.literal("    {\n        \"") || !cursor.plainText(name) || !cursor.literal("\": \"") ||
                !cursor.plainText(password) || !cursor.literal("\"\n    }"))
                return false;
            pairs.append({name, password});
        } while (cursor.literal(",\n"));
        // A literal that does not match leaves the cursor where it was, so the failed try for a
        // comma above costs nothing here.
        if (!cursor.literal("\n]\n"))
            return false;
    }
    if (!cursor.atEnd())
        return false;
    for (const auto& pair : pairs)
        passwords.insert(pair.first, pair.second);
    return true;
}
