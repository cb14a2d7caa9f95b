/*
 * Runs the node script as a child process and learns its port from what it prints. start() polls
 * standard output until the ready line appears, the process ends or 15 seconds pass. After a
 * failed start a running process is left to the destructor, which asks it to stop before killing
 * it.
 */
#include "support/DevNode.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

void ChildProcess::setupChildProcess()
{
#ifdef Q_OS_LINUX
    // Set in the child before it runs the node program, and kept across that exec.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
}

DevNode::~DevNode()
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(5000);
}

bool DevNode::start(const QStringList& options)
{
    // Port 0 lets the system pick a free one, so tests can run side by side; the ready line tells
    // which.
    QStringList arguments {QStringLiteral(DEVNODE_SCRIPT), "--port", "0", "--block-ms", "100"};
    if (!options.contains("--profile"))
        arguments << "--profile"
                  << "2018";
    process.setProgram(QStringLiteral(NODE_PROGRAM));
    process.setArguments(arguments + options);
    // The node's complaints go to the test log; only the ready line is read.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    const QRegularExpression ready(
        "^devnode listening on http://127\\.0\\.0\\.1:(\\d+)$", QRegularExpression::MultilineOption);
    // Printed right after the first line when the node has a history port.
    const QRegularExpression historyReady(
        "^devnode history listening on http://127\\.0\\.0\\.1:(\\d+)$", QRegularExpression::MultilineOption);
    const bool withHistory = options.contains("--history-port");
    QByteArray output;
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(100);
        output += process.readAllStandardOutput();
        const QRegularExpressionMatch match = ready.match(QString::fromUtf8(output));
        const QRegularExpressionMatch historyMatch = historyReady.match(QString::fromUtf8(output));
        // With a history port both lines are awaited, or historyPort() could be read too early.
        if (match.hasMatch() && (!withHistory || historyMatch.hasMatch())) {
            listening = match.captured(1).toUShort();
            historyListening = withHistory ? historyMatch.captured(1).toUShort() : 0;
            return true;
        }
    }
    failure = QString::fromUtf8(output);
    return false;
}
