#include "Chain/TransactionHeader.h"

#include "Chain/EOSByteWriter.h"
#include "Chain/JsonInteger.h"
#include "Chain/Utils.h"

#include <QDateTime>
#include <QJsonObject>

#include <climits>
#include <initializer_list>
#include <utility>

namespace {
const int validitySeconds = 30;

const char* const timeFormat = "yyyy-MM-ddTHH:mm:ss";

// The date and clock time of the text, read as UTC; invalid when the text
// does not parse. Reading the clock time as local time and adding the zone
// offset back gives the same instant, except in the hour a daylight-saving
// change skips, where a local reading does not exist at all.
QDateTime expiryBase(const std::string& text)
{
    const QDateTime parsed = QDateTime::fromString(QString::fromStdString(text), Qt::ISODate);
    return QDateTime(parsed.date(), parsed.time(), Qt::UTC);
}

// The head block time whose expiry is the instant a JSON "expiration" names:
// a text without zone is UTC, as nodes write it, and one with a zone is
// moved to UTC. A text that does not parse is kept, to serialize as 0.
std::string baseOfExpiry(const QString& text)
{
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
    const QDateTime expiry =
        parsed.timeSpec() == Qt::LocalTime ? QDateTime(parsed.date(), parsed.time(), Qt::UTC) : parsed.toUTC();
    if (!expiry.isValid())
        return text.toStdString();
    return expiry.addSecs(-validitySeconds).toString(timeFormat).toStdString();
}

// The first of the names the object holds, read as a whole number; 0 when it
// holds none. Nodes and tools name the usage limits differently.
long long firstInteger(const QJsonObject& object, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (object.contains(name))
            return jsonInteger(object.value(name), LLONG_MIN, LLONG_MAX);
    }
    return 0;
}

unsigned int hexNumber(const std::string& text)
{
    bool ok = false;
    const unsigned int n = QString::fromStdString(text).toUInt(&ok, 16);
    return ok ? n : 0;
}

std::string part(const std::string& text, size_t pos, size_t len)
{
    return pos < text.size() ? text.substr(pos, len) : std::string();
}
} // namespace

void TransactionHeader::setExpiration(const std::string& text)
{
    expiration = text;
}

void TransactionHeader::setReferenceBlock(const std::string& blockId)
{
    ref_block_num = static_cast<int>(hexNumber(part(blockId, 0, 8)));
    ref_block_prefix = Utils::convertEndian(hexNumber(part(blockId, 16, 8)));
}

void TransactionHeader::setNetUsageWords(long long words)
{
    max_net_usage_words = words;
}

void TransactionHeader::setKcpuUsage(long long kcpu)
{
    max_kcpu_usage = kcpu;
}

void TransactionHeader::serialize(EOSByteWriter* writer) const
{
    if (writer == nullptr)
        return;
    const QDateTime base = expiryBase(expiration);
    const long long seconds = base.isValid() ? base.toMSecsSinceEpoch() / 1000 + validitySeconds : 0;
    writer->putIntLE(static_cast<int>(seconds));
    writer->putShortLE(static_cast<short>(ref_block_num));
    writer->putIntLE(static_cast<int>(ref_block_prefix));
    writer->putVariableUInt(max_net_usage_words);
    // The chain's header holds the CPU limit in one byte; a value that does
    // not fit is refused by problem() before anything is signed.
    writer->put(static_cast<unsigned char>(max_kcpu_usage));
    writer->putVariableUInt(delay_sec);
}

QDateTime TransactionHeader::expiry() const
{
    const QDateTime base = expiryBase(expiration);
    return base.isValid() ? base.addSecs(validitySeconds) : QDateTime();
}

QJsonValue TransactionHeader::toJson() const
{
    // The fields as the binary form carries them, under the names nodes use:
    // the expiry instant in UTC and the reference block number cut to 16
    // bits, so that whoever reads this JSON rebuilds the bytes that are
    // signed.
    const QDateTime base = expiryBase(expiration);
    const QString shownExpiration = base.isValid() ? base.addSecs(validitySeconds).toString(timeFormat) : QString();
    QJsonObject object;
    object.insert("expiration", shownExpiration);
    object.insert("ref_block_num", ref_block_num & 0xffff);
    object.insert("ref_block_prefix", static_cast<qint64>(ref_block_prefix));
    object.insert("max_net_usage_words", static_cast<qint64>(max_net_usage_words));
    object.insert("max_cpu_usage_ms", static_cast<int>(max_kcpu_usage));
    object.insert("delay_sec", static_cast<qint64>(delay_sec));
    return object;
}

QString TransactionHeader::problem() const
{
    if (max_kcpu_usage < 0 || max_kcpu_usage > MAX_CPU_USAGE_MS)
        return QString("max_cpu_usage_ms is %1, outside the one byte (0 to %2) a transaction header holds")
            .arg(max_kcpu_usage)
            .arg(MAX_CPU_USAGE_MS);
    // The chain reads these two as 32-bit variable-length integers; a larger
    // value would be written in more bytes than the chain reads for them.
    const std::pair<const char*, long long> words[] = {
        {"max_net_usage_words", max_net_usage_words}, {"delay_sec", delay_sec}};
    for (const auto& [name, value] : words) {
        if (value < 0 || value > MAX_VARUINT32)
            return QString("%1 is %2, outside the 32 bits (0 to %3) a transaction header holds")
                .arg(name)
                .arg(value)
                .arg(MAX_VARUINT32);
    }
    return QString();
}

void TransactionHeader::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    if (object.isEmpty())
        return;
    expiration = baseOfExpiry(object.value("expiration").toString());
    ref_block_num = static_cast<int>(jsonInteger(object.value("ref_block_num"), INT_MIN, INT_MAX));
    ref_block_prefix = static_cast<unsigned int>(jsonInteger(object.value("ref_block_prefix"), 0, UINT_MAX));
    max_net_usage_words = firstInteger(object, {"max_net_usage_words", "net_usage_words"});
    max_kcpu_usage = firstInteger(object, {"max_cpu_usage_ms", "max_kcpu_usage", "kcpu_usage"});
    delay_sec = jsonInteger(object.value("delay_sec"), LLONG_MIN, LLONG_MAX);
}
