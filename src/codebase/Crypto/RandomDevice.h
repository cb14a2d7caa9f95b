#pragma once

#include <cstdint>

// The operating system's random device, held open across several draws:
// opening and closing it costs several times what a read does, and signing
// draws a few times per signature.
class RandomDevice {
public:
    RandomDevice() = default;
    ~RandomDevice();
    RandomDevice(const RandomDevice&) = delete;
    RandomDevice& operator=(const RandomDevice&) = delete;

    // Fills size bytes, opening the device first when it is not open; false
    // when it cannot be opened or read (it is then closed, and the next
    // draw tries to open it again).
    bool fill(uint8_t* destination, uint32_t size);

private:
    int device = -1;
};
