#include "Wallet/KeyList.h"

#include "Wallet/EveryCore.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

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

// A line with text on it, as it stands in the file's bytes.
struct TextLine {
    int number;
    std::string_view text;
};

std::vector<TextLine> textLines(const QByteArray& text)
{
    const char* at = text.constData();
    const char* const end = at + text.size();
    if (text.startsWith(byteOrderMark))
        at += byteOrderMark.size();
    std::vector<TextLine> lines;
    for (int line = 1; at <= end; ++line) {
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
        if (!lineEnd)
            lineEnd = end;
        const std::string_view lineText = trimmedLine(at, lineEnd);
        if (!lineText.empty())
            lines.push_back({line, lineText});
        at = lineEnd + 1;
    }
    return lines;
}

void addReading(int line, PrivateKeyReading& reading, KeyList& list, QHash<QString, int>& lineOfKey)
{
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
    list.keys.push_back({publicKey, std::move(reading.wif)});
    list.keyLines.append(line);
}

// Lines a thread reads at a time: enough that their keys share the inversion
// each would spend on its public key and that claiming them costs nothing
// beside their point multiplications, few enough that the cores finish
// together.
constexpr size_t linesPerRun = 16;

} // namespace

void readKeyList(const QByteArray& text, KeyList& list)
{
    const std::vector<TextLine> lines = textLines(text);
    // The point multiplications, a line's whole cost, run on every core;
    // what the lines come to is then settled in line order, so that the
    // first of a key's lines is the one kept.
    std::vector<std::string_view> texts;
    texts.reserve(lines.size());
    for (const TextLine& line : lines)
        texts.push_back(line.text);
    std::vector<PrivateKeyReading> readings(lines.size());
    const size_t runs = (lines.size() + linesPerRun - 1) / linesPerRun;
    onEveryCore(runs, [&](size_t run) {
        const size_t first = run * linesPerRun;
        read_private_key_texts(&texts[first], std::min(linesPerRun, lines.size() - first), &readings[first]);
    });
    QHash<QString, int> lineOfKey;
    lineOfKey.reserve(int(lines.size()));
    list.keys.reserve(list.keys.size() + lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        addReading(lines[i].number, readings[i], list, lineOfKey);
}
