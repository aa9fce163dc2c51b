#include "httpclient.h"

#include <QEventLoop>
#include <QFileDevice>
#include <QIODevice>
#include <QMutexLocker>
#include <QTcpSocket>
#include <QTimer>

#include <optional>
#include <vector>

namespace platform {

namespace {

constexpr int kMaxRedirects = 15;
constexpr qint64 kChunk = 256 * 1024;
constexpr qsizetype kMaxHead = 64 * 1024;

// Why a transfer ended before its answer was complete; these reach the user
// after the updater's German lead-in.
const char *const kConnectTimedOut = "Zeitüberschreitung: Der Server nimmt keine Verbindung an.";
const char *const kIdleTimedOut = "Zeitüberschreitung: Der Server sendet keine Daten.";
const char *const kTooLong = "Die Antwort des Servers ist länger als erwartet.";

QString targetName(QIODevice &d)
{
    if (auto *f = qobject_cast<QFileDevice *>(&d))
        return f->fileName();
    return QStringLiteral("(Datenstrom)");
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
                throw EHttpError(QStringLiteral("Invalid HTTP answer"));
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
            throw EHttpError(QStringLiteral("Invalid HTTP answer"));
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
                    throw EHttpError(QStringLiteral("Invalid HTTP answer"));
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
                    throw EHttpError(QStringLiteral("Invalid HTTP answer"));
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
                throw EHttpError(QStringLiteral("Invalid HTTP answer"));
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

} // namespace

EHttpAborted::EHttpAborted()
    : EHttpError(QStringLiteral("Operation aborted"))
{
}

EHttpTooLong::EHttpTooLong(int status)
    : EHttpError(QString::fromUtf8(kTooLong), status)
{
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() = default;

QByteArray HttpClient::get(const QUrl &url, const TransferLimits &limits)
{
    QByteArray body;
    transfer(url, nullptr, &body, limits);
    return body;
}

void HttpClient::get(const QUrl &url, QIODevice &target, const TransferLimits &limits)
{
    transfer(url, &target, nullptr, limits);
}

void HttpClient::abort()
{
    QMutexLocker lock(&m_lock);
    m_aborted = true;
    if (m_running)
        QMetaObject::invokeMethod(m_running, m_stop, Qt::QueuedConnection);
}

void HttpClient::transfer(const QUrl &first, QIODevice *target, QByteArray *body, const TransferLimits &limits)
{
    QUrl url = first;
    for (int redirects = 0;; ++redirects) {
        const std::optional<QUrl> next = transferOnce(url, target, body, limits);
        if (!next)
            return;
        if (redirects >= kMaxRedirects)
            throw EHttpError(QStringLiteral("Too many redirects"));
        url = *next;
    }
}

std::optional<QUrl> HttpClient::transferOnce(const QUrl &url, QIODevice *target, QByteArray *body,
                                             const TransferLimits &limits)
{
    if (m_aborted)
        throw EHttpAborted();
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        throw EHttpError(QStringLiteral("Unsupported address: %1").arg(url.toDisplayString()));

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
            throw EHttpAborted();
        }
    }
    struct Unregister {
        HttpClient *c;
        ~Unregister()
        {
            QMutexLocker lock(&c->m_lock);
            c->m_running = nullptr;
            c->m_stop = nullptr;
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
    const QByteArray request = "GET " + target_ + " HTTP/1.1\r\nHost: " + host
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
        if (limits.maxBody >= 0 && n > limits.maxBody - received)
            throw EHttpTooLong(answer.status);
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
            if (isRedirect(answer.status) && m_followRedirects && !answer.location.isEmpty()) {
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
            if (limits.maxBody >= 0 && answer.framing == Answer::Framing::Length && answer.length > limits.maxBody)
                throw EHttpTooLong(answer.status);
            begun = true;
            if (onWorkBegin)
                onWorkBegin(answer.framing == Answer::Framing::Length ? answer.length : 0);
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
                if (begun && received != before && onWork)
                    onWork(received);
            }
        } catch (const EHttpTooLong &e) {
            tooLong = true;
            failure = e.message();
        } catch (const EHttpError &e) {
            failure = e.message();
        } catch (const std::exception &e) {
            // A progress callback or the sink failed: the transfer fails
            // with it, on this thread, instead of unwinding through the loop.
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
    watch(limits.connectTimeout, kConnectTimedOut);

    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] {
        watch(limits.idleTimeout, kIdleTimedOut);
        socket.write(request);
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        watch(limits.idleTimeout, kIdleTimedOut);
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

    if (begun && onWorkEnd)
        onWorkEnd();

    if (stopped || m_aborted)
        throw EHttpAborted();
    if (writeFailed)
        throw EInOutError(
            QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(targetName(*target)));
    if (tooLong)
        throw EHttpTooLong(answer.status);
    if (headDone && refused) {
        if (redirectTo)
            return redirectTo;
        throw EHttpError(answer.statusLine, answer.status);
    }
    if (failure)
        throw EHttpError(*failure, headDone ? answer.status : 0);
    if (!headDone)
        throw EHttpError(QStringLiteral("Connection closed before an answer came"));
    if (!bodyDone && answer.framing != Answer::Framing::UntilClose)
        throw EHttpError(QStringLiteral("Connection closed before the end of the answer"), answer.status);
    return std::nullopt;
}

} // namespace platform
