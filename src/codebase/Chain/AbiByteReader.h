#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Bounds-checked reading of the chain's wire encoding. Every read either
// takes all its bytes or fails and leaves the position alone; a failed read
// sets error() and every later read fails too.
class AbiByteReader {
public:
    explicit AbiByteReader(const QByteArray& bytes);

    bool read(void* out, int count);
    bool readByte(uint8_t& out);
    // LEB128 of at most five bytes whose value fits 32 bits.
    bool readVarUInt32(uint32_t& out);
    // A varuint32 length, then that many bytes.
    bool readSized(QByteArray& out);
    bool readString(QString& out);
    bool skip(int count);

    int position() const { return pos; }
    int remaining() const { return int(data.size()) - pos; }
    bool atEnd() const { return remaining() == 0; }
    const QString& error() const { return failure; }
    void fail(const QString& reason);

private:
    bool need(int count);

    QByteArray data;
    int pos = 0;
    QString failure;
};
