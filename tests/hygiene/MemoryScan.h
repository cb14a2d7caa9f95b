#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstddef>

// Secrets a test looks for in its own process, and the search. The test
// must not hold a plain copy of what it looks for, or it would find that
// copy: each secret is kept XOR-masked in a mapping of its own, which the
// scan skips, and memory is read into that mapping and masked the same way
// before it is compared.
class MemoryScan {
public:
    MemoryScan();
    ~MemoryScan();
    MemoryScan(const MemoryScan&) = delete;
    MemoryScan& operator=(const MemoryScan&) = delete;

    // Looks for size bytes as they are.
    void addBytes(const QString& name, const void* bytes, size_t size);
    // Looks for an ASCII text as Latin-1 (UTF-8, std::string, QByteArray)
    // and as UTF-16 (QString).
    void addText(const QString& name, const char* text, size_t size);
    // Looks for the hexadecimal text of the bytes, in both cases, as text.
    void addHex(const QString& name, const unsigned char* bytes, size_t size);

    // A QString of the ASCII text added under name, for a call that needs it;
    // the caller cleanses it after use.
    QString unmaskedText(const QString& name) const;

    // Every secret found in the process's writable memory: its name and
    // where, one entry per place.
    QStringList scan() const;

private:
    struct Needle {
        QString name;
        size_t offset;
        size_t size;
    };
    unsigned char* reserve(const QString& name, size_t size);
    void scanRange(quintptr begin, quintptr end, int memory, const char* mapping, QStringList& found) const;

    unsigned char* region = nullptr;
    size_t used = 0;
    QVector<Needle> needles;
};
