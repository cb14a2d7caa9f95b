#pragma once

#include <QByteArray>
#include <QList>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// An HTTP/1.1 server on 127.0.0.1 that answers every request with 200 and
// the JSON its answer gives for the request's target and body. It serves on
// threads of its own, with no event loop, so that the side measured and its
// anchor meet the same server at the same cost; connections are kept alive,
// as a node keeps them.
class LoopbackFixture {
public:
    using Answer = std::function<QByteArray(const QByteArray& target, const QByteArray& body)>;

    explicit LoopbackFixture(Answer answer);
    ~LoopbackFixture();
    LoopbackFixture(const LoopbackFixture&) = delete;
    LoopbackFixture& operator=(const LoopbackFixture&) = delete;

    // 0 when the server could not listen.
    int port() const { return listeningPort; }

private:
    void acceptConnections();
    void serve(int connection);

    Answer answer;
    int listener = -1;
    int listeningPort = 0;
    std::atomic<bool> stopping {false};
    std::mutex lock;
    std::vector<std::thread> connections;
    std::thread acceptor;
};
