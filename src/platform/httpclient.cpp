/*
 * Runs HTTP GET transfers through the network module's transfer object and turns each result into
 * one of this program's exceptions. Both get() overloads go through transfer(), which under m_lock
 * refuses work after abort() and makes the module's object on first use. It then runs the request
 * outside the lock, so abort() can take the lock from another thread and stop that same object.
 * The Events adapter hands the module's work events to the client's handlers and keeps their
 * exceptions from unwinding through the module.
 */
#include "httpclient.h"

#include "netapi.h"
#include "netmodule.h"

#include <QFileDevice>
#include <QIODevice>
#include <QMutexLocker>

#include <exception>

namespace platform {

namespace {

const char *const kTooLong = "Die Antwort des Servers ist länger als erwartet.";

// The file name when the target is a file device, otherwise a fixed placeholder; used only in the
// write failure message.
QString targetName(QIODevice &d)
{
    if (auto *f = qobject_cast<QFileDevice *>(&d))
        return f->fileName();
    return QStringLiteral("(Datenstrom)");
}

// The client's work events as the module calls them: nothing the program's
// handlers raise unwinds through the module. A failing begin or progress
// event fails the transfer with its text; what the end event raises is
// raised again once the transfer has returned.
class Events final : public netapi::TransferEvents {
public:
    explicit Events(HttpClient &client)
        : m_client(client)
    {
    }

    // Returns an empty string when no handler is set or the handler returned normally.
    QString workBegin(qint64 workCountMax) override
    {
        return call([&] {
            if (m_client.onWorkBegin)
                m_client.onWorkBegin(workCountMax);
        });
    }
    QString work(qint64 workCount) override
    {
        return call([&] {
            if (m_client.onWork)
                m_client.onWork(workCount);
        });
    }
    // The exception object itself is kept for raiseEndFailure(), since this event returns nothing
    // to the module.
    void workEnd() override
    {
        try {
            if (m_client.onWorkEnd)
                m_client.onWorkEnd();
        } catch (...) {
            m_endFailure = std::current_exception();
        }
    }

    void raiseEndFailure() const
    {
        if (m_endFailure)
            std::rethrow_exception(m_endFailure);
    }

private:
    // Runs f and turns what it throws into text: a std::exception's what() read as UTF-8, anything
    // else a fixed English text; an empty result means nothing was thrown.
    template <class F>
    static QString call(F &&f)
    {
        try {
            f();
            return {};
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
            return QStringLiteral("Unknown error");
        }
    }

    HttpClient &m_client;
    // Null until workEnd() catches something.
    std::exception_ptr m_endFailure;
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

// The module fills body as the transfer runs; on failure transfer() throws, and the partial body
// is never returned.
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

// Sets the flag and stops the transfer under the same lock transfer() takes, so a transfer either
// sees the flag before it starts or already has m_transfer set for this call to reach.
void HttpClient::abort()
{
    QMutexLocker lock(&m_lock);
    m_aborted = true;
    if (m_transfer)
        m_transfer->abort();
}

void HttpClient::transfer(const QUrl &url, QIODevice *target, QByteArray *body, const TransferLimits &limits)
{
    netapi::HttpTransfer *transfer = nullptr;
    {
        QMutexLocker lock(&m_lock);
        if (m_aborted)
            throw EHttpAborted();
        if (!m_transfer) {
            try {
                // Made once and kept, so later transfers on this client reuse the same module
                // object.
                m_transfer.reset(netmodule::newTransfer());
            } catch (const netmodule::EModuleError &e) {
                // Like a server that cannot be reached: the caller's usual
                // failure, naming the missing file.
                throw EHttpError(e.message());
            }
        }
        transfer = m_transfer.get();
    }

    const netapi::TransferRequest request{.url = url,
                                          .followRedirects = m_followRedirects,
                                          .connectTimeout = limits.connectTimeout,
                                          .idleTimeout = limits.idleTimeout,
                                          .totalTimeout = limits.totalTimeout,
                                          .maxBody = limits.maxBody};
    Events events(*this);
    const netapi::TransferResult result = transfer->get(request, target, body, events);
    // A failure of the end handler is raised before the outcome is looked at, so it takes the
    // place of whatever the result itself would have raised.
    events.raiseEndFailure();

    using Outcome = netapi::TransferResult::Outcome;
    switch (result.outcome) {
    case Outcome::Done:
        return;
    case Outcome::Aborted:
        throw EHttpAborted();
    case Outcome::TooLong:
        throw EHttpTooLong(result.status);
    case Outcome::WriteFailed:
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(targetName(*target)));
    // Failed falls through to a plain EHttpError carrying the module's message and the status, 0
    // when no answer came.
    case Outcome::Failed:
        break;
    }
    throw EHttpError(result.message, result.status);
}

} // namespace platform
