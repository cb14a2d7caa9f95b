#pragma once

#include "Chain/AbiModel.h"

#include <QByteArray>
#include <QString>

// The ABI in the chain's binary form, as setabi takes it and get_raw_abi
// returns it: every list, variants and action results too, whatever the
// version, as nodes write an ABI they were given as JSON.
QByteArray abiBinary(const AbiModel& model);
// The SHA-256 of abiBinary, as 64 lowercase hexadecimal digits: the
// abi_hash a node names for the same ABI.
QString abiDigest(const AbiModel& model);
