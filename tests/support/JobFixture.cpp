/*
 * Sets up and tears down one job case, pointing the shared settings at the proxied node.
 */
#include "support/JobFixture.h"

#include "support/DevKeys.h"
#include "support/SecretsSent.h"

#include <QApplication>
#include <QWidget>

JobFixture::JobFixture()
    : wallets(folder.path("data"))
    , secrets {devPrivateKey}
{
}

JobFixture::~JobFixture()
{
    // Closing one modal window can make another active, so this asks again until none is left.
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
}

bool JobFixture::startNode(const QStringList& options)
{
    node = std::make_unique<ProxiedNode>();
    // The node object is kept on failure, because error() reads from it.
    if (!node->start(options))
        return false;
    pointAt(node->port());
    return true;
}

void JobFixture::openWindow()
{
    job = std::make_unique<JobWindow>(wallets);
}

QStringList JobFixture::leaks() const
{
    return node ? secretsSent(node->proxy().requests(), secrets) : QStringList();
}
