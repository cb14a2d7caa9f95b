/*
 * Builds a URL from the configured base and port plus a path, assuming http when no scheme is
 * present.
 */
#include "Protocol/MakeUrl.h"

#include "app/Config.h"

QString make_url(const QString& path)
{
    QString url = base_url;
    if (!url.contains("http://", Qt::CaseInsensitive) && !url.contains("https://", Qt::CaseInsensitive))
        url.prepend("http://");
    if (!url_port.isEmpty())
        url += ":" + url_port;
    return url + path;
}
