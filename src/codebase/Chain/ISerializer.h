#pragma once

class EOSByteWriter;

// A chain object that appends its binary form to a byte writer.
class ISerializer {
public:
    // Does nothing when writer is null.
    virtual void serialize(EOSByteWriter* writer) const = 0;

protected:
    // Chain objects are values, never owned or deleted through this
    // interface; the concrete types are final, so destroying one never needs
    // a virtual destructor.
    ~ISerializer() = default;
};
