#pragma once

#include "Jobs/StopToken.h"

#include <QObject>
#include <QThread>
#include <QVector>

#include <functional>
#include <memory>

// Runs work on a thread of its own and hands its result back, by value, on
// the thread this object lives in, so that a large reply is read without
// stopping the event loop. Only the newest work's result is delivered: a
// result of older work, or of work dropped, never arrives, and that work is
// asked to stop through the token it was handed. Destruction asks the same
// and waits for work still running, so no thread outlives what it reports
// to; work that checks its token between steps ends soon after.
class OffThread : public QObject {
public:
    using QObject::QObject;
    ~OffThread() override;

    // work runs on the new thread and must touch nothing another thread
    // uses but its token; deliver runs on this object's thread.
    template<typename Result>
    void run(std::function<Result(const StopToken& stop)> work, std::function<void(Result)> deliver);

    // The result of the work running now is not wanted any more.
    void drop();
    // No work's thread is left running.
    bool idle() const { return threads.isEmpty(); }

private:
    void track(QThread* thread) { threads.append(thread); }
    void release(QThread* thread);

    QVector<QThread*> threads;
    quint64 generation = 0;
    // The token of the newest work.
    StopToken newest;
};

template<typename Result>
void OffThread::run(std::function<Result(const StopToken& stop)> work, std::function<void(Result)> deliver)
{
    drop();
    const quint64 mine = generation;
    newest = StopToken();
    // Written by the thread before it finishes, read here after.
    auto result = std::make_shared<Result>();
    QThread* thread = QThread::create([work = std::move(work), result, stop = newest] { *result = work(stop); });
    connect(thread, &QThread::finished, this, [this, thread, mine, result, deliver = std::move(deliver)] {
        release(thread);
        if (mine == generation)
            deliver(std::move(*result));
    });
    track(thread);
    thread->start();
}
