#pragma once

#include <QObject>

#include <functional>

// Watches the GUI thread's event loop while a page reads a large reply: when
// a network reply has been handed to its client (its deferred deletion runs
// when the event loop next turns), shown is asked whether the page already
// shows the result. A page that read the reply on the GUI thread does, one
// that reads it on another thread does not yet. How long the loop went
// without turning is the benchmarks' to measure, not a test's: it depends on
// the machine's load.
class LoopWatch : public QObject {
public:
    explicit LoopWatch(std::function<bool()> shown);
    ~LoopWatch() override;

    // Whether shown was true when the first reply was handed out; false
    // until then.
    bool shownAtHandout() const { return shownThen; }
    bool handedOut() const { return handed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> shown;
    bool handed = false;
    bool shownThen = false;
};
