#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A child process that is sent SIGTERM when the test process dies, so that a
// crashed test leaves no node behind (Linux; elsewhere a plain process).
class ChildProcess : public QProcess {
protected:
    void setupChildProcess() override;
};

// The simulated node, started on a free loopback port for one test and
// stopped when this goes out of scope.
class DevNode {
public:
    DevNode() = default;
    ~DevNode();
    DevNode(const DevNode&) = delete;
    DevNode& operator=(const DevNode&) = delete;

    // Waits for the ready line; false (with the node's output in error())
    // when it does not come. Options go to the node as given ("--fault",
    // "MODE:PATH", say); without a "--profile" among them the node is
    // 2018's, which the tests that name none were written for. With
    // "--history-port" its port is read too.
    bool start(const QStringList& options = {});
    quint16 port() const { return listening; }
    quint16 historyPort() const { return historyListening; }
    QString error() const { return failure; }

private:
    ChildProcess process;
    quint16 listening = 0;
    quint16 historyListening = 0;
    QString failure;
};
