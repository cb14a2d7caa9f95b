/*
 * Ends the process once a window has been painted, by way of an event filter set on one widget or
 * on the whole application. The filter queues the exit behind the running paint pass, and a second
 * timer bounds the wait. Both timers need a running event loop.
 */
#include "FirstPaintExit.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int PATIENCE_MS = 10000;

class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window's own paint opens the pass that paints its children;
        // the exit queued here runs once that pass is over.
        if (event->type() == QEvent::Paint && isWindow(watched))
            QTimer::singleShot(0, [] {
                // _Exit does not flush stdio, so buffered output would be lost without this.
                std::fflush(nullptr);
                std::_Exit(0);
            });
        return QObject::eventFilter(watched, event);
    }

private:
    static bool isWindow(QObject* watched)
    {
        // The type is checked before the cast because an application-wide filter also sees objects
        // that are not widgets.
        return watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow();
    }
};

void exitAfterPatience()
{
    QTimer::singleShot(PATIENCE_MS, [] { std::_Exit(2); });
}

} // namespace

void exitAfterFirstPaint(QWidget* window)
{
    // The window becomes the filter's parent and so deletes it.
    window->installEventFilter(new FirstPaint(window));
    exitAfterPatience();
}

void exitAfterFirstWindowPaint(QApplication& app)
{
    app.installEventFilter(new FirstPaint(&app));
    exitAfterPatience();
}
