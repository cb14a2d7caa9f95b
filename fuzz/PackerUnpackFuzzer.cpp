// Packer::unpack on any decrypted bytes. What it reads must come back
// unchanged through pack and unpack: the wallet writes every container it
// holds with pack and reads it again with unpack.

#include "Wallet/Packer.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SecretText bytes(data, data + size);
    plain_keys read;
    Packer::unpack(bytes, read);

    plain_keys again;
    Packer::unpack(Packer::pack(read), again);
    if (again.checksum != read.checksum || again.keys != read.keys || again.labels != read.labels)
        abort();
    return 0;
}
