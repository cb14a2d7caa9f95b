// Writes PrecomputedPoints.cpp:  crypto_tablegen PATH
#include "PointTables.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: crypto_tablegen PrecomputedPoints.cpp\n");
        return 2;
    }
    auto tables = std::make_unique<ecc::PointTables>();
    ecc::computePointTables(*tables);
    const std::string text = ecc::pointTablesSource(*tables);
    // Opened only once the whole text is ready, so a failure before this point leaves an existing
    // file as it was.
    std::FILE* file = std::fopen(argv[1], "w");
    // Buffered text may reach the disk only at fclose, so its result counts as much as that of
    // fwrite.
    if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "crypto_tablegen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
