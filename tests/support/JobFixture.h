#pragma once

#include "Wallet/EOSWalletManager.h"
#include "support/JobWindow.h"
#include "support/ProxiedNode.h"
#include "support/ScratchWorkingDir.h"

#include <QStringList>

#include <memory>

// One case of a job on the main window: a fresh working folder with a wallet
// store of its own in its data folder (so the case starts with no wallets),
// the simulated node behind a recording proxy, and
// the secrets the case has met, none of which the node may have been sent.
class JobFixture {
public:
    JobFixture();
    // Closes any modal window left open, then the window, the node and the
    // folder, in that order.
    ~JobFixture();
    JobFixture(const JobFixture&) = delete;
    JobFixture& operator=(const JobFixture&) = delete;

    // Starts the node and points the pages at its proxy; false, with the
    // node's output in error(), when the node does not come up.
    bool startNode(const QStringList& options = {});
    QString error() const { return node ? node->error() : QString(); }
    void openWindow();

    MainWindow* window() const { return job->window.get(); }
    LoopbackHttpServer* proxy() const { return node ? &node->proxy() : nullptr; }
    // What of the secrets the node was sent.
    QStringList leaks() const;

    const ScratchWorkingDir folder;
    EOSWalletManager wallets;
    // The development key, and whatever the case adds.
    QStringList secrets;

private:
    std::unique_ptr<ProxiedNode> node;
    std::unique_ptr<JobWindow> job;
};
