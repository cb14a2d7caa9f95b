/*
 * Splits a key file's bytes into numbered lines in place and sorts each line that is not blank
 * into keys, faults or repeats.
 */
#include "Wallet/KeyList.h"

#include <QHash>

#include <cstring>
#include <string_view>

namespace {

const QByteArray byteOrderMark = "\xEF\xBB\xBF";

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The line's text without the spaces around it, read where it stands in the
// file's bytes: no copy of a key text is made.
std::string_view trimmedLine(const char* begin, const char* end)
{
    while (begin < end && isSpace(*begin))
        ++begin;
    while (end > begin && isSpace(end[-1]))
        --end;
    return std::string_view(begin, size_t(end - begin));
}

void readLine(int line, std::string_view text, KeyList& list, QHash<QString, int>& lineOfKey)
{
    const PrivateKeyReading reading = read_private_key_text(text);
    if (reading.fault != PrivateKeyFault::none) {
        list.faults.append({line, reading.fault});
        return;
    }
    const QString publicKey = QString::fromStdString(reading.publicKey);
    const auto earlier = lineOfKey.constFind(publicKey);
    if (earlier != lineOfKey.constEnd()) {
        list.repeats.append({line, earlier.value()});
        return;
    }
    lineOfKey.insert(publicKey, line);
    list.keys.push_back({publicKey, reading.wif});
    // Appended together with the key, so keyLines[i] is the line of keys[i].
    list.keyLines.append(line);
}

} // namespace

void readKeyList(const QByteArray& text, KeyList& list)
{
    const char* at = text.constData();
    const char* const end = at + text.size();
    if (text.startsWith(byteOrderMark))
        at += byteOrderMark.size();
    QHash<QString, int> lineOfKey;
    // Running while at equals end covers a last line without a line break: for "a\nb", at goes 0,
    // 2, 4 and stops past the end, 3. Blank lines are counted but not read.
    for (int line = 1; at <= end; ++line) {
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
        if (!lineEnd)
            lineEnd = end;
        const std::string_view lineText = trimmedLine(at, lineEnd);
        if (!lineText.empty())
            readLine(line, lineText, list, lineOfKey);
        at = lineEnd + 1;
    }
}
