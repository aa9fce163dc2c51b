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
struct Aborted {};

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

bool isHttpAddress(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 && !url.host().isEmpty();
}

// The request for url as it goes out.
QByteArray requestHead(const QUrl &url)
{
    QByteArray path = url.path(QUrl::FullyEncoded).toUtf8();
    if (path.isEmpty())
        path = "/";
    if (url.hasQuery())
        path += '?' + url.query(QUrl::FullyEncoded).toUtf8();
    QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() > 0)
        host += ':' + QByteArray::number(url.port());
    return "GET " + path + " HTTP/1.1\r\nHost: " + host
           + "\r\nAccept-Encoding: identity\r\nUser-Agent: Taviron\r\nConnection: close\r\n\r\n";
}

// One request and its answer over a socket of the calling thread. Each
// method below answers one event of the socket, of its two clocks or of
// abort(); the members say how far the exchange has come. run() ends when
// one of them has ended it and says how.
class Exchange final : public QObject {
public:
    Exchange(const netapi::TransferRequest &request, const QUrl &url, QIODevice *target, QByteArray *body,
             netapi::TransferEvents &events, const std::atomic<bool> &aborted);

    // Connects, sends the request and takes the answer; the address to go
    // on to when the answer redirects there. Throws what ended it otherwise.
    std::optional<QUrl> run(const QDeadlineTimer &deadline);

    // Ends the exchange as aborted; abort() posts it to the exchange's thread.
    void stop();

private:
    // Where the answer stands.
    enum class Stage {
        Head,    // its head is still coming
        Refused, // a redirect to follow or no 2xx: its body is not taken
        Body,    // a 2xx: its body is coming
        Whole,   // the whole body is taken
    };

    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError error);
    void onIdle();
    void onDeadline();

    // The server has ms for its next step; why names the step.
    void watch(int ms, const char *why);
    // Takes what the socket holds, as far as the answer wants it.
    void readAvailable();
    void take(const char *data, qint64 n);
    void takeHead(const char *data, qint64 n);
    void takeBody(const char *data, qint64 n);
    // Hands bytes of the body to the target, within the size bound.
    void keep(const char *data, qint64 n);

    bool bodyDone() const { return m_stage == Stage::Refused || m_stage == Stage::Whole; }
    // Nothing has ended the exchange but perhaps the end of the connection.
    bool going() const { return !m_stopped && !m_failure && !m_writeFailed && !bodyDone(); }
    std::optional<QUrl> outcome() const;

    const netapi::TransferRequest &m_request;
    const QUrl m_url;
    const QByteArray m_head; // the request as it goes out
    QIODevice *const m_target;
    QByteArray *const m_body;
    netapi::TransferEvents &m_events;
    const std::atomic<bool> &m_aborted;

    QEventLoop m_loop;
    QTcpSocket m_socket;
    // The server has connectTimeout to take the connection, then idleTimeout
    // for each next byte.
    QTimer m_idle;
    const char *m_idleReason = kConnectTimedOut;
    // A server that sends a byte now and then, each before the idle
    // time-out, still ends at the deadline.
    QTimer m_deadline;
    std::vector<char> m_buffer;

    Answer m_answer;
    Stage m_stage = Stage::Head;
    bool m_workBegun = false; // workEnd() is owed
    qint64 m_received = 0;    // bytes of the body kept
    std::optional<QUrl> m_redirectTo;

    // What ended the exchange.
    bool m_stopped = false;
    bool m_closed = false;
    bool m_writeFailed = false;
    bool m_tooLong = false;
    std::optional<QString> m_failure;
};

Exchange::Exchange(const netapi::TransferRequest &request, const QUrl &url, QIODevice *target, QByteArray *body,
                   netapi::TransferEvents &events, const std::atomic<bool> &aborted)
    : m_request(request),
      m_url(url),
      m_head(requestHead(url)),
      m_target(target),
      m_body(body),
      m_events(events),
      m_aborted(aborted),
      m_buffer(static_cast<size_t>(kChunk))
{
    m_idle.setSingleShot(true);
    m_deadline.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, &Exchange::onIdle);
    connect(&m_deadline, &QTimer::timeout, this, &Exchange::onDeadline);
    connect(&m_socket, &QTcpSocket::connected, this, &Exchange::onConnected);
    connect(&m_socket, &QTcpSocket::readyRead, this, &Exchange::onReadyRead);
    connect(&m_socket, &QTcpSocket::disconnected, this, &Exchange::onDisconnected);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &Exchange::onError);
}

std::optional<QUrl> Exchange::run(const QDeadlineTimer &deadline)
{
    watch(m_request.connectTimeout, kConnectTimedOut);
    if (!deadline.isForever())
        m_deadline.start(int(std::clamp<qint64>(deadline.remainingTime(), 1, std::numeric_limits<int>::max())));
    m_socket.connectToHost(m_url.host(), static_cast<quint16>(m_url.port(80)));
    while (going() && !m_closed)
        m_loop.exec(QEventLoop::ExcludeUserInputEvents);
    // What arrived together with the end of the connection.
    if (going() && m_socket.bytesAvailable() > 0)
        readAvailable();
    m_socket.abort();
    if (m_workBegun)
        m_events.workEnd();
    return outcome();
}

void Exchange::stop()
{
    m_stopped = true;
    m_socket.abort();
    m_loop.quit();
}

void Exchange::onConnected()
{
    watch(m_request.idleTimeout, kIdleTimedOut);
    m_socket.write(m_head);
}

void Exchange::onReadyRead()
{
    watch(m_request.idleTimeout, kIdleTimedOut);
    readAvailable();
}

void Exchange::onDisconnected()
{
    m_closed = true;
    m_loop.quit();
}

void Exchange::onError(QAbstractSocket::SocketError error)
{
    if (error != QAbstractSocket::RemoteHostClosedError)
        m_failure = m_socket.errorString();
    m_closed = true;
    m_loop.quit();
}

void Exchange::onIdle()
{
    m_failure = QString::fromUtf8(m_idleReason);
    m_loop.quit();
}

void Exchange::onDeadline()
{
    m_failure = QString::fromUtf8(kTotalTimedOut);
    m_loop.quit();
}

void Exchange::watch(int ms, const char *why)
{
    m_idleReason = why;
    if (ms > 0)
        m_idle.start(ms);
    else
        m_idle.stop();
}

void Exchange::readAvailable()
{
    try {
        qint64 n = 0;
        while (!bodyDone() && !m_writeFailed && (n = m_socket.read(m_buffer.data(), kChunk)) > 0) {
            const qint64 before = m_received;
            take(m_buffer.data(), n);
            if (m_workBegun && m_received != before) {
                const QString refusal = m_events.work(m_received);
                if (!refusal.isEmpty())
                    throw Failure{refusal};
            }
        }
    } catch (const TooLong &) {
        m_tooLong = true;
        m_failure = QString::fromUtf8(kTooLong);
    } catch (const Failure &e) {
        // A progress event or the answer failed: the transfer fails with
        // it, on this thread, instead of unwinding through the loop.
        m_failure = e.message;
    } catch (const std::exception &e) {
        m_failure = QString::fromUtf8(e.what());
    } catch (...) {
        m_failure = QStringLiteral("Unknown error");
    }
    if (bodyDone() || m_writeFailed || m_failure)
        m_loop.quit();
}

void Exchange::take(const char *data, qint64 n)
{
    if (m_stage == Stage::Head)
        takeHead(data, n);
    else if (m_stage == Stage::Body)
        takeBody(data, n);
}

void Exchange::takeHead(const char *data, qint64 n)
{
    QByteArray part(data, n), rest;
    if (!m_answer.takeHead(part, rest))
        return;
    if (isRedirect(m_answer.status) && m_request.followRedirects && !m_answer.location.isEmpty()) {
        m_redirectTo = m_url.resolved(QUrl::fromEncoded(m_answer.location));
        m_stage = Stage::Refused;
        return;
    }
    if (m_answer.status < 200 || m_answer.status >= 300) {
        m_stage = Stage::Refused;
        return;
    }
    m_stage = Stage::Body;
    const bool announced = m_answer.framing == Answer::Framing::Length;
    if (m_request.maxBody >= 0 && announced && m_answer.length > m_request.maxBody)
        throw TooLong{m_answer.status};
    m_workBegun = true;
    const QString refusal = m_events.workBegin(announced ? m_answer.length : 0);
    if (!refusal.isEmpty())
        throw Failure{refusal};
    takeBody(rest.constData(), rest.size());
}

void Exchange::takeBody(const char *data, qint64 n)
{
    if (m_answer.takeBody(data, n, [this](const char *part, qint64 size) { keep(part, size); }))
        m_stage = Stage::Whole;
}

void Exchange::keep(const char *data, qint64 n)
{
    if (m_request.maxBody >= 0 && n > m_request.maxBody - m_received)
        throw TooLong{m_answer.status};
    if (m_target) {
        if (m_target->write(data, n) != n)
            m_writeFailed = true;
    } else {
        m_body->append(data, n);
    }
    m_received += n;
}

std::optional<QUrl> Exchange::outcome() const
{
    if (m_stopped || m_aborted)
        throw Aborted();
    if (m_writeFailed)
        throw WriteFailed();
    if (m_tooLong)
        throw TooLong{m_answer.status};
    if (m_stage == Stage::Refused) {
        if (m_redirectTo)
            return m_redirectTo;
        throw Failure{m_answer.statusLine, m_answer.status};
    }
    if (m_failure)
        throw Failure{*m_failure, m_stage == Stage::Head ? 0 : m_answer.status};
    if (m_stage == Stage::Head)
        throw Failure{QStringLiteral("Connection closed before an answer came")};
    if (m_stage != Stage::Whole && m_answer.framing != Answer::Framing::UntilClose)
        throw Failure{QStringLiteral("Connection closed before the end of the answer"), m_answer.status};
    return std::nullopt;
}

// The transfers of one client of the program.
class Transfer final : public netapi::HttpTransfer {
public:
    netapi::TransferResult get(const netapi::TransferRequest &request, QIODevice *target, QByteArray *body,
                               netapi::TransferEvents &events) override;
    void abort() override;

private:
    // One request; the address to go on to when the answer redirects there.
    std::optional<QUrl> exchange(const netapi::TransferRequest &request, const QUrl &url,
                                 const QDeadlineTimer &deadline, QIODevice *target, QByteArray *body,
                                 netapi::TransferEvents &events);

    // The running exchange, known to abort() while it runs.
    class Running {
    public:
        Running(Transfer &transfer, Exchange &exchange);
        ~Running();
        Running(const Running &) = delete;
        Running &operator=(const Running &) = delete;

    private:
        Transfer &m_transfer;
    };

    std::atomic<bool> m_aborted{false};
    QMutex m_lock; // guards m_running
    Exchange *m_running = nullptr;
};

Transfer::Running::Running(Transfer &transfer, Exchange &exchange)
    : m_transfer(transfer)
{
    QMutexLocker lock(&m_transfer.m_lock);
    if (m_transfer.m_aborted)
        throw Aborted();
    m_transfer.m_running = &exchange;
}

Transfer::Running::~Running()
{
    QMutexLocker lock(&m_transfer.m_lock);
    m_transfer.m_running = nullptr;
}

void Transfer::abort()
{
    QMutexLocker lock(&m_lock);
    m_aborted = true;
    if (m_running)
        QMetaObject::invokeMethod(m_running, &Exchange::stop, Qt::QueuedConnection);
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
            const std::optional<QUrl> next = exchange(request, url, deadline, target, body, events);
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

std::optional<QUrl> Transfer::exchange(const netapi::TransferRequest &request, const QUrl &url,
                                       const QDeadlineTimer &deadline, QIODevice *target, QByteArray *body,
                                       netapi::TransferEvents &events)
{
    if (m_aborted)
        throw Aborted();
    if (deadline.hasExpired())
        throw Failure{QString::fromUtf8(kTotalTimedOut)};
    if (!isHttpAddress(url))
        throw Failure{QStringLiteral("Unsupported address: %1").arg(url.toDisplayString())};
    // Everything lives on the calling thread, so that any thread may run a
    // transfer; abort() reaches it through the event loop.
    Exchange exchange(request, url, target, body, events, m_aborted);
    const Running running(*this, exchange);
    return exchange.run(deadline);
}

} // namespace

netapi::HttpTransfer *newTransfer()
{
    return new (std::nothrow) Transfer;
}

} // namespace netimpl
