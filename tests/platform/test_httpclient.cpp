/*
 * Drives HttpClient against a LoopbackServer whose routes shape each answer: full, unsized and
 * chunked bodies, error statuses, cut, held, slow or endless bodies, and redirects. Most tests go
 * through fetch, which hooks the three work handlers into an Outcome, writes the body into a
 * QBuffer and turns the exceptions it catches into fields. Server routes that must block wait on
 * loopback::Gate objects. The test opens them once the transfer is over, and they are declared
 * before the server so they outlive its threads. Further tests cover a full accept queue, refused
 * writes, raising handlers and aborts from another thread, and the last one covers equality of
 * platform::Callback.
 */
#include "loopbackserver.h"
#include "platform/callback.h"
#include "platform/httpclient.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#ifdef Q_OS_UNIX
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

using platform::EHttpAborted;
using platform::EHttpError;
using platform::HttpClient;
using loopback::LoopbackServer;

namespace {

// Bytes cycle through 'a'..'z', so any dropped or shifted range makes the body differ. For
// example, index 27 holds 'b'.
QByteArray sample(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = static_cast<char>('a' + i % 26);
    return b;
}

// What a transfer did: the body written, the work events in order, or the
// error it raised.
struct Outcome {
    QByteArray body;
    QList<QByteArray> events;
    bool failed = false;
    bool aborted = false;
    QString error;
    // Set only from a caught EHttpError. Success and abort both leave it at 0.
    int status = 0;
};

// Each call replaces the client's three handlers, so a client reused across fetches reports only
// into the latest Outcome.
Outcome fetch(HttpClient &http, const QString &url, const platform::TransferLimits &limits = {})
{
    Outcome o;
    http.onWorkBegin = [&](qint64 max) { o.events.append("begin " + QByteArray::number(max)); };
    http.onWork = [&](qint64 n) { o.events.append("work " + QByteArray::number(n)); };
    http.onWorkEnd = [&] { o.events.append("end"); };
    QBuffer target(&o.body);
    target.open(QIODevice::WriteOnly);
    try {
        http.get(QUrl(url), target, limits);
    } catch (const EHttpAborted &e) {
        // An abort is marked both failed and aborted and records no status.
        o.failed = o.aborted = true;
        o.error = e.message();
    } catch (const EHttpError &e) {
        o.failed = true;
        o.error = e.message();
        o.status = e.status();
    }
    return o;
}

TEST(HttpClient, BodyArrivesWithWorkEvents)
{
    LoopbackServer server;
    const QByteArray body = sample(700000);
    server.serve("/file", body);
    HttpClient http;
    const Outcome o = fetch(http, server.url("/file"));
    ASSERT_FALSE(o.failed) << o.error.toStdString();
    EXPECT_EQ(o.body, body);
    // At least begin, one work event and end.
    ASSERT_GE(o.events.size(), 3);
    EXPECT_EQ(o.events.first(), "begin 700000");
    // The last work event before end carries the full count.
    EXPECT_EQ(o.events[o.events.size() - 2], "work 700000");
    EXPECT_EQ(o.events.last(), "end");
    // the counts only grow
    qint64 last = 0;
    // Index 0 is begin and the last index is end, so only work events are parsed. mid(5) skips the
    // five characters of "work ".
    for (qsizetype i = 1; i + 1 < o.events.size(); ++i) {
        const qint64 n = o.events[i].mid(5).toLongLong();
        EXPECT_GT(n, last);
        last = n;
    }
    // a body without an announced size
    server.route("/nolength", [&](const LoopbackServer::Request &) {
        LoopbackServer::Response r;
        r.body = "1234";
        r.noLength = true;
        return r;
    });
    const Outcome n = fetch(http, server.url("/nolength"));
    EXPECT_FALSE(n.failed);
    EXPECT_EQ(n.body, "1234");
    // Without an announced length, begin reports 0 as its maximum.
    EXPECT_EQ(n.events.first(), "begin 0");
    // and as a plain text
    EXPECT_EQ(http.get(QUrl(server.url("/nolength"))), "1234");
    // a body in chunks, with an extension and a trailer
    server.route("/chunked", [&](const LoopbackServer::Request &) {
        LoopbackServer::Response r;
        r.headers.append(qMakePair(QByteArray("Transfer-Encoding"), QByteArray("chunked")));
        // Chunk sizes are hex: 5 covers "Hallo" and 1a (26) covers the second piece. The
        // extension, the final 0 chunk and the trailer must not reach the body.
        r.body = "5\r\nHallo\r\n1a;ext=1\r\n, das kommt in Stuecken an\r\n0\r\nX-Trailer: 1\r\n\r\n";
        r.noLength = true;
        return r;
    });
    const Outcome c = fetch(http, server.url("/chunked"));
    EXPECT_FALSE(c.failed) << c.error.toStdString();
    EXPECT_EQ(c.body, "Hallo, das kommt in Stuecken an");
}

// One server answer that get must turn into an exception, with the text and status expected of it.
struct FailureCase {
    const char *name;
    std::function<LoopbackServer::Response()> answer;
    QString error; // empty: any text
    int status;
    bool begun;    // the body had begun: work events came
};

// Lets gtest print a failing parameter by its name.
std::ostream &operator<<(std::ostream &os, const FailureCase &c)
{
    return os << c.name;
}

class HttpFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HttpFailureTest, RaisesAndWritesNothingOfAnErrorBody)
{
    const FailureCase &c = GetParam();
    LoopbackServer server;
    server.route("/x", [&](const LoopbackServer::Request &) { return c.answer(); });
    // Served so that a followed redirect would succeed. The expected 302 failure shows that no
    // redirect was followed.
    server.serve("/target", "redirected");
    HttpClient http;
    const Outcome o = fetch(http, server.url("/x"));
    EXPECT_TRUE(o.failed);
    EXPECT_FALSE(o.aborted);
    if (!c.error.isEmpty())
        EXPECT_EQ(o.error, c.error);
    else
        EXPECT_FALSE(o.error.isEmpty());
    EXPECT_EQ(o.status, c.status);
    if (c.begun) {
        EXPECT_EQ(o.events.last(), "end");
    } else {
        EXPECT_TRUE(o.body.isEmpty());
        EXPECT_TRUE(o.events.isEmpty());
    }
}

LoopbackServer::Response redirect()
{
    // A 302 pointing at /target, used both here and in FollowsRedirectsWhenAsked.
    LoopbackServer::Response r = LoopbackServer::status(302, "Found", "moved");
    r.headers.append(qMakePair(QByteArray("Location"), QByteArray("/target")));
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HttpFailureTest,
    ::testing::Values(
        FailureCase{"NotFound", [] { return LoopbackServer::status(404, "Not Found", "<html>missing</html>"); },
                    QStringLiteral("HTTP/1.1 404 Not Found"), 404, false},
        FailureCase{"ServerError", [] { return LoopbackServer::status(500, "Internal Server Error", "oops"); },
                    QStringLiteral("HTTP/1.1 500 Internal Server Error"), 500, false},
        FailureCase{"RedirectNotFollowed", redirect, QStringLiteral("HTTP/1.1 302 Found"), 302, false},
        FailureCase{"BodyCutShort",
                    [] {
                        LoopbackServer::Response r;
                        r.body = sample(5000);
                        // The server stops after 1000 of 5000 bytes. The exact text is left open,
                        // and the status is 200 because the headers had arrived.
                        r.cutAt = 1000;
                        return r;
                    },
                    QString(), 200, true}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- what a server can make a transfer wait for or hold ---------------------

const QString kIdle = QStringLiteral("Zeitüberschreitung: Der Server sendet keine Daten.");
const QString kTooSlow = QStringLiteral("Zeitüberschreitung: Die Übertragung dauert zu lange.");
const QString kTooLong = QStringLiteral("Die Antwort des Servers ist länger als erwartet.");

// One server behaviour with the limits given to get and what the transfer must end with.
struct LimitCase {
    const char *name;
    std::function<LoopbackServer::Response(loopback::Gate &)> answer;
    platform::TransferLimits limits;
    QString error; // empty: the transfer succeeds
    int status;
    bool begun;        // the body had begun: work events came
    qint64 bodyAtMost; // what the target holds afterwards
};

std::ostream &operator<<(std::ostream &os, const LimitCase &c)
{
    return os << c.name;
}

class HttpLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(HttpLimitTest, EndsTheTransferWithinItsLimits)
{
    const LimitCase &c = GetParam();
    loopback::Gate release; // outlives the server's threads
    LoopbackServer server;
    server.route("/x", [&](const LoopbackServer::Request &) { return c.answer(release); });
    HttpClient http;
    const Outcome o = fetch(http, server.url("/x"), c.limits);
    // Lets any server thread still held in a route finish so the server can shut down.
    release.open();
    EXPECT_EQ(o.error, c.error);
    EXPECT_EQ(o.failed, !c.error.isEmpty());
    EXPECT_FALSE(o.aborted);
    // Status is compared only when a failure is expected. Success leaves it at 0.
    EXPECT_EQ(o.status, c.error.isEmpty() ? 0 : c.status);
    EXPECT_EQ(!o.events.isEmpty(), c.begun);
    if (c.begun) {
        EXPECT_EQ(o.events.last(), "end");
    }
    EXPECT_LE(o.body.size(), c.bodyAtMost);

    // the plain text is bounded alike
    if (c.limits.maxBody >= 0 && !c.error.isEmpty()) {
        // A fresh gate, because release is already open and would not hold the repeated answer.
        loopback::Gate again;
        server.route("/x", [&](const LoopbackServer::Request &) { return c.answer(again); });
        EXPECT_THROW(http.get(QUrl(server.url("/x")), c.limits), EHttpError);
        again.open();
    }
}

LoopbackServer::Response silent(loopback::Gate &release)
{
    // Holds the route before any header is sent, so the client sees a connection with no data.
    release.wait();
    return LoopbackServer::status(200, "OK", "late");
}

LoopbackServer::Response stalling(loopback::Gate &release)
{
    LoopbackServer::Response r;
    r.body = sample(100000);
    // 1000 of 100000 bytes go out, then the server blocks in onHold. The 1000 bytes that came must
    // stay in the target.
    r.holdAt = 1000;
    r.onHold = [&release] { release.wait(); };
    return r;
}

// One byte every 200 ms, each well before the idle time-out.
LoopbackServer::Response dripping(loopback::Gate &)
{
    LoopbackServer::Response r;
    r.body = sample(1000);
    // Five bytes a second gives 200 ms between bytes, well under the 3000 ms idle limit. The 1500
    // ms total limit then ends the transfer after roughly 7 bytes, within bodyAtMost 10.
    r.bytesPerSecond = 5;
    return r;
}

LoopbackServer::Response endless(bool announced)
{
    LoopbackServer::Response r;
    r.body = sample(65536);
    r.endless = true;
    r.noLength = !announced;
    // 2^40 = 1099511627776 bytes. When announced, this size exceeds maxBody 300000 before any
    // body, so the case expects no work events and an empty target.
    r.announced = qint64(1) << 40;
    return r;
}

// maxBody -1 keeps these cases out of the plain-text repeat in EndsTheTransferWithinItsLimits.
constexpr platform::TransferLimits kShortIdle{.connectTimeout = 30000, .idleTimeout = 200, .maxBody = -1};

INSTANTIATE_TEST_SUITE_P(
    Limits, HttpLimitTest,
    ::testing::Values(
        // a server that takes the connection and never answers
        LimitCase{"SilentServer", silent, kShortIdle, kIdle, 0, false, 0},
        // one that stops in the middle of the body: what came stays
        LimitCase{"StallingBody", stalling, kShortIdle, kIdle, 200, true, 1000},
        // one that drips its body: the whole transfer has a deadline
        LimitCase{"DrippingBody", dripping, {.idleTimeout = 3000, .totalTimeout = 1500}, kTooSlow, 200, true, 10},
        // one that sends without end, with no length or an enormous one
        LimitCase{"EndlessBody", [](loopback::Gate &) { return endless(false); }, {.maxBody = 300000}, kTooLong,
                  200, true, 300000},
        LimitCase{"EndlessAnnouncedBody", [](loopback::Gate &) { return endless(true); }, {.maxBody = 300000},
                  kTooLong, 200, false, 0},
        LimitCase{"ChunkedTooLong",
                  [](loopback::Gate &) {
                      LoopbackServer::Response r;
                      r.headers.append(qMakePair(QByteArray("Transfer-Encoding"), QByteArray("chunked")));
                      // The two chunks give 5 + 6 = 11 decoded bytes, one over maxBody 10, so at
                      // most 10 may be written.
                      r.body = "5\r\nHallo\r\n6\r\n, Welt\r\n0\r\n\r\n";
                      r.noLength = true;
                      return r;
                  },
                  {.maxBody = 10}, kTooLong, 200, true, 10},
        // a body of exactly the bound is whole
        LimitCase{"BodyOfTheBound", [](loopback::Gate &) { return LoopbackServer::status(200, "OK", sample(5000)); },
                  {.maxBody = 5000}, QString(), 200, true, 5000}),
    [](const auto &info) { return std::string(info.param.name); });

#ifdef Q_OS_UNIX
// A server whose queue of connections is full takes no further one: the
// transfer ends when the connect time-out expires.
TEST(HttpClient, ConnectTimeOut)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in addr{};
    // sin_port stays 0 from the zeroing, so bind takes a free port that getsockname reads back.
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&addr), len), 0);
    // The listener is never accepted from, so only the queue can take connections.
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len), 0);
    const quint16 port = ntohs(addr.sin_port);
    // the one connection the queue holds; it is never accepted
    QTcpSocket filler;
    filler.connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(filler.waitForConnected(30000));

    HttpClient http;
    const Outcome o =
        fetch(http, QStringLiteral("http://127.0.0.1:%1/").arg(port), {.connectTimeout = 200, .idleTimeout = 60000});
    ::close(listener);
    EXPECT_TRUE(o.failed);
    EXPECT_EQ(o.error, QStringLiteral("Zeitüberschreitung: Der Server nimmt keine Verbindung an."));
    EXPECT_EQ(o.status, 0);
    // No response came, so no work event fired.
    EXPECT_TRUE(o.events.isEmpty());
}
#endif

TEST(HttpClient, FollowsRedirectsWhenAsked)
{
    LoopbackServer server;
    server.route("/x", [](const LoopbackServer::Request &) { return redirect(); });
    server.serve("/target", "redirected");
    HttpClient http;
    // Same 302 answer as RedirectNotFollowed, now followed to /target.
    http.setFollowRedirects(true);
    const Outcome o = fetch(http, server.url("/x"));
    EXPECT_FALSE(o.failed) << o.error.toStdString();
    EXPECT_EQ(o.body, "redirected");
}

// A target with room for a number of bytes that refuses the rest, as a full
// disk does.
class FillingTarget : public QIODevice {
public:
    explicit FillingTarget(qint64 room)
        : m_room(room)
    {
        // Opened here so it can be handed to get without further setup.
        open(QIODevice::WriteOnly);
    }
    QByteArray kept;

protected:
    // Write-only. Any read fails.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 n) override
    {
        // Takes what fits and reports a short write. With room 1000, 900 kept and 500 offered, it
        // takes 100; once full, it takes 0.
        const qint64 take = std::min(n, m_room - kept.size());
        kept.append(data, take);
        return take;
    }

private:
    qint64 m_room;
};

// A body far longer than one read, so that a transfer that went on after its
// end would be seen.
TEST(HttpClient, ARefusedWriteEndsTheTransferAtOnce)
{
    LoopbackServer server;
    const QByteArray body = sample(3000000);
    server.serve("/file", body);
    HttpClient http;
    QList<qint64> work;
    bool ended = false;
    http.onWork = [&](qint64 n) { work.append(n); };
    http.onWorkEnd = [&] { ended = true; };
    FillingTarget target(1000);
    try {
        http.get(QUrl(server.url("/file")), target);
        ADD_FAILURE() << "the transfer succeeded";
    } catch (const platform::EInOutError &e) {
        // A refused write raises EInOutError, not EHttpError.
        EXPECT_EQ(e.message(), QStringLiteral("Die Datei \"(Datenstrom)\" kann nicht geschrieben werden."));
    }
    EXPECT_EQ(target.kept, body.left(1000));
    ASSERT_FALSE(work.isEmpty());
    // A count below the full 3000000 shows that reading stopped once the write was refused.
    EXPECT_LT(work.last(), body.size());
    // The end event still fires after the failure.
    EXPECT_TRUE(ended);
}

// A work handler that raises fails the transfer with its text: the body is
// taken no further and the end event still comes.
TEST(HttpClient, AWorkEventThatRaisesEndsTheTransfer)
{
    LoopbackServer server;
    server.serve("/file", sample(3000000));
    // Raises once from the begin handler and once from the first work event.
    for (const char *raising : {"begin", "work"}) {
        SCOPED_TRACE(raising);
        HttpClient http;
        QList<QByteArray> events;
        auto event = [&](const QByteArray &name) {
            events.append(name);
            if (name == raising)
                throw std::runtime_error("Kein Platz mehr");
        };
        http.onWorkBegin = [&](qint64) { event("begin"); };
        http.onWork = [&](qint64) { event("work"); };
        http.onWorkEnd = [&] { events.append("end"); };
        QByteArray received;
        QBuffer target(&received);
        target.open(QIODevice::WriteOnly);
        try {
            http.get(QUrl(server.url("/file")), target);
            ADD_FAILURE() << "the transfer succeeded";
        } catch (const EHttpError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Kein Platz mehr"));
            EXPECT_EQ(e.status(), 200);
        }
        if (QByteArray(raising) == "begin") {
            EXPECT_EQ(events, (QList<QByteArray>{"begin", "end"}));
            // Raising at begin stops the transfer before any byte is written.
            EXPECT_TRUE(received.isEmpty());
        } else {
            EXPECT_EQ(events, (QList<QByteArray>{"begin", "work", "end"}));
            EXPECT_LT(received.size(), 3000000);
        }
    }
}

TEST(HttpClient, NoServerIsAnErrorWithoutStatus)
{
    quint16 port = 0;
    {
        // The server is destroyed at the end of this scope, so its port is left with nothing
        // serving it.
        LoopbackServer gone;
        port = gone.port();
    }
    HttpClient http;
    const Outcome o = fetch(http, QStringLiteral("http://127.0.0.1:%1/").arg(port));
    EXPECT_TRUE(o.failed);
    EXPECT_FALSE(o.error.isEmpty());
    EXPECT_EQ(o.status, 0);
}

TEST(HttpClient, RunsOnTheThreadThatCallsAndAbortsFromAnother)
{
    loopback::Gate reached, release; // outlive the server's threads
    LoopbackServer server;
    server.route("/slow", [&](const LoopbackServer::Request &) {
        LoopbackServer::Response r;
        r.body = sample(100000);
        r.holdAt = 1000;
        // Signals that the body is under way, then blocks, so the abort lands in the middle of the
        // transfer.
        r.onHold = [&] {
            reached.open();
            release.wait();
        };
        return r;
    });
    server.serve("/fast", "fast");

    HttpClient http; // made here, used on the worker
    Outcome o;
    std::thread worker([&] { o = fetch(http, server.url("/slow")); });
    reached.wait();
    // Called from the main thread while the worker is inside get.
    http.abort();
    worker.join();
    // Opened after the join so the held server thread can finish.
    release.open();

    EXPECT_TRUE(o.aborted);
    EXPECT_EQ(o.error, QStringLiteral("Operation aborted"));
    EXPECT_TRUE(o.body.size() < 100000);
    // an aborted client stays aborted
    const Outcome later = fetch(http, server.url("/fast"));
    EXPECT_TRUE(later.aborted);
    EXPECT_TRUE(later.body.isEmpty());
}

TEST(HttpClient, WorkEventsComeOnTheTransferringThread)
{
    LoopbackServer server;
    server.serve("/file", sample(3000));
    HttpClient http;
    std::thread::id seen, worker;
    // Records the thread each work event runs on.
    http.onWork = [&](qint64) { seen = std::this_thread::get_id(); };
    std::thread t([&] {
        worker = std::this_thread::get_id();
        http.get(QUrl(server.url("/file")));
    });
    t.join();
    EXPECT_EQ(seen, worker);
    EXPECT_NE(seen, std::this_thread::get_id());
}

// ---- event identity -----------------------------------------------------

struct Owner {
    QStringList calls;
    void handle(int n) { calls.append(QStringLiteral("handle %1").arg(n)); }
    void other(int n) { calls.append(QStringLiteral("other %1").arg(n)); }
};

TEST(Callback, IdentityOfHandlers)
{
    using Event = platform::Callback<int>;
    Owner a, b;
    QStringList lambdaCalls;
    const Event empty;
    const Event lambda = [&](int n) { lambdaCalls.append(QString::number(n)); };
    const Event copy = lambda;
    // Written the same way as lambda but a separate object, so the two must not compare equal.
    const Event sameBody = [&](int n) { lambdaCalls.append(QString::number(n)); };

    EXPECT_TRUE(empty == Event());
    EXPECT_TRUE(empty == nullptr);
    EXPECT_FALSE(empty == lambda);
    EXPECT_TRUE(copy == lambda);
    EXPECT_FALSE(sameBody == lambda);
    // bound methods compare by object and method
    EXPECT_TRUE(Event(&a, &Owner::handle) == Event(&a, &Owner::handle));
    EXPECT_FALSE(Event(&a, &Owner::handle) == Event(&b, &Owner::handle));
    EXPECT_FALSE(Event(&a, &Owner::handle) == Event(&a, &Owner::other));
    EXPECT_FALSE(Event(&a, &Owner::handle) == lambda);

    // an empty event may be called
    empty(1);
    Event(&a, &Owner::other)(2);
    copy(3);
    EXPECT_EQ(a.calls, QStringList{QStringLiteral("other 2")});
    EXPECT_EQ(lambdaCalls, QStringList{QStringLiteral("3")});
}

} // namespace
