#pragma once

#include "platform/errors.h"
#include "version.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

namespace netapi {
class Signer;
}

// A key text or key file that cannot be used, or a signing operation without
// the keys it needs. Carries the updater's English error text.
class ESignerError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// Signs files for a version and checks such signatures: the signed value is
// SHA-512 over the version's 8 bytes and the file's SHA-512, signed with RSA
// in the PSS form the update tokens use (SHA-1, 20-byte salt, trailer 0xBC,
// and a mask generation that hashes a little-endian counter before the seed).
//
// The keys come as a key stream of two records, the encryption pair first
// and the signing pair second; only the signing pair signs and verifies.
//
// The arithmetic runs in the network module (platform/netmodule.h), which
// the first operation that needs keys loads; making a signer loads nothing.
// Where the module cannot be loaded, the operations that take or make keys
// raise platform::netmodule::EModuleError (naming the module's file), and no
// signature verifies.
class TFileSigner {
public:
    TFileSigner();
    ~TFileSigner();
    TFileSigner(const TFileSigner &) = delete;
    TFileSigner &operator=(const TFileSigner &) = delete;

    // Loads the public parts of both records from a key text (the key
    // stream in hex) and drops any private parts held before. Raises
    // ESignerError ("Invalid or unrecognised format for RSA key") and keeps
    // the keys held before unless the text is all hex and decodes to exactly
    // two records with nothing left over, each with the public parts and
    // no private ones, a modulus of at least 1024 bits and an odd exponent
    // of at least 3, both written without zero bytes above their highest.
    void setKey(const QString &k);
    // The key text of the public parts of both records; empty without keys.
    QString getKey() const;
    // The key text of the private parts of both records; empty without them.
    QString getPrvKey() const;
    // Makes a new set of both key pairs, 1024 bits each.
    void generateKeys();
    // Reads both records, public and private parts, from a file holding the
    // key stream as raw bytes. Raises platform::EInOutError when the file
    // cannot be read, ESignerError when it holds no valid key stream.
    void loadKeysFromFile(const QString &f);
    // Reads both pairs, public and private parts, from the PEM files that
    // "openssl genrsa" writes: the signing pair and the encryption pair.
    // Raises platform::EInOutError when a file cannot be read, ESignerError
    // when it holds no RSA private key; the keys held before then stay.
    void loadKeysFromPem(const QString &signingPem, const QString &encryptionPem);
    // Writes both records, public and private parts, as raw bytes, into a
    // file only its owner may read. The file is replaced whole or not at all
    // (platform::fileio::writeAtomic). Raises platform::EInOutError when it
    // cannot be written; the old file then stays as it was.
    void saveKeysToFile(const QString &f) const;

    // The 64-byte signed value of the whole content of fs (read from its
    // first byte, wherever it stands) and v. Raises platform::EInOutError
    // when fs cannot be read.
    QByteArray buildVHash(QIODevice &fs, const TVersion &v) const;
    // Signs the signed value of fs and v with the private signing key and
    // writes the signature's bytes (as many as the modulus has) to s.
    void signFile(QIODevice &fs, const TVersion &v, QIODevice &s) const;
    // The same, giving the signature as hex text.
    QString signFile(QIODevice &fs, const TVersion &v) const;
    // A whole token as tokens.ini and the update description hold it: the
    // version's 8 bytes followed by the signature, in hex.
    QString token(QIODevice &fs, const TVersion &v) const;
    // False for any text that is not exactly the signature's hex digits (2k
    // of them, either case, k the modulus length in bytes); otherwise the
    // decoded signature is checked.
    bool verify(QIODevice &fs, const TVersion &v, const QString &sig) const;
    // Checks a whole token as tokens.ini holds it: exactly 16 + 2k hex
    // digits (either case), the version the file was signed for followed by
    // the signature. Anything else is false before any decoding; a token
    // that has the form verifies as verify() with its version and signature.
    bool verifyToken(QIODevice &fs, const QString &token) const;
    // The length of a signature in bytes (k) for the key set; 0 without one.
    int signatureLength() const;
    // True iff the bytes of sig from its position on are a valid signature
    // of the signed value of fs and v under the public signing key. A bad
    // signature gives False; only a failure to read fs raises.
    bool verify(QIODevice &fs, const TVersion &v, QIODevice &sig) const;

private:
    // The module's signer, made on first use; raises EModuleError.
    netapi::Signer &impl() const;

    mutable std::unique_ptr<netapi::Signer> m_impl;
};

// Two upper-case hex digits per byte of the whole stream, from its start.
QString streamToHex(QIODevice &s);
QString streamToHex(const QByteArray &bytes);
// (length div 2) bytes decoded from a hex text, either case. Decoding stops
// at the first pair that is not two hex digits; the bytes from there on are 0.
QByteArray hexToStream(const QString &hex);
// The version a token was signed for: its first 16 characters decoded into
// the 8 version bytes; bytes the token does not supply are 0.
TVersion tokenVersion(const QString &token);
// The signature part of a token: everything after its first 16 characters.
QString tokenSignature(const QString &token);
