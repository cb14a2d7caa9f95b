#pragma once

#include <QProcess>
#include <QStringList>

// Sent SIGTERM when the test process dies (Linux), so that a crashed test
// leaves no node behind.
class NodeProcess : public QProcess {
protected:
    void setupChildProcess() override;
};

// The simulated node with --fault options, on a free loopback port, stopped
// when this goes out of scope (and, on Linux, when the test process dies).
class FaultyNode {
public:
    FaultyNode() = default;
    ~FaultyNode();
    FaultyNode(const FaultyNode&) = delete;
    FaultyNode& operator=(const FaultyNode&) = delete;

    // faults: "MODE" or "MODE:PATH" texts, as the node's --fault takes them.
    // False, with the node's output in error(), when it does not come up.
    bool start(const QStringList& faults);
    quint16 port() const { return listening; }
    QString error() const { return failure; }

private:
    NodeProcess process;
    quint16 listening = 0;
    QString failure;
};
