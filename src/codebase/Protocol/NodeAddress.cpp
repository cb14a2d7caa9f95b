#include "Protocol/NodeAddress.h"

namespace {

const QString schemes[] = {QStringLiteral("http://"), QStringLiteral("https://")};

} // namespace

NodeAddress NodeAddress::fromTyped(const QString& address, const QString& port)
{
    for (const QString& scheme : schemes) {
        if (address.startsWith(scheme, Qt::CaseInsensitive))
            return {address.left(scheme.size() - 3), address.mid(scheme.size()), port};
    }
    for (const QString& scheme : schemes) {
        // The empty scheme keeps url() from putting a second one before the text.
        if (address.contains(scheme, Qt::CaseInsensitive))
            return {QString(), address, port};
    }
    return {QStringLiteral("http"), address, port};
}

QString NodeAddress::url(const QString& path) const
{
    QString text = scheme.isEmpty() ? host : scheme + "://" + host;
    if (!port.isEmpty())
        text += ":" + port;
    // No separator is added, so path must bring its own leading slash.
    return text + path;
}

QString NodeAddress::portProblem(const QString& port)
{
    if (port.trimmed().isEmpty())
        return "No port is given: type the node's port, a whole number from 1 to 65535 (80 for http, 443 for "
               "https).";
    bool number = false;
    const uint value = port.toUInt(&number);
    if (number && value >= 1 && value <= 65535)
        return QString();
    return QString("\"%1\" is no port: a port is a whole number from 1 to 65535 (80 for http, 443 for https).")
        .arg(port);
}

QString NodeAddress::problem() const
{
    if (host.trimmed().isEmpty())
        return "No node host is given: type the node's host name or IP address on the Settings tab.";
    return portProblem(port);
}
