/*
 * Turns recorded signals into values that job tests can compare.
 */
#include "support/JobSpies.h"

#include "support/DevNode.h"

NodeAddress loopback(quint16 port)
{
    return NodeAddress::fromTyped("127.0.0.1", QString::number(port));
}

QStringList titles(const QSignalSpy& requests)
{
    QStringList sent;
    // Joins the first two signal arguments: 2 and "Send" give "2 Send".
    for (const QList<QVariant>& request : requests)
        sent << QString::number(request.at(0).toInt()) + " " + request.at(1).toString();
    return sent;
}

JobResult resultOf(const QSignalSpy& finished)
{
    // Checked for emptiness because first() needs at least one entry.
    return finished.isEmpty() ? JobResult() : finished.first().at(0).value<JobResult>();
}

bool startNode(DevNode& node, const QStringList& options)
{
    const bool started = node.start(options);
    if (!started)
        qWarning("%s", qPrintable(node.error()));
    return started;
}
