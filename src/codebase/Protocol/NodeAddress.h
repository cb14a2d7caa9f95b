#pragma once

#include <QString>

// Where the node listens, as its caller gives it: the client reads no setting
// of its own, so a new address applies to the next request it is handed.
struct NodeAddress {
    QString scheme;
    QString host;
    QString port;

    // The address as the user types it: a host name or IP address, optionally
    // led by "http://" or "https://" (any case; "http" when none), and a port. Text that holds a scheme elsewhere is
    // taken whole.
    static NodeAddress fromTyped(const QString& address, const QString& port);

    // What is wrong with a typed port, then what a port is; empty for a
    // port from 1 to 65535. An empty port is refused: a node listens at
    // the port it was given, seldom at the scheme's own.
    static QString portProblem(const QString& port);
    // What keeps a request from being sent here: no host, or no port that
    // portProblem accepts; empty when the address will do.
    QString problem() const;

    // The full URL of an endpoint path on this node.
    QString url(const QString& path) const;
};
