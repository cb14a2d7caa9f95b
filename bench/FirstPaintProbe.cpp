// Loaded into a start-up run with LD_PRELOAD, so that the binary measured is
// the one that ships, untouched: once the application exists, it watches for
// the first paint of a top-level window and ends the process as soon as that
// paint pass is over, without tearing anything down, since the start-up rows
// measure the road to the first shown window, not the exit. A window that
// never paints ends the process with status 2 after ten seconds.
#include <QCoreApplication>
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
                std::fflush(nullptr);
                std::_Exit(0);
            });
        return QObject::eventFilter(watched, event);
    }

private:
    static bool isWindow(QObject* watched)
    {
        return watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow();
    }
};

void watchFirstPaint()
{
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new FirstPaint(app));
    QTimer::singleShot(PATIENCE_MS, [] { std::_Exit(2); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstPaint)
