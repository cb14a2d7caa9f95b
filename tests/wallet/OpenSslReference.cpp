/*
 * Computes digests, AES blocks, Base58 values and secp256k1 verdicts with OpenSSL alone, to be
 * held against the wallet's own results. The exported functions are thin: hashing and AES each go
 * through one shared helper. A signature check chains three: the public point is worked out from
 * the private key, made into an EVP key, and asked to verify r and s once they are re-encoded as
 * DER. The functions share no state.
 */
#include "OpenSslReference.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/param_build.h>

#include <memory>

namespace openssl {

namespace {

// The deleter is a type that carries the address of Free, so the pointer stores nothing extra and
// calls Free when it goes out of scope.
template<typename T, void (*Free)(T*)> using Owned = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;

const unsigned char* bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// The buffer is sized from the algorithm before hashing: 32 bytes for SHA-256, 64 for SHA-512.
QByteArray digest(const EVP_MD* md, const QByteArray& data)
{
    QByteArray out(EVP_MD_get_size(md), '\0');
    unsigned int length = 0;
    EVP_Digest(
        data.constData(), size_t(data.size()), reinterpret_cast<unsigned char*>(out.data()), &length, md, nullptr);
    return out;
}

// Key and iv must each hold at least 16 bytes, since OpenSSL reads that many through bare
// pointers.
QByteArray aes128Cbc(bool encrypt, const QByteArray& key, const QByteArray& iv, const QByteArray& blocks)
{
    Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> ctx(EVP_CIPHER_CTX_new());
    EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, bytes(key), bytes(iv), encrypt ? 1 : 0);
    // Padding is on by default and would add a block when encrypting. Without it the output is
    // exactly as long as the input.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    // EVP_CipherUpdate may need room for one block more than its input; the resize below trims the
    // rest.
    QByteArray out(blocks.size() + 16, '\0');
    int length = 0;
    int last = 0;
    EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &length, bytes(blocks), blocks.size());
    EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + length, &last);
    out.resize(length + last);
    return out;
}

// The uncompressed SEC 1 point of a private key.
QByteArray publicPoint(const QByteArray& privateKey)
{
    Owned<EC_GROUP, EC_GROUP_free> group(EC_GROUP_new_by_curve_name(NID_secp256k1));
    Owned<EC_POINT, EC_POINT_free> point(EC_POINT_new(group.get()));
    Owned<BIGNUM, BN_free> scalar(BN_bin2bn(bytes(privateKey), privateKey.size(), nullptr));
    // The third argument multiplies the curve's generator, which gives the public point.
    EC_POINT_mul(group.get(), point.get(), scalar.get(), nullptr, nullptr, nullptr);
    // One form byte, then 32 bytes each of x and y.
    QByteArray out(65, '\0');
    EC_POINT_point2oct(group.get(), point.get(), POINT_CONVERSION_UNCOMPRESSED,
        reinterpret_cast<unsigned char*>(out.data()), size_t(out.size()), nullptr);
    return out;
}

// The point alone does not name its curve, so the group name goes in beside it.
Owned<EVP_PKEY, EVP_PKEY_free> verifyingKey(const QByteArray& point)
{
    Owned<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free> build(OSSL_PARAM_BLD_new());
    OSSL_PARAM_BLD_push_utf8_string(build.get(), OSSL_PKEY_PARAM_GROUP_NAME, "secp256k1", 0);
    OSSL_PARAM_BLD_push_octet_string(build.get(), OSSL_PKEY_PARAM_PUB_KEY, point.constData(), size_t(point.size()));
    Owned<OSSL_PARAM, OSSL_PARAM_free> params(OSSL_PARAM_BLD_to_param(build.get()));
    Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* key = nullptr;
    EVP_PKEY_fromdata_init(ctx.get());
    EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get());
    return Owned<EVP_PKEY, EVP_PKEY_free>(key);
}

QByteArray derSignature(const QByteArray& rs)
{
    Owned<ECDSA_SIG, ECDSA_SIG_free> sig(ECDSA_SIG_new());
    // set0 hands both numbers to sig, which frees them; wrapping them in Owned as well would free
    // them twice. rs must hold 64 bytes.
    ECDSA_SIG_set0(sig.get(), BN_bin2bn(bytes(rs), 32, nullptr), BN_bin2bn(bytes(rs) + 32, 32, nullptr));
    unsigned char* der = nullptr;
    // A null der makes OpenSSL allocate the buffer, so it is copied and then released with
    // OPENSSL_free.
    const int length = i2d_ECDSA_SIG(sig.get(), &der);
    QByteArray out(reinterpret_cast<const char*>(der), length);
    OPENSSL_free(der);
    return out;
}

} // namespace

QByteArray sha256(const QByteArray& data)
{
    return digest(EVP_sha256(), data);
}

QByteArray sha512(const QByteArray& data)
{
    return digest(EVP_sha512(), data);
}

QByteArray aes128CbcEncrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& blocks)
{
    return aes128Cbc(true, key, iv, blocks);
}

QByteArray aes128CbcDecrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& blocks)
{
    return aes128Cbc(false, key, iv, blocks);
}

// Reads digits from the left, multiplying by 58 each time: "21" gives 1, then 1 * 58 + 0 = 58,
// which is 00 3a in two bytes. A character outside the alphabet gives an empty result.
QByteArray base58Decode(const QByteArray& text, int size)
{
    static const QByteArray alphabet = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
    Owned<BIGNUM, BN_free> value(BN_new());
    BN_zero(value.get());
    for (char c : text) {
        const int digit = alphabet.indexOf(c);
        if (digit < 0)
            return QByteArray();
        BN_mul_word(value.get(), 58);
        BN_add_word(value.get(), static_cast<BN_ULONG>(digit));
    }
    QByteArray out(size, '\0');
    // BN_bn2binpad returns -1 when the value needs more than size bytes.
    if (BN_bn2binpad(value.get(), reinterpret_cast<unsigned char*>(out.data()), size) != size)
        return QByteArray();
    return out;
}

// The digest is verified as it is, not hashed again. Only a result of 1 counts, so an OpenSSL
// error reads as false just like a mismatch.
bool verifySecp256k1(const QByteArray& privateKey, const QByteArray& digest, const QByteArray& rs)
{
    const auto key = verifyingKey(publicPoint(privateKey));
    Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
    const QByteArray der = derSignature(rs);
    return EVP_PKEY_verify_init(ctx.get()) == 1 &&
        EVP_PKEY_verify(ctx.get(), bytes(der), size_t(der.size()), bytes(digest), size_t(digest.size())) == 1;
}

} // namespace openssl
