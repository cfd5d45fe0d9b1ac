// A small HTTP/1.0 GET client on a TCP socket: the request lines an old browser sends, the
// whole reply collected until the server closes (or a time-out), split into head and body.
// It blocks its caller and processes no window events.
#pragma once

#include <QString>

namespace dv::upgrade {

// Raised for an address the client cannot use.
struct MyInetError {
    long number;          // the application-defined base, 0x80040000
    QString source;       // "myInet.http"
    QString description;  // "Malformed URL"
};

struct ParsedUrl {
    QString host;
    int port = 80;
    QString path;
};

// "http://host[:port][/path?query]". Throws MyInetError unless it starts with "http://"
// (letter case ignored). No path gives "/"; a missing, zero or unreadable port gives 80.
ParsedUrl parseHttpUrl(const QString &url);

// The request as sent, each line ended by CR LF, then the empty line.
QByteArray httpRequest(const ParsedUrl &url);

class clsMyInet {
public:
    // Connect and read time-outs, in seconds.
    explicit clsMyInet(int timeoutSeconds = 12) : m_timeoutMs(timeoutSeconds * 1000) {}

    // The body of the reply, or "" when the server cannot be reached in time. Throws MyInetError
    // for an address that is not http.
    QString httpGet(const QString &url);

    QString Head() const { return m_head; }
    QString Body() const { return m_body; }

private:
    int m_timeoutMs;
    QString m_head;
    QString m_body;
};

} // namespace dv::upgrade
