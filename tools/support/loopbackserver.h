#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QString>
#include <QWaitCondition>

#include <functional>
#include <memory>

namespace loopback {

// A point a server handler can stop at until the test lets it go on: the
// handler calls wait(), the test open(). A gate a handler waits at must
// outlive the server.
class Gate {
public:
    void open();
    void wait();

private:
    QMutex m_lock;
    QWaitCondition m_opened;
    bool m_open = false;
};

// A small HTTP/1.1 server on 127.0.0.1 for tests, benchmarks and the
// stand-in update server. It listens from construction on and answers each
// connection on a thread of its own, so a client may block the test's main
// thread while it talks to the server. Answers come from handlers by path
// (the request target without its query); an unknown path gets 404.
class LoopbackServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray requestLine; // "GET /update/?appname=x HTTP/1.1"
        QByteArray method;
        QByteArray target;      // path and query, as sent
        QByteArray path;
        QByteArray query;       // after "?", as sent
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray header(const QByteArray &name) const;
    };

    struct Response {
        int status = 200;
        QByteArray reason = "OK";
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // When set, the body is this file's content instead.
        QString file;
        // The Content-Length announced; -1 announces the body's real size.
        qint64 announced = -1;
        // Without a Content-Length the body ends when the connection closes.
        bool noLength = false;
        // After this many bytes of the body the connection is closed.
        qint64 cutAt = -1;
        // After this many bytes of the body, onHold runs (it may wait at a
        // Gate); then the rest follows.
        qint64 holdAt = -1;
        std::function<void()> onHold;
        // When positive, the body goes out at about this many bytes per
        // second, so that a download can be watched.
        qint64 bytesPerSecond = 0;
        // The body is sent again and again, without end, until the client
        // goes away (whatever the head announced).
        bool endless = false;
    };
    using Handler = std::function<Response(const Request &)>;

    // Listens on the given port, or on a free one for 0.
    explicit LoopbackServer(quint16 port = 0);
    ~LoopbackServer() override;

    // The port listened on; 0 when the port could not be had.
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by path.
    QString url(const QString &path = QStringLiteral("/")) const;

    void route(const QByteArray &path, Handler handler);
    void serve(const QByteArray &path, const QByteArray &body);
    void serveFile(const QByteArray &path, const QString &file);

    // Every request so far, in order of arrival.
    QList<Request> requests() const;

    static Response status(int code, const QByteArray &reason, const QByteArray &body = {});

signals:
    // After each request has been read; on the thread that made the server.
    void requestArrived(const QByteArray &target);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    quint16 m_port = 0;
};

} // namespace loopback
