#pragma once

#include "Chain/Abi.h"

#include <QJsonValue>

// The arguments of an action as a JSON object to fill in: each field holds
// a placeholder of its type ("" for a name, 0 for an integer, "0.0000 SYS"
// for an asset, [] for an array, null for an optional or extension, an
// object for a struct, the first alternative for a variant). Undefined for
// an unknown action.
QJsonValue abiActionTemplate(const Abi& abi, const QString& action);
