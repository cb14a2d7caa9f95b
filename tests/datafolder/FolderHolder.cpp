#include "Wallet/DataFolderLock.h"

#include <cstdio>

// Holds the data folder given as its argument for the tests: prints "held"
// once it has the lock, then keeps it until its input closes or it is killed.
int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    DataFolderLock lock(QString::fromLocal8Bit(argv[1]));
    if (lock.acquire().status != DataFolderLock::Status::Taken)
        return 1;
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) { }
    return 0;
}
