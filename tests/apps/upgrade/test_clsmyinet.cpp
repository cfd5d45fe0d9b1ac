// The updater's HTTP GET client against a local server: URL parsing as a table, the request
// bytes as sent, head and body, a server that never closes, an unreachable one.
#include "tests/main/service/LocalHttpServer.h"
#include "tests/main/service/PrintQt.h"
#include "apps/upgrade/clsMyInet.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace dv::upgrade;

TEST(MyInetUrl, ParsesHostPortAndPath)
{
    // A bad port falls back to 80 or keeps its leading digits: ":0", an empty port and 99999 give
    // 80, ":12ab" gives 12. The scheme is matched without case, a colon in the path stays in the
    // path, and a missing path becomes "/".
    struct Case { const char *url, *host; int port; const char *path; };
    const Case cases[] = {
        {"http://example.org", "example.org", 80, "/"},
        {"HTTP://example.org:8080", "example.org", 8080, "/"},
        {"http://example.org/a/b.asp?x=1&y=2", "example.org", 80, "/a/b.asp?x=1&y=2"},
        {"http://h:81/p:q", "h", 81, "/p:q"},
        {"http://h:0/", "h", 80, "/"},
        {"http://h:/", "h", 80, "/"},
        {"http://h:12ab/", "h", 12, "/"},
        {"http://h:99999/", "h", 80, "/"},
    };
    for (const Case &c : cases) {
        const ParsedUrl p = parseHttpUrl(QString::fromLatin1(c.url));
        EXPECT_EQ(p.host, QString::fromLatin1(c.host)) << c.url;
        EXPECT_EQ(p.port, c.port) << c.url;
        EXPECT_EQ(p.path, QString::fromLatin1(c.path)) << c.url;
    }
}

TEST(MyInetUrl, NonHttpAddressesAreMalformed)
{
    // https, ftp, no scheme, an empty text and a single slash are all refused.
    for (const char *url : {"ftp://example.org/file", "https://example.org/", "example.org", "", "http:/x"}) {
        try {
            parseHttpUrl(QString::fromLatin1(url));
            ADD_FAILURE() << "accepted " << url;
        } catch (const MyInetError &e) {
            // Every refusal carries the same number, source and description.
            EXPECT_EQ(e.number, 0x80040000L);
            EXPECT_EQ(e.source, QStringLiteral("myInet.http"));
            EXPECT_EQ(e.description, QStringLiteral("Malformed URL"));
        }
    }
    clsMyInet inet;
    // httpGet passes the parse error on rather than returning an empty text.
    EXPECT_THROW(inet.httpGet("ftp://127.0.0.1/x"), MyInetError);
}

TEST(MyInet, SendsTheRequestLinesByteForByteAndSplitsTheReply)
{
    LocalHttpServer server;
    server.route("/", {200, "root body"});
    server.route("/page.asp?a=1&b=two", {200, "line 1\r\n\r\nline 3"});
    // The constructor argument is the wait in seconds, as the timing test below bears out.
    clsMyInet inet(5);

    EXPECT_EQ(inet.httpGet(QStringLiteral("http://127.0.0.1:%1").arg(server.port())), QStringLiteral("root body"));
    // HTTP/1.0 with fixed headers; the Host line names the host without the port, and
    // Accept-Encoding is sent empty.
    const QByteArray expected = "GET / HTTP/1.0\r\n"
                                "Accept: */*\r\n"
                                "Accept-Language: en-us\r\n"
                                "User-Agent: Mozilla/4.0 (compatible; MSIE 5.0; Windows 98; DigExt)\r\n"
                                "Host: 127.0.0.1\r\n"
                                "Accept-Encoding: \r\n"
                                "\r\n";
    ASSERT_EQ(server.rawRequests().size(), 1);
    EXPECT_EQ(server.rawRequests().first(), expected);
    // Head is the text before the blank line; it keeps the last header's carriage return and drops
    // the line feed that follows.
    EXPECT_EQ(inet.Head(), QStringLiteral("HTTP/1.0 200 Reply\r\nContent-Length: 9\r\nConnection: close\r"));
    EXPECT_EQ(inet.Body(), QStringLiteral("root body"));

    // Path and query go as given; the body keeps its own blank lines.
    EXPECT_EQ(inet.httpGet(server.base() + "/page.asp?a=1&b=two"), QStringLiteral("line 1\r\n\r\nline 3"));
    EXPECT_TRUE(server.rawRequests().last().startsWith("GET /page.asp?a=1&b=two HTTP/1.0\r\n"));
}

TEST(MyInet, ReplyWithoutABlankLineIsAllBody)
{
    LocalHttpServer server;
    // This reply holds no blank line, so everything is body and Head is empty.
    server.route("/bare", {200, "no head here\r\njust lines", false, false, true});
    clsMyInet inet(5);
    EXPECT_EQ(inet.httpGet(server.base() + "/bare"), QStringLiteral("no head here\r\njust lines"));
    EXPECT_EQ(inet.Head(), QString());
}

TEST(MyInet, ANeverClosingServerGivesWhatArrivedWithinTheTimeOut)
{
    LocalHttpServer server;
    server.route("/slow", {200, "partial body", true, false});
    // A one-second wait.
    clsMyInet inet(1);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(inet.httpGet(server.base() + "/slow"), QStringLiteral("partial body"));
    // The call returns after the wait runs out, with whatever arrived; the bounds allow for timer
    // slack.
    EXPECT_GE(timer.elapsed(), 900);
    EXPECT_LT(timer.elapsed(), 5000);
    // Only the status line arrived before the blank line, so Head is that line with its carriage
    // return.
    EXPECT_EQ(inet.Head(), QStringLiteral("HTTP/1.0 200 Reply\r"));
}

TEST(MyInet, AnUnreachableServerGivesAnEmptyText)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    // Listening and then closing gives a local port where nothing listens, so the connection is
    // refused.
    closed.close();
    clsMyInet inet(2);
    // A refused connection gives an empty result and clears Head and Body rather than throwing.
    EXPECT_EQ(inet.httpGet(QStringLiteral("http://127.0.0.1:%1/").arg(port)), QString());
    EXPECT_EQ(inet.Head(), QString());
    EXPECT_EQ(inet.Body(), QString());
}
