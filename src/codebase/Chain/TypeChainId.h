#pragma once

// The id of the chain that signatures are made for: always 32 zero bytes.
class TypeChainId {
public:
    TypeChainId() = default;

    const unsigned char* getBytes();
    const unsigned char* chainId() const;

private:
    unsigned char bytes[32] = {};
};
