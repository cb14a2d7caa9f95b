#pragma once

#include <QString>

// The full URL of an endpoint path on the configured node. Reads base_url and
// url_port at each call, so a new Settings value applies to the next request.
QString make_url(const QString& path);
