#include "Chain/TypeChainId.h"

const unsigned char* TypeChainId::getBytes()
{
    return bytes;
}

const unsigned char* TypeChainId::chainId() const
{
    return bytes;
}
