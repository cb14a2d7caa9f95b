#pragma once

#include "Crypto/PrivateKeyText.h"
#include "Wallet/WalletKey.h"

#include <QByteArray>
#include <QVector>

#include <vector>

// The private keys of a key file: one WIF or "PVT_K1_" text a line, blank
// lines skipped, spaces and a carriage return around a text ignored. Lines
// count from 1.
struct KeyList {
    // Each distinct key, in line order, with the WIF text to store it under:
    // a WIF line as written, a "PVT_K1_" line turned into WIF.
    std::vector<WalletKey> keys;
    QVector<int> keyLines;
    // Lines that are no private key, and why.
    QVector<QPair<int, PrivateKeyFault>> faults;
    // Lines whose key an earlier line already gave: (line, earlier line).
    QVector<QPair<int, int>> repeats;
};

// Reads every line, deriving each key's public key (a point multiplication a
// line, run on every core).
void readKeyList(const QByteArray& text, KeyList& list);
