#pragma once

#include "Chain/ISerializer.h"

#include <vector>

// An element of a transaction's extension list; transactions built here
// never carry one.
class TransactionExtension final : public ISerializer {
public:
    // type (2 bytes), then data with its length as a variable-length integer.
    void serialize(EOSByteWriter* writer) const override;

    unsigned short type = 0;
    std::vector<unsigned char> data;
};
