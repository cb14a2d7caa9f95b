/*
 * Filters events through the application object, so it sees those of objects all over the GUI
 * thread, and takes its reading once, at the first reply's DeferredDelete.
 */
#include "support/LoopWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QNetworkReply>

LoopWatch::LoopWatch(std::function<bool()> shown)
    : shown(std::move(shown))
{
    QCoreApplication::instance()->installEventFilter(this);
}

LoopWatch::~LoopWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool LoopWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (!handed && event->type() == QEvent::DeferredDelete && qobject_cast<QNetworkReply*>(watched)) {
        handed = true;
        shownThen = shown();
    }
    // The event still goes on to its target.
    return false;
}
