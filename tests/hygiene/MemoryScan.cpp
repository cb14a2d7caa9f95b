/*
 * Packs the wanted byte patterns one after another into the front of a single mapped region, then
 * searches the process through /proc. The add methods get their slots from reserve. The scan
 * splits /proc/self/maps into lines in the middle part of the region and passes the readable and
 * writable ranges to scanRange, which reads them piece by piece into the last part. Patterns must
 * be added before the scan, and two scans on one object must not overlap, as they share these
 * buffers.
 */
#include "MemoryScan.h"

#include "Crypto/Cleanse.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr unsigned char MASK = 0xA5;
constexpr size_t NEEDLE_SPACE = 64 * 1024;
constexpr size_t MAPS_SPACE = 1024 * 1024;
constexpr size_t CHUNK = 1024 * 1024;
constexpr size_t REGION = NEEDLE_SPACE + MAPS_SPACE + CHUNK;

// XOR with the same byte undoes itself, so one function both masks and unmasks.
void mask(unsigned char* bytes, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        bytes[i] ^= MASK;
}

} // namespace

MemoryScan::MemoryScan()
{
    void* mapped = mmap(nullptr, REGION, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped != MAP_FAILED)
        region = static_cast<unsigned char*>(mapped);
}

MemoryScan::~MemoryScan()
{
    if (!region)
        return;
    memory_cleanse(region, REGION);
    munmap(region, REGION);
}

unsigned char* MemoryScan::reserve(const QString& name, size_t size)
{
    // A failed mapping also ends here, at the first add, since the constructor only leaves region
    // null.
    if (!region || used + size > NEEDLE_SPACE)
        qFatal("MemoryScan: no room for %s", qPrintable(name));
    needles.append({name, used, size});
    unsigned char* at = region + used;
    used += size;
    return at;
}

void MemoryScan::addBytes(const QString& name, const void* bytes, size_t size)
{
    unsigned char* at = reserve(name, size);
    std::memcpy(at, bytes, size);
    mask(at, size);
}

void MemoryScan::addText(const QString& name, const char* text, size_t size)
{
    addBytes(name, text, size);
    // Low byte first, as a little-endian QChar lies in memory: "P" becomes 50 00.
    unsigned char* wide = reserve(name + " (UTF-16)", 2 * size);
    for (size_t i = 0; i < size; ++i) {
        wide[2 * i] = uchar(text[i]);
        wide[2 * i + 1] = 0;
    }
    mask(wide, 2 * size);
}

void MemoryScan::addHex(const QString& name, const unsigned char* bytes, size_t size)
{
    for (const char* digits : {"0123456789abcdef", "0123456789ABCDEF"}) {
        // Written straight into the masked space, so that no plain copy is
        // made on the way.
        unsigned char* narrow = reserve(name, 2 * size);
        // The region never moves, so narrow stays valid across this second reservation.
        unsigned char* wide = reserve(name + " (UTF-16)", 4 * size);
        for (size_t i = 0; i < 2 * size; ++i) {
            // Even i takes the high half of a byte, odd i the low: 0x3F gives "3", then "f" or
            // "F". A 32-byte key fills 64 + 128 bytes for each case.
            narrow[i] = uchar(digits[(bytes[i / 2] >> (i % 2 ? 0 : 4)) & 15]);
            wide[2 * i] = narrow[i];
            wide[2 * i + 1] = 0;
        }
        // Masked only after the loop, because wide is copied from the plain digits in narrow.
        mask(narrow, 2 * size);
        mask(wide, 4 * size);
    }
}

QString MemoryScan::unmaskedText(const QString& name) const
{
    for (const Needle& needle : needles) {
        if (needle.name != name)
            continue;
        // Filled in place, so the returned string is the only plain copy made here. An unknown
        // name gives a null string.
        QString text(int(needle.size), Qt::Uninitialized);
        for (size_t i = 0; i < needle.size; ++i)
            text[int(i)] = QChar(uchar(region[needle.offset + i] ^ MASK));
        return text;
    }
    return QString();
}

void MemoryScan::scanRange(quintptr begin, quintptr end, int memory, const char* mapping, QStringList& found) const
{
    size_t longest = 0;
    for (const Needle& needle : needles)
        longest = std::max(longest, needle.size);
    unsigned char* chunk = region + NEEDLE_SPACE + MAPS_SPACE;
    for (quintptr at = begin; at < end;) {
        const size_t wanted = std::min<size_t>(CHUNK, end - at);
        // The offset in /proc/self/mem is the address itself. An unreadable page gives an error
        // here, where reading through a pointer would crash.
        const ssize_t got = pread(memory, chunk, wanted, off_t(at));
        if (got <= 0)
            return;
        mask(chunk, size_t(got));
        for (const Needle& needle : needles) {
            const void* hit = memmem(chunk, size_t(got), region + needle.offset, needle.size);
            if (hit) {
                const quintptr where = at + quintptr(static_cast<const unsigned char*>(hit) - chunk);
                found << QString("%1 at 0x%2 in %3")
                             .arg(needle.name, QString::number(where, 16), QString::fromLatin1(mapping));
            }
        }
        // Overlapping reads, so that a secret across a chunk border is seen.
        if (size_t(got) < wanted || at + size_t(got) >= end)
            break;
        // With a longest needle of 64 bytes the step is 1048576 - 63 = 1048513, the first offset
        // at which 64 bytes no longer fit in the chunk. Needles fit in 64 KiB, so the step stays
        // positive.
        at += size_t(got) - (longest - 1);
    }
}

// Nothing is allocated on the heap from here until a secret is found: a
// freed block that still holds one would be handed out again and
// overwritten before it is read.
QStringList MemoryScan::scan() const
{
    char* maps = reinterpret_cast<char*>(region + NEEDLE_SPACE);
    const int mapsFile = open("/proc/self/maps", O_RDONLY);
    size_t length = 0;
    // One read may return only part of the table, hence the loop; a byte is kept free for the
    // terminator.
    for (ssize_t got = 1; mapsFile >= 0 && got > 0 && length + 1 < MAPS_SPACE; length += size_t(got))
        got = read(mapsFile, maps + length, MAPS_SPACE - 1 - length);
    if (mapsFile >= 0)
        close(mapsFile);
    maps[length] = '\0';
    const int memory = open("/proc/self/mem", O_RDONLY);
    // A table that fills its space may be cut short, so it counts as a failure rather than passing
    // for a full search.
    if (mapsFile < 0 || memory < 0 || length + 1 >= MAPS_SPACE)
        return {"/proc/self/maps or /proc/self/mem cannot be read"};

    const quintptr own = quintptr(region);
    QStringList found;
    // "begin-end perms offset device inode path", one mapping a line.
    for (char* line = maps; *line;) {
        char* next = std::strchr(line, '\n');
        if (next)
            *next = '\0';
        char* cursor = line;
        // For "7f00-8f00 rw-p" this gives 0x7f00, the next line skips the dash and gives 0x8f00,
        // and cursor is left at " rw-p".
        const quintptr begin = std::strtoull(cursor, &cursor, 16);
        const quintptr end = std::strtoull(cursor + 1, &cursor, 16);
        // Secrets are only ever written to writable memory.
        if (std::strncmp(cursor, " rw", 3) == 0) {
            // The kernel may merge the masked space with a neighbouring
            // mapping, so only its own addresses are left out.
            if (begin <= own && own < end) {
                // Either side may be empty, in which case scanRange reads nothing.
                scanRange(begin, own, memory, line, found);
                scanRange(own + REGION, end, memory, line, found);
            } else {
                scanRange(begin, end, memory, line, found);
            }
        }
        line = next ? next + 1 : line + std::strlen(line);
    }
    close(memory);
    return found;
}
