#include "httpclient.h"

#include <QEventLoop>
#include <QFileDevice>
#include <QIODevice>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <vector>

namespace platform {

namespace {

constexpr int kMaxRedirects = 15;
constexpr qint64 kChunk = 256 * 1024;

bool is2xx(int status)
{
    return status >= 200 && status < 300;
}

QString targetName(QIODevice &d)
{
    if (auto *f = qobject_cast<QFileDevice *>(&d))
        return f->fileName();
    return QStringLiteral("(Datenstrom)");
}

} // namespace

EHttpAborted::EHttpAborted()
    : EHttpError(QStringLiteral("Operation aborted"))
{
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() = default;

QByteArray HttpClient::get(const QUrl &url)
{
    QByteArray body;
    transfer(url, nullptr, &body);
    return body;
}

void HttpClient::get(const QUrl &url, QIODevice &target)
{
    transfer(url, &target, nullptr);
}

void HttpClient::abort()
{
    QMutexLocker lock(&m_lock);
    m_aborted = true;
    if (m_reply)
        QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

void HttpClient::transfer(const QUrl &url, QIODevice *target, QByteArray *body)
{
    if (m_aborted)
        throw EHttpAborted();

    // Made on the calling thread, so that any thread may run a transfer.
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         m_followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                           : QNetworkRequest::ManualRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    // The body as the server stores it: the announced size is then the size
    // of what is written.
    request.setRawHeader("Accept-Encoding", "identity");

    QNetworkReply *reply = manager.get(request);
    {
        QMutexLocker lock(&m_lock);
        m_reply = reply;
        if (m_aborted)
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }

    bool begun = false;      // a 2xx answer's body is being taken
    bool refused = false;    // the answer is not 2xx: its body is dropped
    bool writeFailed = false;
    qint64 received = 0;
    std::vector<char> buffer(static_cast<size_t>(kChunk));

    auto takeBody = [&] {
        if (!begun && !refused) {
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (status.isValid() && !is2xx(status.toInt())) {
                refused = true;
            } else {
                begun = true;
                const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
                if (onWorkBegin)
                    onWorkBegin(length.isValid() ? length.toLongLong() : 0);
            }
        }
        if (refused || writeFailed) {
            reply->skip(reply->bytesAvailable());
            return;
        }
        qint64 n = 0;
        while ((n = reply->read(buffer.data(), kChunk)) > 0) {
            if (target) {
                if (target->write(buffer.data(), n) != n) {
                    writeFailed = true;
                    reply->abort();
                    return;
                }
            } else {
                body->append(buffer.data(), n);
            }
            received += n;
        }
        if (onWork)
            onWork(received);
    };

    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, takeBody);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!writeFailed && reply->bytesAvailable() > 0)
        takeBody();

    {
        QMutexLocker lock(&m_lock);
        m_reply = nullptr;
    }
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    delete reply;

    if (begun && onWorkEnd)
        onWorkEnd();

    if (writeFailed)
        throw EInOutError(
            QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(targetName(*target)));
    if (m_aborted && error == QNetworkReply::OperationCanceledError)
        throw EHttpAborted();
    if (status.isValid() && !is2xx(status.toInt()))
        throw EHttpError(QStringLiteral("HTTP/1.1 %1 %2").arg(status.toInt()).arg(reason).trimmed(), status.toInt());
    if (error != QNetworkReply::NoError)
        throw EHttpError(errorText, status.isValid() ? status.toInt() : 0);
}

} // namespace platform
