// Constant-time check of key derivation, key generation, signing, reading
// private key texts (WIF and "PVT_K1_") and deriving a wallet's cipher key, in the
// manner of libsecp256k1's ctime_tests, on the Crypto library as it ships.
// Run under valgrind memcheck: the
// private key and every random byte the library draws are marked undefined,
// so memcheck reports each branch taken and each memory address computed
// from them ("Conditional jump or move depends on uninitialised value",
// "Use of uninitialised value of size 8"). Values that are public by design
// are declassified below before anything looks at them; those the library
// declassifies itself come through the hooks installed in main.
//
//   valgrind --error-exitcode=1 CtimeCheck            expects no report
//   valgrind --error-exitcode=1 CtimeCheck --leaky    must report (the marking works)

#include "Crypto/CheckedBase58.h"
#include "Crypto/Declassify.h"
#include "Crypto/EosKey.h"
#include "Crypto/PrivateKeyText.h"
#include "Crypto/Sha256.h"
#include "Crypto/Sha512.h"
#include "Crypto/Util.h"
#include "Crypto/uECC.h"

#include <valgrind/memcheck.h>

#include <cstdio>
#include <cstring>

namespace {

int randomDraws = 0;

void classify(const void* data, size_t size)
{
    VALGRIND_MAKE_MEM_UNDEFINED(data, size);
}
void declassify(const void* data, size_t size)
{
    VALGRIND_MAKE_MEM_DEFINED(data, size);
}

bool fail(const char* what)
{
    std::fprintf(stderr, "CtimeCheck: %s\n", what);
    return false;
}

bool checkPublicKeyDerivation(const uint8_t key[32])
{
    uint8_t publicKey[64];
    int valid = uECC_compute_public_key(key, publicKey);
    declassify(&valid, sizeof valid);
    declassify(publicKey, sizeof publicKey); // the public key is public
    return valid == 1 || fail("uECC_compute_public_key refused a valid key");
}

bool checkSigning(const uint8_t key[32])
{
    uint8_t digest[32], signature[64];
    sha256_Raw("ctime check", 11, digest);
    const int drawsBefore = randomDraws;
    int recoveryId = uECC_sign_forbc(key, digest, signature);
    declassify(&recoveryId, sizeof recoveryId); // part of the signature
    declassify(signature, sizeof signature);
    if (recoveryId < 0 || recoveryId > 3)
        return fail("uECC_sign_forbc failed");
    // Nonces and blinding must come through the marked random source, or
    // this check would not see them.
    return randomDraws > drawsBefore + 1 || fail("uECC_sign_forbc drew no nonce and blinding");
}

// Whether two secret buffers are equal, as a public verdict.
bool sameSecret(const uint8_t* a, const uint8_t* b, size_t size)
{
    bool same = ecc::equalConstantTime(a, b, size);
    declassify(&same, sizeof same);
    return same;
}

// Both WIF readers on the text of a secret key: only whether the text is a
// key and the public key may be known.
bool checkWifReading(const eos_key& pair)
{
    const std::string_view wif(pair.wif_private_key.data(), pair.wif_private_key.size());
    const SecretBytes key = eos_key::get_private_key_by_wif(wif);
    if (key.size() != 32 || !sameSecret(key.data(), pair.private_key.data(), 32))
        return fail("get_private_key_by_wif did not read the key back");
    const std::string publicText = eos_key::get_eos_public_key_by_wif(wif);
    return publicText == pair.eos_public_key || fail("get_eos_public_key_by_wif named another key");
}

// The bulk reader on a secret text: only its form, its verdict and the
// public key may be known.
bool readsAs(std::string_view text, PrivateKeyFault expected, const std::string& publicKey)
{
    const PrivateKeyReading reading = read_private_key_text(text);
    if (reading.fault != expected)
        return fail("read_private_key_text gave another verdict");
    return reading.publicKey == publicKey || fail("read_private_key_text named another key");
}

// "PVT_K1_" text of a key whose bytes are still public, marked secret once
// it is made: the text is what the reader is given.
std::string secretK1Text(const uint8_t key[32])
{
    std::string text = checked_base58_text("PVT_K1_", key, 32, "K1");
    classify(&text[0], text.size());
    return text;
}

bool checkKeyTextReading(const eos_key& pair)
{
    const std::string_view wif(pair.wif_private_key.data(), pair.wif_private_key.size());
    if (!readsAs(wif, PrivateKeyFault::none, pair.eos_public_key))
        return false;
    uint8_t key[32], publicKey[64];
    sha256_Raw("ferrowick ctime check PVT_K1 key", 32, key);
    if (!uECC_compute_public_key(key, publicKey))
        return fail("the PVT_K1 key is no key");
    const std::string publicText = eos_key::get_eos_public_key_by_private_key(SecretBytes(key, key + 32));
    std::string text = secretK1Text(key);
    if (text.empty() || !readsAs(text, PrivateKeyFault::none, publicText))
        return false;
    // A digit changed inside the checksum: read all the way, refused.
    declassify(&text.back(), 1);
    text.back() = text.back() == '2' ? '3' : '2';
    classify(&text.back(), 1);
    return readsAs(text, PrivateKeyFault::wrongChecksum, std::string());
}

// A wallet's cipher key is the SHA-512 of its password, and unlocking
// compares the digest the container holds with the password's. (The table
// AES that then runs under the key indexes its tables with key bytes; it is
// not part of this check.)
bool checkWalletKey()
{
    char password[53] = "PW";
    std::memset(password + 2, 'k', 51);
    classify(password, sizeof password);
    sha512 digest, again;
    digest.hash(password, sizeof password);
    again.hash(password, sizeof password);
    bool same = digest == again;
    declassify(&same, sizeof same);
    return same || fail("a password gave two digests");
}

// A new key pair: random key bytes, its public key and both text forms. The
// WIF text and the private key stay secret; only the public forms are
// declassified.
bool checkNewKey()
{
    const int drawsBefore = randomDraws;
    eos_key pair;
    declassify(pair.eos_public_key.data(), pair.eos_public_key.size());
    declassify(pair.public_key.data(), pair.public_key.size());
    if (randomDraws == drawsBefore)
        return fail("eos_key drew no random bytes");
    if (pair.public_key.size() != 64 || pair.eos_public_key.size() != 53)
        return fail("eos_key made no key pair");
    if (pair.wif_private_key.size() != 51 || pair.private_key.size() != 32)
        return fail("eos_key made no private key texts");
    return checkSigning(pair.private_key.data()) && checkWifReading(pair) && checkKeyTextReading(pair);
}

// Deliberately branches on a secret byte: memcheck must report it.
void leaky(const uint8_t key[32])
{
    if (key[0] & 1)
        std::puts("odd key");
}

// The library's random bytes, marked secret as they are handed out.
void drawn(const void* data, size_t size)
{
    ++randomDraws;
    classify(data, size);
}

} // namespace

int main(int argc, char** argv)
{
    if (!RUNNING_ON_VALGRIND) {
        std::fprintf(stderr, "CtimeCheck: run this under valgrind memcheck\n");
        return 2;
    }
    ecc::ctimeHooks.declassify = declassify;
    ecc::ctimeHooks.drawn = drawn;
    uint8_t key[32];
    sha256_Raw("ferrowick ctime check key", 25, key);
    classify(key, sizeof key);

    if (argc > 1 && std::strcmp(argv[1], "--leaky") == 0) {
        leaky(key);
        return 0;
    }
    const bool ok = checkPublicKeyDerivation(key) && checkSigning(key) && checkNewKey() && checkWalletKey();
    return ok ? 0 : 1;
}
