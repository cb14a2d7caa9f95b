#include "Jobs/OffThread.h"

OffThread::~OffThread()
{
    for (QThread* thread : threads) {
        thread->wait();
        delete thread;
    }
}

void OffThread::release(QThread* thread)
{
    threads.removeOne(thread);
    thread->wait();
    delete thread;
}
