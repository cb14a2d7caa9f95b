/*
 * Counts reply deletions through an event filter on the application object, which sees events sent
 * to any main-thread object.
 */
#include "ReplyWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QNetworkReply>
#include <QTest>

ReplyWatch::ReplyWatch()
{
    QCoreApplication::instance()->installEventFilter(this);
}

ReplyWatch::~ReplyWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool ReplyWatch::waitFor(int total, int timeoutMs)
{
    return QTest::qWaitFor([&] { return count >= total; }, timeoutMs);
}

bool ReplyWatch::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the deletion, so the cast still works.
    if (event->type() == QEvent::DeferredDelete && qobject_cast<QNetworkReply*>(watched))
        ++count;
    return false;
}
