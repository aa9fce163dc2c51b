#pragma once

// What the program's network module offers: the HTTP transfers (Qt Network)
// and the arithmetic of the update signatures (OpenSSL). The module is a
// library of its own beside the program (libtaviron_net.so, taviron_net.dll),
// loaded on the first transfer or signature check, so that the start of the
// program loads neither library.
//
// The program and the module meet only here: plain entry points resolved by
// name, which make objects of the abstract classes below. No exception
// crosses between the two (an exception type exists once in the program and
// once in the module, so a catch on one side may miss a throw from the
// other): every operation returns what went wrong, and the program raises its
// own exceptions from that. Both sides are built from the same sources and
// ship together; kAbiVersion tells a module of another build apart.

#include <QByteArray>
#include <QString>
#include <QUrl>

class QIODevice;

namespace netapi {

// Changes with every change of a declaration in this file.
constexpr int kAbiVersion = 2;

// ---- HTTP transfers ----------------------------------------------------------

struct TransferRequest {
    QUrl url;
    // Whether a redirect answer is followed (to at most 15 further addresses).
    bool followRedirects = false;
    // Milliseconds until the server has taken the connection, and without a
    // byte from it afterwards; 0 waits for ever.
    int connectTimeout = 30000;
    int idleTimeout = 60000;
    // Milliseconds the whole transfer may take, redirects included, however
    // steadily the server sends; 0: no deadline.
    int totalTimeout = 120000;
    // The most bytes of body taken; negative: no bound.
    qint64 maxBody = -1;
};

struct TransferResult {
    enum class Outcome {
        Done,        // the whole body arrived
        Failed,      // message says why; status is the answer's, 0 without one
        Aborted,     // HttpTransfer::abort() ended it
        TooLong,     // the body was longer than maxBody, or was announced so
        WriteFailed, // the target refused a write
    };
    Outcome outcome = Outcome::Done;
    int status = 0;
    QString message;
};

// The work events of a transfer with a 2xx answer, called on the
// transferring thread. The program's side must not raise from them.
class TransferEvents {
public:
    // The body's announced size (0 when the answer names none); an empty
    // text, or why the transfer fails.
    virtual QString workBegin(qint64 workCountMax) = 0;
    // The bytes of the body received so far; as above.
    virtual QString work(qint64 workCount) = 0;
    // The end of a transfer that had begun, also when it failed.
    virtual void workEnd() = 0;

protected:
    ~TransferEvents() = default;
};

// One client's transfers, one at a time; each runs on the thread that calls
// get() and builds what it needs there. abort() may be called from any thread.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;
    // A GET of request.url; the body is written to target as it arrives, or
    // appended to body when target is null.
    virtual TransferResult get(const TransferRequest &request, QIODevice *target, QByteArray *body,
                               TransferEvents &events) = 0;
    // Ends the running transfer (Aborted) and refuses every later one.
    virtual void abort() = 0;
};

// ---- Signatures --------------------------------------------------------------

struct SignerResult {
    enum class Outcome {
        Ok,
        SignerError, // a key or signing fault; message is the updater's English text
        ReadError,   // a file could not be read; message names it
        WriteError,  // a file could not be written; message names it
    };
    Outcome outcome = Outcome::Ok;
    QString message;
};

// The parts of a key record (the flags byte of the key stream).
enum KeyParts : quint8 {
    partModulus = 1,
    partPublicExponent = 2,
    partPrivateExponent = 4,
    partCrt = 8,
    partPublic = partModulus | partPublicExponent,
    partAll = partModulus | partPublicExponent | partPrivateExponent | partCrt,
};

// The two RSA key pairs of the update signatures (the encryption pair first,
// the signing pair second) and what is done with them. Key streams are the
// decoded bytes of two key records.
class Signer {
public:
    virtual ~Signer() = default;
    // Takes the public parts of both records of stream and drops any private
    // parts held before; the keys held before stay on a fault.
    virtual SignerResult setKey(const QByteArray &stream) = 0;
    // Takes both records with every part they have.
    virtual SignerResult loadKeyStream(const QByteArray &stream) = 0;
    // Takes both pairs from the PEM texts of RSA private keys.
    virtual SignerResult loadPem(const QByteArray &signingPem, const QByteArray &encryptionPem) = 0;
    // Makes both pairs anew, 1024 bits each.
    virtual SignerResult generateKeys() = 0;
    // Both records with the given parts they have; empty without both pairs,
    // or, with needPrivate, unless both have their private parts.
    virtual QByteArray keyStream(quint8 parts, bool needPrivate) const = 0;
    // The length of a signature in bytes; 0 without a signing key.
    virtual int signatureLength() const = 0;
    // The signed value: SHA-512 over versionBytes and the SHA-512 of the
    // whole of fs (from its first byte).
    virtual SignerResult buildVHash(QIODevice &fs, const QByteArray &versionBytes, QByteArray &value) const = 0;
    // The signature of the signed value of fs and versionBytes.
    virtual SignerResult sign(QIODevice &fs, const QByteArray &versionBytes, QByteArray &signature) const = 0;
    // Whether signature is a valid signature of the signed value of fs and
    // versionBytes under the public signing key; a bad signature is no fault.
    virtual SignerResult verify(QIODevice &fs, const QByteArray &versionBytes, const QByteArray &signature,
                                bool &valid) const = 0;
};

// ---- Entry points --------------------------------------------------------------

// The names the program resolves in the module, all extern "C".
inline constexpr char kAbiVersionSymbol[] = "taviron_net_abi_version";
inline constexpr char kNewTransferSymbol[] = "taviron_net_new_transfer";
inline constexpr char kNewSignerSymbol[] = "taviron_net_new_signer";

using AbiVersionFunction = int (*)();
using NewTransferFunction = HttpTransfer *(*)();
using NewSignerFunction = Signer *(*)();

// The entry points of a module, or of the implementation linked in.
struct Api {
    NewTransferFunction newTransfer = nullptr;
    NewSignerFunction newSigner = nullptr;
};

} // namespace netapi
