#pragma once

#include <QString>
#include <QVector>

// One chain the user works with: a name, where its node and its history
// API are, and the chain id its node named first.
struct ChainEntry {
    QString name;
    QString base_url;
    QString url_port;
    QString history_api;
    // 64 lower-case hexadecimal digits, or empty until a node of the chain
    // answered get_info.
    QString chainId;
    // A node that names another chain id than chainId is refused before
    // anything is signed for it.
    bool pinned = false;
};

// Enough for "Jungle testnet 4" and the like; the chain bar shows each name
// on a button.
constexpr int maxChainNameLength = 32;
// config.ini never grows without end from a damaged or hostile list.
constexpr int maxChains = 64;

// The name of the one chain an older config.ini's address makes: "Local"
// for the simulated node at 127.0.0.1:8888 or no address at all, else the
// host.
QString chainNameFor(const QString& base_url, const QString& url_port);

// Why name cannot name a chain of chains other than the one at index except
// (-1 for a new one): empty, too long, or another chain's name in any case.
// Empty when it will do.
QString chainNameProblem(const QString& name, const QVector<ChainEntry>& chains, int except);
