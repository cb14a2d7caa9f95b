#include "Jobs/OffThread.h"

OffThread::~OffThread()
{
    newest.requestStop();
    for (QThread* thread : threads) {
        thread->wait();
        delete thread;
    }
}

// Called from the thread's own finished(): it goes once that has returned.
void OffThread::release(QThread* thread)
{
    threads.removeOne(thread);
    thread->wait();
    thread->deleteLater();
}

void OffThread::drop()
{
    ++generation;
    newest.requestStop();
}
