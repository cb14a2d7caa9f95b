#pragma once

#include <cstddef>
#include <cstdint>

// secp256k1 (SEC 2) keys and ECDSA signatures (SEC 1) in the form the chain
// takes: canonical, low s, with a recovery id. All numbers are big-endian.
// Private key: 32 bytes, valid when 1 <= d < n. Public key: 64 bytes, x then
// y. Compressed public key: 33 bytes, 0x02 or 0x03 by the parity of y, then x.
// Signature: 64 bytes, r then s. Recovery id: 0 to 3, or -1 for none.
//
// The operations on a private key or a nonce are constant time in them.

// Derives the public key; 0, writing nothing, when the private key is not
// valid, else 1.
int uECC_compute_public_key(const uint8_t private_key[32], uint8_t public_key[64]);
// The same for count keys at once, which share the inversion that takes each
// point to affine coordinates: valid[i] is 1 when private_keys[i] is valid
// and public_keys[i] written, else 0. Constant time in each key; which keys
// are valid is made public, as it is by the one-key call.
void uECC_compute_public_keys(const uint8_t (*private_keys)[32], uint8_t (*public_keys)[64], int* valid, size_t count);

void uECC_compress(const uint8_t public_key[64], uint8_t compressed[33]);

// The point with the x of the compressed key and y of the parity its first
// byte gives. Whether x belongs to a curve point is not checked: for one that
// does not, the 64 bytes written are no curve point and match no key.
void uECC_decompress(const uint8_t compressed[33], uint8_t public_key[64]);

// 1 when the compressed key names a curve point: its first byte is 2 or 3
// and its x is below p with x^3 + 7 a square; else 0. Variable time: a
// public key is public.
int uECC_valid_compressed_var(const uint8_t compressed[33]);

// Signs a 32-byte digest with fresh random nonces until the signature is
// canonical (r and s each at least 2^248 and below 2^255) and has s below
// n / 2; returns its recovery id, or -1 when the private key is not valid, the
// random source fails throughout, or 2000 tries found no canonical signature.
int uECC_sign_forbc(const uint8_t private_key[32], const uint8_t digest[32], uint8_t signature[64]);

// The recovery id for which the signature over the digest yields this public
// key, or -1 when there is none, r or s is not in [1, n - 1], or the public
// key is not a curve point.
int checkSignature(const uint8_t public_key[64], const uint8_t digest[32], const uint8_t signature[64]);

// Fills size bytes from the operating system's random device; 1 on success,
// 0 when the device cannot be opened or read.
int system_rng(uint8_t* destination, uint32_t size);
