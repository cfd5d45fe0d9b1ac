// A loopback TCP listener for tests of a client facing a server that misbehaves. The first
// `forwarded` connections it accepts are passed through to 127.0.0.1:targetPort both ways;
// every later one is accepted and then left alone: no greeting, nothing read, never closed
// until the forwarder ends.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace dvtest {

class TcpForwarder {
public:
    // Port 0 in the zeroed address lets the kernel choose a free loopback port, which getsockname
    // then reads back into m_port; any failure throws before the acceptor thread starts.
    explicit TcpForwarder(int targetPort, int forwarded = 1) : m_target(targetPort), m_forwarded(forwarded)
    {
        if (::pipe(m_wake) != 0) throw std::runtime_error("pipe");
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0
            || ::listen(m_listen, 16) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len) != 0)
            throw std::runtime_error("cannot listen on the loopback interface");
        m_port = ntohs(a.sin_port);
        m_acceptor = std::thread([this] { acceptLoop(); });
    }

    // The wake byte is never read, so the pipe stays readable and every poll in every thread
    // returns. The acceptor is joined before the pumps because only it adds to m_pumps, and
    // descriptors are closed last so that no thread is still using them.
    ~TcpForwarder()
    {
        const char c = 0;
        (void)!::write(m_wake[1], &c, 1);   // every loop polls the read end
        m_acceptor.join();
        for (std::thread &t : m_pumps) t.join();
        for (int fd : m_fds) ::close(fd);
        ::close(m_listen);
        ::close(m_wake[0]);
        ::close(m_wake[1]);
    }

    TcpForwarder(const TcpForwarder &) = delete;
    TcpForwarder &operator=(const TcpForwarder &) = delete;

    int port() const { return m_port; }
    // Counts the connections accepted after the first `forwarded` ones; it is atomic because the
    // acceptor thread raises it while the test reads it.
    int silentConnections() const { return m_silent.load(); }

private:
    void acceptLoop()
    {
        int accepted = 0;
        for (;;) {
            pollfd p[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            // A failed poll, for example one interrupted by a signal, is simply retried.
            if (::poll(p, 2, -1) < 0) continue;
            // Shutdown is checked first, so once the destructor has written the wake byte, a
            // pending connection is not accepted.
            if (p[1].revents) return;
            const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_fds.push_back(client);
            // With forwarded = 1, the first client (accepted 0) is forwarded and the second
            // (accepted 1) becomes silent; its descriptor stays in m_fds, so it remains open until
            // the destructor runs.
            if (accepted++ >= m_forwarded) {
                ++m_silent;
                continue;
            }
            const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(uint16_t(m_target));
            if (server < 0 || ::connect(server, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
                if (server >= 0) ::close(server);
                continue;   // the client sees the connection end without a greeting
            }
            m_fds.push_back(server);
            m_pumps.emplace_back([this, client, server] { pump(client, server); });
        }
    }

    // Copies bytes both ways until either side ends or the forwarder does.
    void pump(int a, int b)
    {
        char buffer[16384];
        for (;;) {
            pollfd p[3] = {{a, POLLIN, 0}, {b, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            if (::poll(p, 3, -1) < 0) continue;
            if (p[2].revents) return;
            for (int i = 0; i < 2; ++i) {
                if (!p[i].revents) continue;
                const ssize_t n = ::read(p[i].fd, buffer, sizeof buffer);
                // Zero is end of stream and a negative count is an error, on either side; shutting
                // both sockets down passes the end on to the other peer, while closing them waits
                // for the destructor.
                if (n <= 0) {
                    ::shutdown(a, SHUT_RDWR);
                    ::shutdown(b, SHUT_RDWR);
                    return;
                }
                const int to = i == 0 ? b : a;
                // Partial sends are retried until the whole read has been passed on; MSG_NOSIGNAL
                // turns a write to a closed peer into an error return instead of SIGPIPE.
                for (ssize_t sent = 0; sent < n;) {
                    const ssize_t w = ::send(to, buffer + sent, size_t(n - sent), MSG_NOSIGNAL);
                    if (w <= 0) return;
                    sent += w;
                }
            }
        }
    }

    int m_target, m_forwarded;
    int m_listen = -1, m_port = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<int> m_silent{0};
    std::mutex m_mutex;
    std::vector<int> m_fds;
    std::vector<std::thread> m_pumps;
    std::thread m_acceptor;
};

} // namespace dvtest
