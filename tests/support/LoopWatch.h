#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Watches the GUI thread while a page reads a large reply. A timer fires
// every intervalMs and the longest gap between two firings is kept: a
// window that froze shows a long gap. And when a network reply has been
// handed to its client (its deferred deletion runs when the event loop next
// turns), shown is asked whether the page already shows the result: a page
// that read the reply on the GUI thread does, one that reads it on another
// thread does not yet.
class LoopWatch : public QObject {
public:
    static constexpr int intervalMs = 20;

    explicit LoopWatch(std::function<bool()> shown);
    ~LoopWatch() override;

    // Up to now: a stall that has only just ended counts too.
    qint64 longestGapMs() const { return qMax(longest, sinceTick.elapsed()); }
    // Whether shown was true when the first reply was handed out; false
    // until then.
    bool shownAtHandout() const { return shownThen; }
    bool handedOut() const { return handed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tick();

    std::function<bool()> shown;
    QTimer timer;
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    bool handed = false;
    bool shownThen = false;
};
