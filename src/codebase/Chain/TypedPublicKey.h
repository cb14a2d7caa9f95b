#pragma once

#include <QString>

// A public key as a user typed or pasted it, read strictly: the "EOS" or
// "PUB_K1_" text with its checksum, of a key that is a point of the curve,
// so that an account given it can be signed for.
struct TypedPublicKey {
    // What is wrong with the text, as a sentence about "the text" that never
    // repeats it (a private key pasted by mistake is not shown again); empty
    // when it is a key.
    QString problem;
    // The key's "EOS" text, the form wallets keep; empty unless it is a key.
    QString legacy;
};

// Surrounding white space is not part of the key.
TypedPublicKey readTypedPublicKey(const QString& text);
