/*
 * Fills buffers from the kernel's random device, trying /dev/urandom first and /dev/random when
 * that cannot be opened. The descriptor stays open between fills, until a read fails or the object
 * is destroyed.
 */
#include "Crypto/RandomDevice.h"
#include "Crypto/uECC.h"

#include "Crypto/Declassify.h"

#include <fcntl.h>
#include <unistd.h>

RandomDevice::~RandomDevice()
{
    if (device >= 0)
        close(device);
}

bool RandomDevice::fill(uint8_t* destination, uint32_t size)
{
    if (device < 0)
        device = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (device < 0)
        device = open("/dev/random", O_RDONLY | O_CLOEXEC);
    if (device < 0)
        return false;
    uint32_t filled = 0;
    // One read may return fewer bytes than asked for, so reading goes on behind what has arrived.
    while (filled < size) {
        const ssize_t got = read(device, destination + filled, size - filled);
        if (got <= 0) {
            close(device);
            // With -1 the next fill opens the device again and the destructor does not close the
            // descriptor twice.
            device = -1;
            return false;
        }
        filled += uint32_t(got);
    }
    if (ecc::ctimeHooks.drawn)
        ecc::ctimeHooks.drawn(destination, size);
    return true;
}

int system_rng(uint8_t* destination, uint32_t size)
{
    RandomDevice device;
    return device.fill(destination, size) ? 1 : 0;
}
