#pragma once

#include "support/LoopbackHttpServer.h"

#include <QList>
#include <QStringList>

// Texts among the bodies that would give away a secret: anything shaped like
// a WIF private key, and each known secret (passwords, private keys as WIF
// and as hexadecimal bytes).
QStringList secretsSent(const QList<LoopbackHttpServer::Request>& requests, const QStringList& known);
