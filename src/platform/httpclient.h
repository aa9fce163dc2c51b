#pragma once

#include "errors.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

class QIODevice;

namespace netapi {
class HttpTransfer;
}

namespace platform {

// A transfer failed: no connection, a broken transfer, or an answer whose
// status is not 2xx. The message is the client's English text, for a status
// the status line ("HTTP/1.1 404 Not Found").
class EHttpError : public Exception {
public:
    explicit EHttpError(QString message, int status = 0)
        : Exception(std::move(message)), m_status(status)
    {
    }
    // The HTTP status of the answer, 0 when there was none.
    int status() const { return m_status; }

private:
    int m_status;
};

// The transfer was ended by HttpClient::abort().
class EHttpAborted : public EHttpError {
public:
    EHttpAborted();
};

// The answer's body was longer than the transfer takes, or was announced so.
class EHttpTooLong : public EHttpError {
public:
    explicit EHttpTooLong(int status);
};

// What one transfer may take: how long it waits for the server, how long it
// lasts in all, and how much of a body it takes. A transfer that waits or
// lasts longer or would take more fails with an EHttpError.
struct TransferLimits {
    // Milliseconds until the server has taken the connection, and without a
    // byte from it afterwards; 0 waits for ever.
    int connectTimeout = 30000;
    int idleTimeout = 60000;
    // Milliseconds the whole transfer may take, redirects included, however
    // steadily the server sends; 0: no deadline.
    int totalTimeout = 120000;
    // The most bytes of body taken (EHttpTooLong beyond); negative: no bound.
    qint64 maxBody = -1;
};

// A plain HTTP/1.1 client for GET requests ("http" addresses only, as the
// update server speaks). An object may be made on one thread
// and used on another: each transfer runs on the thread that calls get() and
// builds what it needs there, so one object serves one transfer at a time.
// The work events are called on that thread; abort() may be called from any.
//
// The transfers run in the network module (netmodule.h), which the first
// get() loads; making a client loads nothing. Without the module every
// transfer fails with an EHttpError whose message names the module's file.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // Whether a redirect answer is followed (to at most 15 further
    // addresses) or is an error like any other non-2xx answer.
    bool followRedirects() const { return m_followRedirects; }
    void setFollowRedirects(bool on) { m_followRedirects = on; }

    // The answer's body as bytes. Raises EHttpError when the transfer fails,
    // waits longer or would take more than limits allow, or the answer is not
    // 2xx, EHttpAborted after abort().
    QByteArray get(const QUrl &url, const TransferLimits &limits = {});
    // Writes the body to target as it arrives; what arrived before a failure
    // stays written. Raises as above, and EInOutError when target refuses a
    // write.
    void get(const QUrl &url, QIODevice &target, const TransferLimits &limits = {});

    // Ends the running transfer, which then raises EHttpAborted, and refuses
    // every later one on this client.
    void abort();
    bool aborted() const { return m_aborted.load(); }

    // Work events of a transfer with a 2xx answer, on the transferring
    // thread: the body's announced size (0 when the answer names none), the
    // bytes of the body received so far, and the end of the transfer (also
    // when it failed after it had begun).
    std::function<void(qint64 workCountMax)> onWorkBegin;
    std::function<void(qint64 workCount)> onWork;
    std::function<void()> onWorkEnd;

private:
    void transfer(const QUrl &url, QIODevice *target, QByteArray *body, const TransferLimits &limits);

    bool m_followRedirects = false;
    std::atomic<bool> m_aborted{false};
    QMutex m_lock;                                    // guards the one below
    std::unique_ptr<netapi::HttpTransfer> m_transfer; // the module's side, made by the first get()
};

} // namespace platform
