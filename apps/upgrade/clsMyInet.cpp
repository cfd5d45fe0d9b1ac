#include "apps/upgrade/clsMyInet.h"

#include <QElapsedTimer>
#include <QTcpSocket>

namespace dv::upgrade {

namespace {
constexpr long kApplicationErrorBase = 0x80040000L;

// The leading digits of a text as a number, 0 without any (how the port was always read).
int leadingNumber(const QString &text)
{
    qsizetype digits = 0;
    while (digits < text.size() && digits < 9 && text.at(digits).isDigit())
        ++digits;
    return digits == 0 ? 0 : text.left(digits).toInt();
}
} // namespace

ParsedUrl parseHttpUrl(const QString &url)
{
    if (url.left(7).toLower() != QLatin1String("http://"))
        throw MyInetError{kApplicationErrorBase, QStringLiteral("myInet.http"), QStringLiteral("Malformed URL")};
    const QString rest = url.mid(7);
    ParsedUrl parsed;
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        parsed.host = rest;
        parsed.path = QStringLiteral("/");
    } else {
        parsed.host = rest.left(slash);
        parsed.path = rest.mid(slash);
    }
    const qsizetype colon = parsed.host.indexOf(QLatin1Char(':'));
    int port = 0;
    if (colon >= 0) {
        port = leadingNumber(parsed.host.mid(colon + 1));
        parsed.host = parsed.host.left(colon);
    }
    parsed.port = (port <= 0 || port > 65535) ? 80 : port;
    return parsed;
}

QByteArray httpRequest(const ParsedUrl &url)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString request = QStringLiteral("GET ") + url.path + QStringLiteral(" HTTP/1.0") + crlf
        + QStringLiteral("Accept: */*") + crlf + QStringLiteral("Accept-Language: en-us") + crlf
        + QStringLiteral("User-Agent: Mozilla/4.0 (compatible; MSIE 5.0; Windows 98; DigExt)") + crlf
        + QStringLiteral("Host: ") + url.host + crlf + QStringLiteral("Accept-Encoding: ") + crlf + crlf;
    return request.toLatin1();
}

QString clsMyInet::httpGet(const QString &url)
{
    m_head.clear();
    m_body.clear();
    const ParsedUrl parsed = parseHttpUrl(url);
    QTcpSocket socket;   // a new socket for each request
    socket.connectToHost(parsed.host, quint16(parsed.port));
    if (!socket.waitForConnected(m_timeoutMs)) {
        socket.abort();
        return QString();
    }
    socket.write(httpRequest(parsed));
    QElapsedTimer sent;
    sent.start();
    QByteArray reply;
    // Collect until the server closes the connection or the time is up.
    while (socket.state() == QAbstractSocket::ConnectedState) {
        const qint64 left = m_timeoutMs - sent.elapsed();
        if (left <= 0)
            break;
        if (socket.waitForReadyRead(int(left)))
            reply += socket.readAll();
    }
    reply += socket.readAll();
    socket.abort();
    if (reply.isEmpty())
        return QString();
    // The reply is text one byte per character, as it came.
    const QString text = QString::fromLatin1(reply);
    const qsizetype blank = text.indexOf(QLatin1String("\r\n\r\n"));
    if (blank < 0) {
        m_body = text;
    } else {
        m_head = text.left(blank + 1);
        m_body = text.mid(blank + 4);
    }
    return m_body;
}

} // namespace dv::upgrade
