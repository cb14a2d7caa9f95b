#pragma once

#include "Crypto/PrecomputedPoints.h"

#include <string>

namespace ecc {

// Computes the tables of PrecomputedPoints.h from the group law.
struct PointTables {
    StoredPoint comb[COMB_BLOCKS][COMB_ENTRIES];
    StoredPoint generator[GENERATOR_MULTIPLES];
    StoredPoint generator128[GENERATOR_MULTIPLES];
};

void computePointTables(PointTables& tables);

// The text of PrecomputedPoints.cpp holding these tables.
std::string pointTablesSource(const PointTables& tables);

} // namespace ecc
