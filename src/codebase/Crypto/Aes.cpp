#include "Crypto/Aes.h"
#include "Crypto/AesNi.h"
#include "Crypto/CpuFeatures.h"

#include "Crypto/Cleanse.h"
#include "Crypto/Util.h"

#include <cstddef>

// Table-driven AES: each round is sixteen lookups into tables that combine
// SubBytes, ShiftRows and MixColumns. The tables are built by the compiler
// from the field arithmetic, so no constant is typed in by hand.
//
// The lookups are indexed by key-dependent bytes. Every call first reads
// each cache line of the tables it uses, so that the first blocks do not
// take longer or shorter depending on which lines those bytes select.

namespace {

using ecc::loadBe32;
using ecc::loadLe32;
using ecc::storeBe32;
using ecc::storeLe32;

constexpr uint8_t xtime(uint8_t x)
{
    return uint8_t((x << 1) ^ ((x >> 7) * 0x1b));
}

constexpr uint8_t multiply(uint8_t a, uint8_t b)
{
    uint8_t product = 0;
    for (; b; b >>= 1, a = xtime(a))
        if (b & 1)
            product ^= a;
    return product;
}

// x^254 is the multiplicative inverse in GF(2^8), and 0 for 0.
constexpr uint8_t inverse(uint8_t x)
{
    uint8_t result = 1;
    uint8_t power = x;
    for (int e = 254; e; e >>= 1, power = multiply(power, power))
        if (e & 1)
            result = multiply(result, power);
    return result;
}

constexpr uint8_t rotl8(uint8_t x, int n)
{
    return uint8_t((x << n) | (x >> (8 - n)));
}

constexpr uint8_t substitute(uint8_t x)
{
    uint8_t b = inverse(x);
    return uint8_t(b ^ rotl8(b, 1) ^ rotl8(b, 2) ^ rotl8(b, 3) ^ rotl8(b, 4) ^ 0x63);
}

constexpr uint32_t rotr(uint32_t x, int n)
{
    return (x >> n) | (x << ((32 - n) & 31));
}

constexpr uint32_t column(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    return uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(c) << 8 | d;
}

// Encryption keeps each column as a little-endian word, row 0 in the low
// byte, so that taking a row's byte is a byte move. Its table has one 8-byte
// entry per x, the column (2s, s, s, 3s) for s = S(x) twice over: the four
// bytes at offset (4 - r) % 4 are that column rotated for a byte of row r,
// so one table serves all four rows and a lookup is one load.
struct Tables {
    uint8_t enc[256][8];
    uint32_t dec[4][256]; // dec[0][x] = (14v, 9v, 13v, 11v) for v = S^-1(x); dec[i] = dec[0] rotated by 8i bits
    uint8_t sbox[256];
    uint8_t invSbox[256];
};

constexpr Tables makeTables()
{
    Tables t {};
    for (int x = 0; x < 256; ++x) {
        uint8_t s = substitute(uint8_t(x));
        t.sbox[x] = s;
        t.invSbox[s] = uint8_t(x);
    }
    for (int x = 0; x < 256; ++x) {
        uint8_t s = t.sbox[x];
        uint8_t v = t.invSbox[x];
        const uint8_t e[4] = {multiply(s, 2), s, s, multiply(s, 3)};
        uint32_t d = column(multiply(v, 14), multiply(v, 9), multiply(v, 13), multiply(v, 11));
        for (int i = 0; i < 4; ++i) {
            t.enc[x][i] = t.enc[x][i + 4] = e[i];
            t.dec[i][x] = rotr(d, 8 * i);
        }
    }
    return t;
}

alignas(64) constexpr Tables tables = makeTables();

constexpr const uint32_t* Td0 = tables.dec[0];
constexpr const uint32_t* Td1 = tables.dec[1];
constexpr const uint32_t* Td2 = tables.dec[2];
constexpr const uint32_t* Td3 = tables.dec[3];

void touch(const void* table, size_t bytes)
{
    const volatile uint8_t* p = static_cast<const volatile uint8_t*>(table);
    for (size_t i = 0; i < bytes; i += 64)
        (void)p[i];
}

inline uint32_t byte0(uint32_t x)
{
    return x >> 24;
}
inline uint32_t byte1(uint32_t x)
{
    return (x >> 16) & 0xff;
}
inline uint32_t byte2(uint32_t x)
{
    return (x >> 8) & 0xff;
}
inline uint32_t byte3(uint32_t x)
{
    return x & 0xff;
}

inline uint32_t subWord(uint32_t w)
{
    const uint8_t* s = tables.sbox;
    return column(s[byte0(w)], s[byte1(w)], s[byte2(w)], s[byte3(w)]);
}

// InvMixColumns of one column word, for the round keys of the equivalent
// inverse cipher.
uint32_t invMixColumn(uint32_t w)
{
    uint8_t a = uint8_t(byte0(w)), b = uint8_t(byte1(w)), c = uint8_t(byte2(w)), d = uint8_t(byte3(w));
    return column(multiply(a, 14) ^ multiply(b, 11) ^ multiply(c, 13) ^ multiply(d, 9),
        multiply(a, 9) ^ multiply(b, 14) ^ multiply(c, 11) ^ multiply(d, 13),
        multiply(a, 13) ^ multiply(b, 9) ^ multiply(c, 14) ^ multiply(d, 11),
        multiply(a, 11) ^ multiply(b, 13) ^ multiply(c, 9) ^ multiply(d, 14));
}

struct Block {
    uint32_t s0, s1, s2, s3;
};

// A block as four column words in the byte order of Load and Store:
// big-endian for decryption, little-endian for the encryption's tables.
template<uint32_t (*Load)(const uint8_t*)> inline Block loadBlock(const uint8_t* p)
{
    return {Load(p), Load(p + 4), Load(p + 8), Load(p + 12)};
}

template<void (*Store)(uint8_t*, uint32_t)> inline void storeBlock(uint8_t* p, const Block& b)
{
    Store(p, b.s0);
    Store(p + 4, b.s1);
    Store(p + 8, b.s2);
    Store(p + 12, b.s3);
}

inline Block xorBlocks(const Block& a, const Block& b)
{
    return {a.s0 ^ b.s0, a.s1 ^ b.s1, a.s2 ^ b.s2, a.s3 ^ b.s3};
}

// The contribution of byte x of row r to its column of the next state.
inline uint32_t te(const uint8_t (*enc)[8], uint32_t x, int row)
{
    return loadLe32(&enc[x][(4 - row) & 3]);
}

// A value the compiler must take as it is, without knowing where it came
// from and so without rearranging the arithmetic that made it.
template<typename T> inline T opaque(T x)
{
    __asm__("" : "+r"(x));
    return x;
}

// rk holds the round keys as little-endian column words.
inline Block encryptBlock(const uint32_t* rk, Block in)
{
    // Left to itself, the compiler gives each byte offset into the table its
    // own base register, and runs out of registers.
    const uint8_t(*enc)[8] = opaque(tables.enc);
    uint32_t s0 = in.s0 ^ rk[0], s1 = in.s1 ^ rk[1], s2 = in.s2 ^ rk[2], s3 = in.s3 ^ rk[3];
    // Each round waits on its longest chain of XORs. The compiler would put
    // all five terms in one; two halves finish two XORs sooner.
    auto round = [enc](uint32_t k, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        return opaque(k ^ te(enc, a & 0xff, 0) ^ te(enc, (b >> 8) & 0xff, 1)) ^
            opaque(te(enc, d >> 24, 3) ^ te(enc, (c >> 16) & 0xff, 2));
    };
    for (int r = 1; r < 10; ++r) {
        rk += 4;
        uint32_t t0 = round(rk[0], s0, s1, s2, s3);
        uint32_t t1 = round(rk[1], s1, s2, s3, s0);
        uint32_t t2 = round(rk[2], s2, s3, s0, s1);
        uint32_t t3 = round(rk[3], s3, s0, s1, s2);
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    // The last round has no MixColumns: S(x) is byte 1 of x's table entry, so
    // the final bytes come from the table already in cache.
    auto last = [enc](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        const auto s = [enc](uint32_t x) { return uint32_t(enc[x][1]); };
        return s(a & 0xff) | s((b >> 8) & 0xff) << 8 | s((c >> 16) & 0xff) << 16 | s(d >> 24) << 24;
    };
    return {last(s0, s1, s2, s3) ^ rk[0], last(s1, s2, s3, s0) ^ rk[1], last(s2, s3, s0, s1) ^ rk[2],
        last(s3, s0, s1, s2) ^ rk[3]};
}

// dk holds the round keys of the equivalent inverse cipher, last round first.
// CBC decryption chains only the XOR after the block cipher, so the blocks
// of a group go through the rounds side by side and their table lookups
// overlap instead of waiting on one another.
template<size_t N> inline void decryptBlocks(const uint32_t* dk, Block (&b)[N])
{
    for (Block& x : b)
        x = {x.s0 ^ dk[0], x.s1 ^ dk[1], x.s2 ^ dk[2], x.s3 ^ dk[3]};
    for (int round = 1; round < 10; ++round) {
        dk += 4;
        for (Block& x : b) {
            const uint32_t s0 = x.s0, s1 = x.s1, s2 = x.s2, s3 = x.s3;
            x.s0 = Td0[byte0(s0)] ^ Td1[byte1(s3)] ^ Td2[byte2(s2)] ^ Td3[byte3(s1)] ^ dk[0];
            x.s1 = Td0[byte0(s1)] ^ Td1[byte1(s0)] ^ Td2[byte2(s3)] ^ Td3[byte3(s2)] ^ dk[1];
            x.s2 = Td0[byte0(s2)] ^ Td1[byte1(s1)] ^ Td2[byte2(s0)] ^ Td3[byte3(s3)] ^ dk[2];
            x.s3 = Td0[byte0(s3)] ^ Td1[byte1(s2)] ^ Td2[byte2(s1)] ^ Td3[byte3(s0)] ^ dk[3];
        }
    }
    dk += 4;
    const uint8_t* v = tables.invSbox;
    auto last = [v](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        return column(v[byte0(a)], v[byte1(b)], v[byte2(c)], v[byte3(d)]);
    };
    for (Block& x : b)
        x = {last(x.s0, x.s3, x.s2, x.s1) ^ dk[0], last(x.s1, x.s0, x.s3, x.s2) ^ dk[1],
            last(x.s2, x.s1, x.s0, x.s3) ^ dk[2], last(x.s3, x.s2, x.s1, x.s0) ^ dk[3]};
}

// Decrypts N consecutive blocks from in to out, which may be in: all N are
// read before any is written. chain is the cipher block before them on
// entry and their last cipher block on return.
template<size_t N> inline void decryptGroup(const uint32_t* dk, const uint8_t* in, uint8_t* out, Block& chain)
{
    Block cipher[N], plain[N];
    for (size_t i = 0; i < N; ++i)
        cipher[i] = plain[i] = loadBlock<loadBe32>(in + 16 * i);
    decryptBlocks(dk, plain);
    for (size_t i = 0; i < N; ++i) {
        storeBlock<storeBe32>(out + 16 * i, xorBlocks(plain[i], chain));
        chain = cipher[i];
    }
}

// Three blocks side by side run fastest: with four the state no longer
// fits in registers.
constexpr size_t GROUP = 3;

size_t blockCount(uint32_t length)
{
    return (size_t(length) + 15) / 16;
}

} // namespace

void AES_init_ctx_iv(AES_ctx* ctx, const uint8_t key[16], const uint8_t iv[16])
{
    touch(tables.sbox, sizeof tables.sbox);
    uint32_t* w = ctx->roundKeys;
    for (int i = 0; i < 4; ++i)
        w[i] = loadBe32(key + 4 * i);
    uint32_t rcon = 0x01;
    for (int i = 4; i < 44; ++i) {
        uint32_t t = w[i - 1];
        if (i % 4 == 0) {
            t = subWord(rotr(t, 24)) ^ (rcon << 24);
            rcon = xtime(uint8_t(rcon));
        }
        w[i] = w[i - 4] ^ t;
    }
    for (int i = 0; i < 16; ++i)
        ctx->iv[i] = iv[i];
}

void AES_CBC_encrypt_buffer(AES_ctx* ctx, uint8_t* buf, uint32_t length)
{
    if (cpuFeatures().aes)
        return aesCbcEncryptNi(ctx->roundKeys, ctx->iv, buf, blockCount(length));
    touch(tables.enc, sizeof tables.enc);
    // The context's round keys are big-endian words, as the decryption and
    // the AES-NI code take them.
    uint32_t ek[44];
    for (int i = 0; i < 44; ++i) {
        uint8_t bytes[4];
        storeBe32(bytes, ctx->roundKeys[i]);
        ek[i] = loadLe32(bytes);
    }
    Block chain = loadBlock<loadLe32>(ctx->iv);
    for (size_t n = blockCount(length); n; --n, buf += 16) {
        chain = encryptBlock(ek, xorBlocks(loadBlock<loadLe32>(buf), chain));
        storeBlock<storeLe32>(buf, chain);
    }
    storeBlock<storeLe32>(ctx->iv, chain);
    memory_cleanse(ek, sizeof ek);
}

void AES_CBC_decrypt_buffer(AES_ctx* ctx, uint8_t* buf, uint32_t length)
{
    AES_CBC_decrypt(ctx, buf, buf, length);
}

void AES_CBC_decrypt(AES_ctx* ctx, const uint8_t* in, uint8_t* out, uint32_t length)
{
    if (cpuFeatures().vaes)
        return aesCbcDecryptVaes(ctx->roundKeys, ctx->iv, in, out, blockCount(length));
    if (cpuFeatures().aes)
        return aesCbcDecryptNi(ctx->roundKeys, ctx->iv, in, out, blockCount(length));
    touch(tables.dec, sizeof tables.dec);
    touch(tables.invSbox, sizeof tables.invSbox);
    uint32_t dk[44];
    for (int round = 0; round <= 10; ++round)
        for (int i = 0; i < 4; ++i) {
            uint32_t k = ctx->roundKeys[4 * (10 - round) + i];
            dk[4 * round + i] = round == 0 || round == 10 ? k : invMixColumn(k);
        }

    Block chain = loadBlock<loadBe32>(ctx->iv);
    size_t n = blockCount(length);
    for (; n >= GROUP; n -= GROUP, in += 16 * GROUP, out += 16 * GROUP)
        decryptGroup<GROUP>(dk, in, out, chain);
    for (; n; --n, in += 16, out += 16)
        decryptGroup<1>(dk, in, out, chain);
    storeBlock<storeBe32>(ctx->iv, chain);
    memory_cleanse(dk, sizeof dk);
}
