// The HTTP transfers of the network module: a plain HTTP/1.1 GET over a
// socket of the calling thread, with its time-outs, deadline, size bound and
// redirects.
#include "httptransfer.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QIODevice>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <vector>

namespace netimpl {

namespace {

constexpr int kMaxRedirects = 15;
constexpr qint64 kChunk = 256 * 1024;
constexpr qsizetype kMaxHead = 64 * 1024;

// Why a transfer ended before its answer was complete; these reach the user
// after the updater's German lead-in.
const char *const kConnectTimedOut = "Zeitüberschreitung: Der Server nimmt keine Verbindung an.";
const char *const kIdleTimedOut = "Zeitüberschreitung: Der Server sendet keine Daten.";
const char *const kTotalTimedOut = "Zeitüberschreitung: Die Übertragung dauert zu lange.";
const char *const kTooLong = "Die Antwort des Servers ist länger als erwartet.";

// A transfer fails inside the module with one of these; get() turns them
// into its result, so that nothing is thrown to the program.
struct Failure {
    QString message;
    int status = 0;
};
struct TooLong {
    int status = 0;
};
struct WriteFailed {};

Failure invalidAnswer()
{
    return {QStringLiteral("Invalid HTTP answer")};
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One answer as it arrives: the head, then the body by its announced
// length, in chunks, or up to the end of the connection.
class Answer {
public:
    enum class Framing { Length, Chunked, UntilClose };

    // Takes bytes of the head; true once it is complete, with the rest of
    // the bytes (the body's beginning) left in rest.
    bool takeHead(QByteArray &data, QByteArray &rest)
    {
        m_head += data;
        const qsizetype end = m_head.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_head.size() > kMaxHead)
                throw invalidAnswer();
            return false;
        }
        rest = m_head.mid(end + 4);
        m_head.truncate(end);
        parseHead();
        return true;
    }

    int status = 0;
    QString statusLine;
    QByteArray location;
    Framing framing = Framing::UntilClose;
    qint64 length = -1;

    // Hands the body's bytes in data to sink; true when the body is complete.
    template <class Sink>
    bool takeBody(const char *data, qint64 n, Sink &&sink)
    {
        if (framing == Framing::Length) {
            const qint64 take = std::min(n, length - m_received);
            if (take > 0)
                sink(data, take);
            m_received += take;
            return m_received >= length;
        }
        if (framing == Framing::UntilClose) {
            if (n > 0)
                sink(data, n);
            return false;
        }
        return takeChunked(data, n, sink);
    }

private:
    void parseHead()
    {
        const QList<QByteArray> lines = m_head.split('\n');
        statusLine = QString::fromLatin1(lines.value(0).trimmed());
        const QList<QByteArray> parts = lines.value(0).trimmed().split(' ');
        bool ok = false;
        status = parts.value(1).toInt(&ok);
        if (!parts.value(0).startsWith("HTTP/") || !ok)
            throw invalidAnswer();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length" && framing != Framing::Chunked) {
                length = value.toLongLong(&ok);
                if (!ok || length < 0)
                    throw invalidAnswer();
                framing = Framing::Length;
            } else if (name == "transfer-encoding" && value.toLower().contains("chunked")) {
                framing = Framing::Chunked;
                length = -1;
            } else if (name == "location") {
                location = value;
            }
        }
        if (status == 204 || status == 304 || (status >= 100 && status < 200)) {
            framing = Framing::Length;
            length = 0;
        }
    }

    template <class Sink>
    bool takeChunked(const char *data, qint64 n, Sink &&sink)
    {
        qint64 i = 0;
        while (i < n) {
            if (m_chunkLeft > 0) {
                const qint64 take = std::min(n - i, m_chunkLeft);
                sink(data + i, take);
                i += take;
                m_chunkLeft -= take;
                continue;
            }
            // A line: a chunk's size, the end of a chunk's data, or the trailer.
            const char c = data[i++];
            if (c != '\n') {
                m_line += c;
                if (m_line.size() > 1024)
                    throw invalidAnswer();
                continue;
            }
            const QByteArray line = m_line.trimmed();
            m_line.clear();
            if (m_afterData) {
                m_afterData = false;
                continue;
            }
            if (m_inTrailer) {
                if (line.isEmpty())
                    return true;
                continue;
            }
            bool ok = false;
            const qint64 size = line.split(';').value(0).trimmed().toLongLong(&ok, 16);
            if (!ok || size < 0)
                throw invalidAnswer();
            if (size == 0)
                m_inTrailer = true;
            else {
                m_chunkLeft = size;
                m_afterData = true;
            }
        }
        return false;
    }

    QByteArray m_head;
    qint64 m_received = 0;
    QByteArray m_line;
    qint64 m_chunkLeft = 0;
    bool m_afterData = false;
    bool m_inTrailer = false;
};

struct Aborted {};

// The transfers of one client of the program.
class Transfer final : public netapi::HttpTransfer {
public:
    netapi::TransferResult get(const netapi::TransferRequest &request, QIODevice *target, QByteArray *body,
                               netapi::TransferEvents &events) override;
    void abort() override;

private:
    // One request; the address to go on to when the answer redirects there.
    std::optional<QUrl> transferOnce(const netapi::TransferRequest &request, const QUrl &url,
                                     const QDeadlineTimer &deadline, QIODevice *target, QByteArray *body,
                                     netapi::TransferEvents &events);

    std::atomic<bool> m_aborted{false};
    QMutex m_lock;                   // guards the two below
    QEventLoop *m_running = nullptr; // the running transfer's loop
    std::function<void()> m_stop;    // ends it, on its thread
};

void Transfer::abort()
{
    QMutexLocker lock(&m_lock);
    m_aborted = true;
    if (m_running)
        QMetaObject::invokeMethod(m_running, m_stop, Qt::QueuedConnection);
}

netapi::TransferResult Transfer::get(const netapi::TransferRequest &request, QIODevice *target, QByteArray *body,
                                     netapi::TransferEvents &events)
{
    using Outcome = netapi::TransferResult::Outcome;
    try {
        // One deadline for the request and every redirect it is sent on to.
        const QDeadlineTimer deadline =
            request.totalTimeout > 0 ? QDeadlineTimer(request.totalTimeout) : QDeadlineTimer(QDeadlineTimer::Forever);
        QUrl url = request.url;
        for (int redirects = 0;; ++redirects) {
            const std::optional<QUrl> next = transferOnce(request, url, deadline, target, body, events);
            if (!next)
                return {};
            if (redirects >= kMaxRedirects)
                return {Outcome::Failed, 0, QStringLiteral("Too many redirects")};
            url = *next;
        }
    } catch (const Aborted &) {
        return {Outcome::Aborted, 0, QStringLiteral("Operation aborted")};
    } catch (const TooLong &e) {
        return {Outcome::TooLong, e.status, QString::fromUtf8(kTooLong)};
    } catch (const WriteFailed &) {
        return {Outcome::WriteFailed, 0, {}};
    } catch (const Failure &e) {
        return {Outcome::Failed, e.status, e.message};
    } catch (const std::exception &e) {
        return {Outcome::Failed, 0, QString::fromUtf8(e.what())};
    } catch (...) {
        return {Outcome::Failed, 0, QStringLiteral("Unknown error")};
    }
}

std::optional<QUrl> Transfer::transferOnce(const netapi::TransferRequest &request, const QUrl &url,
                                           const QDeadlineTimer &deadline, QIODevice *target, QByteArray *body,
                                           netapi::TransferEvents &events)
{
    if (m_aborted)
        throw Aborted();
    if (deadline.hasExpired())
        throw Failure{QString::fromUtf8(kTotalTimedOut)};
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        throw Failure{QStringLiteral("Unsupported address: %1").arg(url.toDisplayString())};

    // Everything lives on the calling thread, so that any thread may run a
    // transfer; abort() reaches it through the event loop.
    QTcpSocket socket;
    QEventLoop loop;
    bool stopped = false;
    {
        QMutexLocker lock(&m_lock);
        m_running = &loop;
        m_stop = [&] {
            stopped = true;
            socket.abort();
            loop.quit();
        };
        if (m_aborted) {
            m_running = nullptr;
            throw Aborted();
        }
    }
    struct Unregister {
        Transfer *t;
        ~Unregister()
        {
            QMutexLocker lock(&t->m_lock);
            t->m_running = nullptr;
            t->m_stop = nullptr;
        }
    } unregister{this};

    QByteArray target_ = url.path(QUrl::FullyEncoded).toUtf8();
    if (target_.isEmpty())
        target_ = "/";
    if (url.hasQuery())
        target_ += '?' + url.query(QUrl::FullyEncoded).toUtf8();
    QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() > 0)
        host += ':' + QByteArray::number(url.port());
    const QByteArray head = "GET " + target_ + " HTTP/1.1\r\nHost: " + host
                            + "\r\nAccept-Encoding: identity\r\nUser-Agent: Taviron\r\nConnection: close\r\n\r\n";

    Answer answer;
    bool headDone = false;
    bool bodyDone = false;
    bool begun = false;
    bool refused = false; // the answer is no 2xx: its body is not taken
    bool writeFailed = false;
    bool tooLong = false;
    bool closed = false;
    qint64 received = 0;
    std::optional<QUrl> redirectTo;
    std::optional<QString> failure;
    std::vector<char> buffer(static_cast<size_t>(kChunk));

    auto sink = [&](const char *data, qint64 n) {
        if (request.maxBody >= 0 && n > request.maxBody - received)
            throw TooLong{answer.status};
        if (target) {
            if (target->write(data, n) != n)
                writeFailed = true;
        } else {
            body->append(data, n);
        }
        received += n;
    };

    auto takeBytes = [&](const char *data, qint64 n) {
        if (!headDone) {
            QByteArray part(data, n), rest;
            if (!answer.takeHead(part, rest))
                return;
            headDone = true;
            if (isRedirect(answer.status) && request.followRedirects && !answer.location.isEmpty()) {
                redirectTo = url.resolved(QUrl::fromEncoded(answer.location));
                refused = true;
                bodyDone = true;
                return;
            }
            if (answer.status < 200 || answer.status >= 300) {
                refused = true;
                bodyDone = true;
                return;
            }
            if (request.maxBody >= 0 && answer.framing == Answer::Framing::Length && answer.length > request.maxBody)
                throw TooLong{answer.status};
            begun = true;
            const QString refusal = events.workBegin(answer.framing == Answer::Framing::Length ? answer.length : 0);
            if (!refusal.isEmpty())
                throw Failure{refusal};
            bodyDone = answer.takeBody(rest.constData(), rest.size(), sink);
        } else if (!bodyDone) {
            bodyDone = answer.takeBody(data, n, sink);
        }
    };

    auto onReadyRead = [&] {
        try {
            qint64 n = 0;
            while (!bodyDone && !writeFailed && (n = socket.read(buffer.data(), kChunk)) > 0) {
                const qint64 before = received;
                takeBytes(buffer.data(), n);
                if (begun && received != before) {
                    const QString refusal = events.work(received);
                    if (!refusal.isEmpty())
                        throw Failure{refusal};
                }
            }
        } catch (const TooLong &) {
            tooLong = true;
            failure = QString::fromUtf8(kTooLong);
        } catch (const Failure &e) {
            // A progress event or the answer failed: the transfer fails with
            // it, on this thread, instead of unwinding through the loop.
            failure = e.message;
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        } catch (...) {
            failure = QStringLiteral("Unknown error");
        }
        if (bodyDone || writeFailed || failure)
            loop.quit();
    };

    // The server has connectTimeout to take the connection, then idleTimeout
    // for each next byte.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    const char *expiry = kConnectTimedOut;
    auto watch = [&](int ms, const char *why) {
        expiry = why;
        if (ms > 0)
            watchdog.start(ms);
        else
            watchdog.stop();
    };
    QObject::connect(&watchdog, &QTimer::timeout, &loop, [&] {
        failure = QString::fromUtf8(expiry);
        loop.quit();
    });
    watch(request.connectTimeout, kConnectTimedOut);

    // A server that sends a byte now and then, each before the idle
    // time-out, still ends here.
    QTimer overall;
    overall.setSingleShot(true);
    QObject::connect(&overall, &QTimer::timeout, &loop, [&] {
        failure = QString::fromUtf8(kTotalTimedOut);
        loop.quit();
    });
    if (!deadline.isForever())
        overall.start(int(std::clamp<qint64>(deadline.remainingTime(), 1, std::numeric_limits<int>::max())));

    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] {
        watch(request.idleTimeout, kIdleTimedOut);
        socket.write(head);
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        watch(request.idleTimeout, kIdleTimedOut);
        onReadyRead();
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, [&] {
        closed = true;
        loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError e) {
        if (e != QAbstractSocket::RemoteHostClosedError)
            failure = socket.errorString();
        closed = true;
        loop.quit();
    });

    socket.connectToHost(url.host(), static_cast<quint16>(url.port(80)));
    while (!stopped && !failure && !writeFailed && !bodyDone && !closed)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // What arrived together with the end of the connection.
    if (!stopped && !failure && !writeFailed && !bodyDone && socket.bytesAvailable() > 0)
        onReadyRead();
    socket.abort();

    if (begun)
        events.workEnd();

    if (stopped || m_aborted)
        throw Aborted();
    if (writeFailed)
        throw WriteFailed();
    if (tooLong)
        throw TooLong{answer.status};
    if (headDone && refused) {
        if (redirectTo)
            return redirectTo;
        throw Failure{answer.statusLine, answer.status};
    }
    if (failure)
        throw Failure{*failure, headDone ? answer.status : 0};
    if (!headDone)
        throw Failure{QStringLiteral("Connection closed before an answer came")};
    if (!bodyDone && answer.framing != Answer::Framing::UntilClose)
        throw Failure{QStringLiteral("Connection closed before the end of the answer"), answer.status};
    return std::nullopt;
}

} // namespace

netapi::HttpTransfer *newTransfer()
{
    return new (std::nothrow) Transfer;
}

} // namespace netimpl
