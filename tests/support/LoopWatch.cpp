#include "support/LoopWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QNetworkReply>

LoopWatch::LoopWatch(std::function<bool()> shown)
    : shown(std::move(shown))
{
    QCoreApplication::instance()->installEventFilter(this);
    connect(&timer, &QTimer::timeout, this, &LoopWatch::tick);
    timer.start(intervalMs);
    sinceTick.start();
}

LoopWatch::~LoopWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void LoopWatch::tick()
{
    longest = qMax(longest, sinceTick.restart());
}

bool LoopWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (!handed && event->type() == QEvent::DeferredDelete && qobject_cast<QNetworkReply*>(watched)) {
        handed = true;
        shownThen = shown();
    }
    return false;
}
