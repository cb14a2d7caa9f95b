/*
 * Points the proxy at the node's port once the node has started.
 */
#include "support/ProxiedNode.h"

bool ProxiedNode::start(const QStringList& arguments)
{
    if (!node.start(arguments))
        return false;
    recorder.forwardTo(node.port());
    return true;
}
