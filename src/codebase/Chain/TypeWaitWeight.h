#pragma once

#include "Chain/ISerializer.h"

// A weighted delay of an authority.
class TypeWaitWeight final : public ISerializer {
public:
    TypeWaitWeight(unsigned int wait_sec, unsigned short weight);

    void serialize(EOSByteWriter* writer) const override;

    unsigned int wait_sec;
    unsigned short weight;
};
