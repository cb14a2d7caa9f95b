#pragma once

#include "Crypto/SecretBytes.h"

#include <QMap>
#include <QString>

// Tests write key maps as plain texts; containers hold secret ones.
QMap<QString, SecretText> secretKeys(const QMap<QString, QString>& keys);
QMap<QString, QString> plainKeys(const QMap<QString, SecretText>& keys);
