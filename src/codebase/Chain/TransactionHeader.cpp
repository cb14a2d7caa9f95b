#include "Chain/TransactionHeader.h"

#include "Chain/EOSByteWriter.h"
#include "Chain/JsonInteger.h"
#include "Chain/Utils.h"

#include <QDateTime>
#include <QJsonObject>

#include <climits>

namespace {
const int validitySeconds = 30;

// The date and clock time of the text, read as UTC; invalid when the text
// does not parse. Reading the clock time as local time and adding the zone
// offset back gives the same instant, except in the hour a daylight-saving
// change skips, where a local reading does not exist at all.
QDateTime expiryBase(const std::string& text)
{
    const QDateTime parsed = QDateTime::fromString(QString::fromStdString(text), Qt::ISODate);
    return QDateTime(parsed.date(), parsed.time(), Qt::UTC);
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
    writer->putVariableUInt(max_kcpu_usage);
    writer->putVariableUInt(delay_sec);
}

QJsonValue TransactionHeader::toJson() const
{
    // The expiry instant shown in the machine's zone, so off UTC it differs
    // from the binary form by the zone offset.
    const QDateTime base = expiryBase(expiration);
    const QString shownExpiration =
        base.isValid() ? base.addSecs(validitySeconds).toLocalTime().toString("yyyy-MM-ddTHH:mm:ss") : QString();
    QJsonObject object;
    object.insert("expiration", shownExpiration);
    object.insert("ref_block_num", ref_block_num);
    object.insert("ref_block_prefix", static_cast<qint64>(ref_block_prefix));
    object.insert("max_net_usage_words", static_cast<int>(max_net_usage_words));
    object.insert("max_kcpu_usage", static_cast<int>(max_kcpu_usage));
    object.insert("delay_sec", static_cast<int>(delay_sec));
    return object;
}

void TransactionHeader::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    if (object.isEmpty())
        return;
    expiration = object.value("expiration").toString().toStdString();
    ref_block_num = static_cast<int>(jsonInteger(object.value("ref_block_num"), INT_MIN, INT_MAX));
    ref_block_prefix = static_cast<unsigned int>(jsonInteger(object.value("ref_block_prefix"), 0, UINT_MAX));
    max_net_usage_words = jsonInteger(object.value("net_usage_words"), LLONG_MIN, LLONG_MAX);
    max_kcpu_usage = jsonInteger(object.value("kcpu_usage"), LLONG_MIN, LLONG_MAX);
    delay_sec = jsonInteger(object.value("delay_sec"), LLONG_MIN, LLONG_MAX);
}
