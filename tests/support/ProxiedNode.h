#pragma once

#include "support/DevNode.h"
#include "support/LoopbackHttpServer.h"

#include <QStringList>

// The simulated node behind a recording proxy: what a job sends to the node
// can be read whole after the job.
class ProxiedNode {
public:
    // arguments: as DevNode::start takes them. False, with the node's output
    // in error(), when the node does not come up.
    bool start(const QStringList& arguments = {});
    QString error() const { return node.error(); }

    // Where the jobs are to send their requests.
    quint16 port() const { return recorder.port(); }
    LoopbackHttpServer& proxy() { return recorder; }
    const LoopbackHttpServer& proxy() const { return recorder; }

private:
    DevNode node;
    // Last, so it goes first: no request reaches a node that is gone.
    LoopbackHttpServer recorder;
};
