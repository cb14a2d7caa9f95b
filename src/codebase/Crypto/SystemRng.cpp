#include "Crypto/uECC.h"

#include "Crypto/Declassify.h"

#include <fcntl.h>
#include <unistd.h>

int system_rng(uint8_t* destination, uint32_t size)
{
    int device = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (device < 0)
        device = open("/dev/random", O_RDONLY | O_CLOEXEC);
    if (device < 0)
        return 0;
    uint32_t filled = 0;
    while (filled < size) {
        const ssize_t got = read(device, destination + filled, size - filled);
        if (got <= 0) {
            close(device);
            return 0;
        }
        filled += uint32_t(got);
    }
    close(device);
    if (ecc::ctimeHooks.drawn)
        ecc::ctimeHooks.drawn(destination, size);
    return 1;
}
