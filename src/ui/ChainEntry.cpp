/*
 * Makes a default name for a chain from its address, and checks a wanted name against the list.
 * The default is not compared with existing names; that is the work of chainNameProblem.
 */
#include "ui/ChainEntry.h"

#include "Protocol/NodeAddress.h"

QString chainNameFor(const QString& base_url, const QString& url_port)
{
    const NodeAddress address = NodeAddress::fromTyped(base_url.trimmed(), url_port.trimmed());
    if (address.host.isEmpty() || (address.host == "127.0.0.1" && address.port == "8888"))
        return QStringLiteral("Local");
    return address.host.left(maxChainNameLength);
}

QString chainNameProblem(const QString& name, const QVector<ChainEntry>& chains, int except)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("A chain needs a name.");
    if (name.size() > maxChainNameLength)
        return QString("A chain's name is at most %1 characters; \"%2\" has %3.")
            .arg(maxChainNameLength)
            .arg(name)
            .arg(name.size());
    // With except at -1 no index is skipped; with a chain's own index, "main" may become "Main"
    // without clashing with itself.
    for (int i = 0; i < chains.size(); ++i) {
        if (i != except && chains[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return QString("There is a chain named \"%1\" already.").arg(chains[i].name);
    }
    return QString();
}
