/*
 * A small HTTP/1.1 server bound to the local host, for tests that need a web peer. The constructor
 * starts an acceptor thread, and that thread gives every accepted connection its own thread. Each
 * connection thread reads requests, logs them, posts requestArrived to the server's own thread,
 * and answers with the handler routed for the path or with a 404. A Response can throttle, cut,
 * pause, repeat or leave out the length of its body. Routes, the request log, the connection
 * threads and the open descriptors are shared under Impl::lock. The destructor sets stopping,
 * wakes the acceptor, shuts every socket and joins every thread. Gate is a one-way latch.
 */
#include "loopbackserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace loopback {

// Once opened, the gate stays open, and every thread blocked in wait() is released.
void Gate::open()
{
    QMutexLocker lock(&m_lock);
    m_open = true;
    m_opened.wakeAll();
}

// The loop guards against spurious wakeups. After open() has run, wait() returns at once.
void Gate::wait()
{
    QMutexLocker lock(&m_lock);
    while (!m_open)
        m_opened.wait(&m_lock);
}

// Names are compared without regard to case, and the first match wins. A missing header gives an
// empty array.
QByteArray LoopbackServer::Request::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

namespace {

// 1 MiB is the largest piece written in one step. send() blocks while more than 4 MiB is queued,
// which bounds memory for big or endless bodies.
constexpr qint64 kChunk = 1 << 20;
constexpr qint64 kMaxPending = 4 << 20;

// Accepts connections and hands each socket to the server's handler.
class Listener : public QTcpServer {
public:
    // Runs on the acceptor thread, because waitForNewConnection() calls incomingConnection()
    // there.
    std::function<void(qintptr)> onConnection;

protected:
    // Only the raw descriptor is handed on, so that the QTcpSocket is created on the thread that
    // will use it.
    void incomingConnection(qintptr socket) override { onConnection(socket); }
};

} // namespace

struct LoopbackServer::Impl {
    LoopbackServer *q = nullptr;
    mutable QMutex lock;
    QHash<QByteArray, Handler> routes;
    QList<Request> requests;
    // There is one thread per connection, and these threads are joined only in the destructor.
    std::vector<std::thread> threads;
    // Holds the descriptors of open connections, so that the destructor can shut them down.
    QList<qintptr> sockets;
    std::atomic<bool> stopping{false};
    std::thread acceptor;

    // The handler is copied under the lock, so it runs later without the lock held.
    Handler handlerFor(const QByteArray &path)
    {
        QMutexLocker l(&lock);
        return routes.value(path);
    }

    void serveConnection(qintptr fd);
    bool readRequest(QTcpSocket &s, QByteArray &pending, Request &r);
    bool send(QTcpSocket &s, const QByteArray &data);
    bool flush(QTcpSocket &s);
    // False when the connection is to be closed.
    bool answer(QTcpSocket &s, const Request &r);
};

// Reads until a blank line ends the head. Bytes that arrive after the head stay in pending for the
// next request on the same connection. Returns false if the peer closes first. For example, "GET
// /a?x=1 HTTP/1.1" gives the method GET, the target /a?x=1, the path /a and the query x=1.
bool LoopbackServer::Impl::readRequest(QTcpSocket &s, QByteArray &pending, Request &r)
{
    qsizetype end = -1;
    while ((end = pending.indexOf("\r\n\r\n")) < 0) {
        if (s.bytesAvailable() == 0 && !s.waitForReadyRead(-1))
            return false;
        pending += s.readAll();
    }
    const QByteArray head = pending.left(end);
    pending.remove(0, end + 4);
    // Splitting on \n and then trimming each line also drops the \r.
    const QList<QByteArray> lines = head.split('\n');
    r.requestLine = lines.value(0).trimmed();
    const QList<QByteArray> parts = r.requestLine.split(' ');
    r.method = parts.value(0);
    r.target = parts.value(1);
    const qsizetype q = r.target.indexOf('?');
    r.path = q < 0 ? r.target : r.target.left(q);
    r.query = q < 0 ? QByteArray() : r.target.mid(q + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // A colon at position 0, or no colon at all, means there is no header name, so the line is
        // skipped.
        if (colon > 0)
            r.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return true;
}

// Blocks while more than kMaxPending bytes are waiting to go out. Returns false on a short write
// or when writing fails.
bool LoopbackServer::Impl::send(QTcpSocket &s, const QByteArray &data)
{
    if (s.write(data) != data.size())
        return false;
    while (s.bytesToWrite() > kMaxPending)
        if (!s.waitForBytesWritten(-1))
            return false;
    return true;
}

bool LoopbackServer::Impl::flush(QTcpSocket &s)
{
    while (s.bytesToWrite() > 0)
        if (!s.waitForBytesWritten(-1))
            return false;
    return true;
}

// Returns false when the connection must close: after an error, an endless body, or a closing
// response.
bool LoopbackServer::Impl::answer(QTcpSocket &s, const Request &r)
{
    const Handler h = handlerFor(r.path);
    const Response a = h ? h(r) : status(404, "Not Found", "not found");

    QFile file(a.file);
    qint64 size = a.body.size();
    // If the file cannot be opened, the connection closes without any response.
    if (!a.file.isEmpty()) {
        if (!file.open(QIODevice::ReadOnly))
            return false;
        size = file.size();
    }
    // Without a length, or with a cut body, the client can only see where the body ends when the
    // connection closes.
    const bool closeAfter = a.noLength || a.cutAt >= 0 || r.header("Connection").toLower() == "close";

    QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + a.reason + "\r\n";
    for (const auto &hd : a.headers)
        head += hd.first + ": " + hd.second + "\r\n";
    if (!a.noLength)
        head += "Content-Length: " + QByteArray::number(a.announced >= 0 ? a.announced : size) + "\r\n";
    if (closeAfter)
        head += "Connection: close\r\n";
    head += "\r\n";
    if (!send(s, head))
        return false;
    // Repeats the body until the server stops or a write fails, so this connection always closes
    // afterwards.
    if (a.endless && !a.body.isEmpty()) {
        while (!stopping && send(s, a.body)) {
        }
        return false;
    }

    // A HEAD request gets the headers, including the full Content-Length, but no body.
    qint64 limit = a.cutAt >= 0 ? std::min(a.cutAt, size) : size;
    if (r.method == "HEAD")
        limit = 0;
    qint64 sent = 0;
    bool held = false;
    QByteArray chunk;
    // A slow body goes out in tenths of its rate, each when its time has come.
    const qint64 step = a.bytesPerSecond > 0 ? std::clamp<qint64>(a.bytesPerSecond / 10, 1, kChunk) : kChunk;
    QElapsedTimer clock;
    clock.start();
    while (sent < limit) {
        if (a.bytesPerSecond > 0) {
            // Flushing first means the timing counts bytes that have really been written. For
            // example, 300 bytes sent at 1000 bytes per second are due at 300 ms, and the thread
            // sleeps off any time still left before that.
            if (!flush(s))
                return false;
            const qint64 due = sent * 1000 / a.bytesPerSecond;
            if (due > clock.elapsed())
                std::this_thread::sleep_for(std::chrono::milliseconds(due - clock.elapsed()));
            if (stopping)
                return false;
        }
        qint64 n = std::min(step, limit - sent);
        // The step is cut short at holdAt. With holdAt 150 and a step of 100, the pieces are 100,
        // then 50, then the pause, then the rest. With holdAt 0, n is 0, so the pause comes before
        // the first byte.
        if (a.holdAt >= 0 && !held)
            n = std::min(n, std::max<qint64>(a.holdAt - sent, 0));
        if (n > 0) {
            chunk = a.file.isEmpty() ? a.body.mid(sent, n) : file.read(n);
            // An empty piece, for example from a file shorter than its reported size, ends the
            // connection.
            if (chunk.isEmpty() || !send(s, chunk))
                return false;
            sent += chunk.size();
        }
        if (a.holdAt >= 0 && !held && sent >= a.holdAt) {
            held = true;
            if (!flush(s))
                return false;
            // Called on the connection's thread once the bytes before holdAt have been flushed.
            // The rest of the body waits until it returns.
            if (a.onHold)
                a.onHold();
        }
    }
    if (!flush(s))
        return false;
    // Otherwise the connection stays open for the next request.
    return !closeAfter;
}

// Runs on its own thread for one connection. Whatever way the loop ends, the descriptor is taken
// out of sockets.
void LoopbackServer::Impl::serveConnection(qintptr fd)
{
    QTcpSocket s;
    if (!s.setSocketDescriptor(fd))
        return;
    QByteArray pending;
    for (;;) {
        Request r;
        if (stopping || !readRequest(s, pending, r))
            break;
        {
            QMutexLocker l(&lock);
            requests.append(r);
        }
        // The target is copied, because r does not outlive this iteration, but the queued call
        // runs later.
        const QByteArray target = r.target;
        // Queued, so the signal is emitted on the server object's thread, not on this worker
        // thread.
        QMetaObject::invokeMethod(q, [this, target] { emit q->requestArrived(target); }, Qt::QueuedConnection);
        if (!answer(s, r))
            break;
    }
    s.disconnectFromHost();
    if (s.state() != QAbstractSocket::UnconnectedState)
        s.waitForDisconnected(1000);
    QMutexLocker l(&lock);
    sockets.removeAll(fd);
}

// Returns only after the acceptor has tried to listen. The thread uses the local mutex, condition
// and flag only before it sets started, and the constructor waits for that.
LoopbackServer::LoopbackServer(quint16 port) : d(std::make_unique<Impl>())
{
    d->q = this;
    QMutex ready;
    QWaitCondition listening;
    bool started = false;
    d->acceptor = std::thread([this, port, &ready, &listening, &started] {
        Listener listener;
        listener.onConnection = [this](qintptr fd) {
            QMutexLocker l(&d->lock);
            d->sockets.append(fd);
            d->threads.emplace_back([this, fd] { d->serveConnection(fd); });
        };
        // Port 0 lets the system choose a port, and serverPort() reads back the one it chose.
        // m_port is 0 if listening failed.
        const bool ok = listener.listen(QHostAddress::LocalHost, port);
        {
            QMutexLocker l(&ready);
            m_port = ok ? listener.serverPort() : 0;
            started = true;
            listening.wakeAll();
        }
        if (!ok)
            return;
        while (!d->stopping)
            listener.waitForNewConnection(-1);
    });
    QMutexLocker l(&ready);
    while (!started)
        listening.wait(&ready);
}

// The order matters. Stop the acceptor first, so no new sockets or threads are added, then end the
// connections, then join their threads.
LoopbackServer::~LoopbackServer()
{
    d->stopping = true;
    // Wakes the acceptor, which then sees the flag.
    QTcpSocket wake;
    // This connection wakes the blocked waitForNewConnection(). It also gets a serving thread,
    // which ends with the shutdowns below.
    wake.connectToHost(QHostAddress::LocalHost, m_port);
    wake.waitForConnected(1000);
    d->acceptor.join();
    {
        // Connections that wait for a request end now.
        QMutexLocker l(&d->lock);
        for (qintptr fd : d->sockets)
            ::shutdown(fd, 2);
    }
    for (;;) {
        std::vector<std::thread> threads;
        {
            QMutexLocker l(&d->lock);
            // Joining happens outside the lock, because serveConnection() takes the lock as it
            // ends. The loop repeats until no threads are left.
            threads.swap(d->threads);
        }
        if (threads.empty())
            break;
        for (auto &t : threads)
            t.join();
    }
}

QString LoopbackServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

// A second route for the same path replaces the first.
void LoopbackServer::route(const QByteArray &path, Handler handler)
{
    QMutexLocker l(&d->lock);
    d->routes.insert(path, std::move(handler));
}

void LoopbackServer::serve(const QByteArray &path, const QByteArray &body)
{
    // The body is captured by value, so each request gets the same bytes.
    route(path, [body](const Request &) {
        Response r;
        r.body = body;
        return r;
    });
}

void LoopbackServer::serveFile(const QByteArray &path, const QString &file)
{
    route(path, [file](const Request &) {
        Response r;
        r.file = file;
        return r;
    });
}

QList<LoopbackServer::Request> LoopbackServer::requests() const
{
    QMutexLocker l(&d->lock);
    return d->requests;
}

// Builds a response with only a status line and a body.
LoopbackServer::Response LoopbackServer::status(int code, const QByteArray &reason, const QByteArray &body)
{
    Response r;
    r.status = code;
    r.reason = reason;
    r.body = body;
    return r;
}

} // namespace loopback
