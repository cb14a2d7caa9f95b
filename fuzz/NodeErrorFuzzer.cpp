// A node's error reply, any bytes: read as the node's error shape and
// explained in words. Numbers of any size or kind read without overflow
// (the sanitizers catch a cast out of range), and an error that is read is
// always explained.

#include "Jobs/NodeError.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), int(size));
    NodeError error;
    if (!NodeError::read(reply, &error))
        return 0;
    JobKnowledge known;
    known.endpoint = size % 2 == 0 ? "push_transaction" : "get_required_keys";
    if (explainNodeError(error, known).isEmpty())
        abort();
    return 0;
}
