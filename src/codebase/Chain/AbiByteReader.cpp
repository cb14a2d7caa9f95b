/*
 * Walks a byte array from front to back, decoding fixed-size runs, variable-length integers and
 * length-prefixed data. The basic reads check the bytes left before moving the position; the
 * larger decoders are built on them and put the position back where they began when they fail part
 * way. The first failure's text is kept and blocks later reads, so a caller can make a run of
 * reads and look at the error once at the end.
 */
#include "Chain/AbiByteReader.h"

#include "Chain/AbiText.h"

#include <cstring>

AbiByteReader::AbiByteReader(const QByteArray& bytes)
    : data(bytes)
{
}

void AbiByteReader::fail(const QString& reason)
{
    // The first reason is kept, since later failures are only its consequences.
    if (failure.isEmpty())
        failure = reason;
}

bool AbiByteReader::need(int count)
{
    if (!failure.isEmpty())
        return false;
    // A negative count would pass the comparison with the bytes left and move the position
    // backwards.
    if (count < 0 || count > remaining()) {
        fail(QString("short input: %1 bytes needed at offset %2, %3 left").arg(count).arg(pos).arg(remaining()));
        return false;
    }
    return true;
}

bool AbiByteReader::read(void* out, int count)
{
    if (!need(count))
        return false;
    std::memcpy(out, data.constData() + pos, size_t(count));
    pos += count;
    return true;
}

bool AbiByteReader::readByte(uint8_t& out)
{
    return read(&out, 1);
}

bool AbiByteReader::readVarUInt32(uint32_t& out)
{
    const int start = pos;
    uint64_t value = 0;
    // Seven bits a byte, lowest first: AC 02 gives 0x2C + (2 << 7) = 300. Five bytes carry 35
    // bits, hence the 64-bit sum and the range check.
    for (int shift = 0; shift < 35; shift += 7) {
        uint8_t b = 0;
        if (!readByte(b)) {
            pos = start;
            return false;
        }
        value |= uint64_t(b & 0x7F) << shift;
        if ((b & 0x80) == 0) {
            if (value > 0xFFFFFFFFu) {
                pos = start;
                fail(QString("varuint32 at offset %1 does not fit 32 bits").arg(start));
                return false;
            }
            out = uint32_t(value);
            return true;
        }
    }
    pos = start;
    fail(QString("varuint32 at offset %1 is longer than 5 bytes").arg(start));
    return false;
}

bool AbiByteReader::readSized(QByteArray& out)
{
    const int start = pos;
    uint32_t length = 0;
    if (!readVarUInt32(length))
        return false;
    // Compared unsigned, because a length above the int range would turn negative as an int.
    if (length > uint32_t(remaining())) {
        fail(QString("short input: %1 bytes needed at offset %2, %3 left").arg(length).arg(pos).arg(remaining()));
        pos = start;
        return false;
    }
    out = data.mid(pos, int(length));
    pos += int(length);
    return true;
}

bool AbiByteReader::readString(QString& out)
{
    const int start = pos;
    QByteArray bytes;
    if (!readSized(bytes))
        return false;
    if (!isValidUtf8(bytes)) {
        fail(QString("string at offset %1 is not valid UTF-8").arg(start));
        pos = start;
        return false;
    }
    // With its size: the QByteArray overload stops at the first NUL.
    out = QString::fromUtf8(bytes.constData(), int(bytes.size()));
    return true;
}

bool AbiByteReader::skip(int count)
{
    if (!need(count))
        return false;
    pos += count;
    return true;
}
