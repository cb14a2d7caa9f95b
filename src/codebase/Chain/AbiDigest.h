#pragma once

#include "Chain/AbiModel.h"

#include <QByteArray>
#include <QString>

// The ABI in the chain's binary form, as get_raw_abi returns it: error
// messages and ABI extensions, which the model does not keep, are written
// as empty lists, as nodes store them for ABIs that set none.
QByteArray abiBinary(const AbiModel& model);
// The SHA-256 of abiBinary, as 64 lowercase hexadecimal digits: the
// abi_hash a node names for the same ABI.
QString abiDigest(const AbiModel& model);
