// A small HTTP server on 127.0.0.1 for the tests, running on its own thread so that both
// blocking clients and clients on the test's event loop can talk to it. Replies are set per
// request target ("/path?query", or "/path" for any query); everything received is recorded.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <future>
#include <memory>

class LocalHttpServer {
public:
    struct Response {
        int status = 200;
        QByteArray body;
        bool neverClose = false;   // send the body, then keep the connection open
        bool silent = false;       // accept the request and never answer
        bool raw = false;          // send the body alone, without a status line or head
        qint64 streamBytes = 0;    // instead of the body: this many digits, sent as the client takes them
        bool announceLength = false;   // with streamBytes: say the length in the head
    };

    LocalHttpServer() : m_thread(new Thread(this))
    {
        std::future<quint16> port = m_thread->ready.get_future();
        m_thread->start();
        m_port = port.get();
    }
    ~LocalHttpServer()
    {
        m_thread->quit();
        m_thread->wait();
    }

    quint16 port() const { return m_port; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    void route(const QString &target, const Response &response)
    {
        QMutexLocker lock(&m_mutex);
        m_routes.insert(target, response);
    }
    QStringList targets() const
    {
        QMutexLocker lock(&m_mutex);
        return m_targets;
    }
    QList<QByteArray> rawRequests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_raw;
    }
    // Bytes of streamed bodies handed to the sockets so far.
    qint64 bytesStreamed() const { return m_streamed.load(); }

private:
    struct Thread : QThread {
        explicit Thread(LocalHttpServer *owner) : owner(owner) {}
        void run() override
        {
            QTcpServer server;
            server.listen(QHostAddress::LocalHost, 0);
            QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, this] {
                while (QTcpSocket *socket = server.nextPendingConnection())
                    owner->serve(socket);
            });
            ready.set_value(server.serverPort());
            exec();
        }
        LocalHttpServer *owner;
        std::promise<quint16> ready;
    };

    void serve(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray request = buffer->left(end + 4);
            buffer->clear();
            const QString target = QString::fromLatin1(request.split(' ').value(1));
            Response response{404, "Not Found", false, false};
            {
                QMutexLocker lock(&m_mutex);
                m_targets << target;
                m_raw << request;
                if (m_routes.contains(target))
                    response = m_routes.value(target);
                else if (m_routes.contains(target.section(QLatin1Char('?'), 0, 0)))
                    response = m_routes.value(target.section(QLatin1Char('?'), 0, 0));
            }
            if (response.silent)
                return;
            if (response.streamBytes > 0) {
                stream(socket, response);
                return;
            }
            if (response.raw) {
                socket->write(response.body);
                socket->disconnectFromHost();
                return;
            }
            QByteArray head = "HTTP/1.0 " + QByteArray::number(response.status) + " Reply\r\n";
            if (!response.neverClose)
                head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n";
            socket->write(head + "\r\n" + response.body);
            if (!response.neverClose)
                socket->disconnectFromHost();
        });
    }

    // Sends the digits a chunk at a time, only as fast as the client reads them, until all are
    // sent or the client goes away.
    void stream(QTcpSocket *socket, const Response &response)
    {
        QByteArray head = "HTTP/1.0 200 Reply\r\n";
        if (response.announceLength)
            head += "Content-Length: " + QByteArray::number(response.streamBytes) + "\r\n";
        socket->write(head + "Connection: close\r\n\r\n");
        auto left = std::make_shared<qint64>(response.streamBytes);
        const auto more = [this, socket, left] {
            static const QByteArray chunk(64 * 1024, '1');
            while (*left > 0 && socket->bytesToWrite() < 4 * chunk.size()
                   && socket->state() == QAbstractSocket::ConnectedState) {
                const qint64 n = std::min<qint64>(*left, chunk.size());
                socket->write(chunk.constData(), n);
                *left -= n;
                m_streamed += n;
            }
            if (*left == 0 && socket->bytesToWrite() == 0)
                socket->disconnectFromHost();
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

    Thread *m_thread;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QHash<QString, Response> m_routes;
    QStringList m_targets;
    QList<QByteArray> m_raw;
    std::atomic<qint64> m_streamed{0};
};
