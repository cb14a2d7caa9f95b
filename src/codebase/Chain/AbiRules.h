#pragma once

#include "Chain/AbiModel.h"

#include <QString>

// Empty when a node would take the ABI from setabi; else the first rule it
// breaks, in words: what Abi::fromModel refuses (an unknown type, a
// duplicate type, a missing or cyclic base, an alias cycle...), and a table,
// action result or error code defined twice, or a table or action result
// whose name the chain would read as another name.
QString abiRuleProblem(const AbiModel& model);
