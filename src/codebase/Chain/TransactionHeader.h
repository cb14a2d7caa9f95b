#pragma once

#include "Chain/IFormater.h"
#include "Chain/ISerializer.h"

#include <QDateTime>
#include <QString>

#include <string>

// The largest CPU limit a transaction's header can hold: it is one byte.
constexpr long long MAX_CPU_USAGE_MS = 255;
// The largest net limit or delay a header can hold: they are varuint32.
constexpr long long MAX_VARUINT32 = 0xffffffffLL;

// The header that ties a transaction to a recent block and gives it an
// expiry. The expiration is kept as the node's head block time text; the
// 30 seconds of validity are added whenever it is written.
class TransactionHeader : public ISerializer, public IFormater {
public:
    TransactionHeader() = default;

    void setExpiration(const std::string& text);
    // From a block id of 64 hexadecimal characters: the block number from
    // characters 0-7, the prefix from bytes 8-11 read little-endian.
    void setReferenceBlock(const std::string& blockId);
    void setNetUsageWords(long long words);
    void setKcpuUsage(long long kcpu);

    // Expiration seconds (4 bytes; 0 for an unparsable text), the low 16
    // bits of ref_block_num, ref_block_prefix (4 bytes), max_net_usage_words
    // as a variable-length integer, max_cpu_usage_ms as one byte, delay_sec
    // as a variable-length integer: the chain's header layout.
    void serialize(EOSByteWriter* writer) const override;
    // Why the header has no binary form (a CPU limit outside 0 to 255, a
    // net limit or delay outside 32 bits); empty when it has one.
    QString problem() const;
    // The header as nodes write it: "expiration" is the expiry instant (UTC,
    // no zone), "ref_block_num" its low 16 bits, the CPU limit
    // "max_cpu_usage_ms".
    QJsonValue toJson() const override;
    // Reads what toJson writes, so the bytes come back unchanged: the
    // expiration as the expiry instant, the usage limits from
    // "max_net_usage_words" (or "net_usage_words") and "max_cpu_usage_ms"
    // (or "max_kcpu_usage", "kcpu_usage").
    void fromJson(const QJsonValue& json) override;
    // The instant the transaction expires, as "expiration" names it;
    // invalid when the head block time does not parse.
    QDateTime expiry() const;

    std::string expiration;
    int ref_block_num = 0;
    unsigned int ref_block_prefix = 0;
    long long max_net_usage_words = 0;
    long long max_kcpu_usage = 0;
    long long delay_sec = 0;
};
