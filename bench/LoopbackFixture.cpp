/*
 * Serves HTTP over a loopback socket with plain threads. The constructor binds and starts an
 * acceptor thread, which gives each accepted connection its own thread; that thread reads a
 * request, calls the answer and writes the reply, in turn, until the client closes, a read or
 * write fails, or the fixture stops. Waits for input poll with a short timeout, so the stopping
 * flag set by the destructor is noticed. The answer can be called from several threads at once and
 * must allow it.
 */
#include "LoopbackFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace {

constexpr int pollMs = 50;

// Waits for the descriptor to be readable; false once the server stops.
bool readable(int fd, const std::atomic<bool>& stopping)
{
    pollfd wanted {fd, POLLIN, 0};
    while (!stopping) {
        const int ready = poll(&wanted, 1, pollMs);
        if (ready > 0)
            return true;
        if (ready < 0)
            return false;
    }
    return false;
}

// A request whose body follows its head in a second segment would wait
// for the client's Nagle delay on this side's delayed acknowledgement,
// some 40 ms a request; a node's server acknowledges at once.
ssize_t receive(int fd, char* buffer, size_t size)
{
    const ssize_t got = recv(fd, buffer, size, 0);
    const int on = 1;
    // Linux does not keep this option set, so it is renewed after each read.
    setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
    return got;
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // send may take only part of the data, hence the loop; MSG_NOSIGNAL turns a client that
        // has gone into an error instead of a SIGPIPE that would end the process.
        const ssize_t written = send(fd, data, size, MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

long contentLength(const QByteArray& head)
{
    const int at = head.toLower().indexOf("\r\ncontent-length:");
    if (at < 0)
        return 0;
    // 17 is the length of the searched text, line break and colon included; strtol skips the space
    // and stops after the digits.
    return std::strtol(head.constData() + at + 17, nullptr, 10);
}

} // namespace

LoopbackFixture::LoopbackFixture(Answer answer)
    : answer(std::move(answer))
{
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 16) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    // Binding to port 0 let the kernel pick a free port, read back with getsockname. A failure
    // above leaves listeningPort 0 and no acceptor running.
    listeningPort = ntohs(address.sin_port);
    acceptor = std::thread([this] { acceptConnections(); });
}

LoopbackFixture::~LoopbackFixture()
{
    stopping = true;
    // The acceptor is joined first, since it alone adds to connections; after that the list can be
    // walked without the lock.
    if (acceptor.joinable())
        acceptor.join();
    for (std::thread& connection : connections)
        connection.join();
    if (listener >= 0)
        close(listener);
}

void LoopbackFixture::acceptConnections()
{
    while (readable(listener, stopping)) {
        const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        const int on = 1;
        setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::lock_guard<std::mutex> guard(lock);
        connections.emplace_back([this, connection] { serve(connection); });
    }
}

void LoopbackFixture::serve(int connection)
{
    QByteArray pending;
    char buffer[65536];
    while (true) {
        int headEnd = pending.indexOf("\r\n\r\n");
        while (headEnd < 0) {
            if (!readable(connection, stopping))
                break;
            const ssize_t got = receive(connection, buffer, sizeof buffer);
            if (got <= 0)
                break;
            pending.append(buffer, int(got));
            headEnd = pending.indexOf("\r\n\r\n");
        }
        if (headEnd < 0)
            break;
        const QByteArray head = pending.left(headEnd);
        const long bodyLength = contentLength(head);
        bool whole = true;
        // A 100-byte head with a 20-byte body needs 124 bytes, counting the four that end the
        // head.
        while (pending.size() < headEnd + 4 + bodyLength && (whole = readable(connection, stopping))) {
            const ssize_t got = receive(connection, buffer, sizeof buffer);
            if (got <= 0) {
                whole = false;
                break;
            }
            pending.append(buffer, int(got));
        }
        if (!whole)
            break;
        const QByteArray body = pending.mid(headEnd + 4, int(bodyLength));
        // Bytes past the body belong to the next request and stay for the next turn.
        pending.remove(0, headEnd + 4 + int(bodyLength));
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        const QByteArray reply = answer(requestLine.value(1), body);
        const QByteArray header =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(reply.size()) +
            "\r\nConnection: keep-alive\r\n\r\n";
        if (!writeAll(connection, header.constData(), size_t(header.size())) ||
            !writeAll(connection, reply.constData(), size_t(reply.size())))
            break;
    }
    close(connection);
}
