// The arithmetic of the update signatures, with OpenSSL: key records, the
// signed value and the signature scheme the update tokens use.
#include "signer.h"

#include <QFileDevice>
#include <QIODevice>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace netimpl {

namespace {

struct BnFree {
    void operator()(BIGNUM *b) const { BN_clear_free(b); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

struct BnCtxFree {
    void operator()(BN_CTX *c) const { BN_CTX_free(c); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};
struct PkeyFree {
    void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};

const QString kBadKey = QStringLiteral("Invalid or unrecognised format for RSA key");

// Header of a key record: "N", line feed, "LockBox3".
const QByteArray kRecordHeader = QByteArrayLiteral("N\nLockBox3");
const qint32 kRecordVersion = 1;

using namespace netapi;

// Faults inside the module; each operation of the signer turns them into its
// result, so that nothing is thrown to the program.
struct SignerFault {
    QString message;
};
struct ReadFault {
    QString message;
};

constexpr int kHashLen = 20; // SHA-1
constexpr int kMaxSaltLen = 20;
constexpr qint64 kChunk = 1 << 20; // bytes read at a time when hashing a file

QByteArray sha1(const QByteArray &data)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(data.constData(), static_cast<size_t>(data.size()), md, &len, EVP_sha1(), nullptr);
    return QByteArray(reinterpret_cast<const char *>(md), static_cast<qsizetype>(len));
}

QByteArray sha512(const QByteArray &data)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(data.constData(), static_cast<size_t>(data.size()), md, &len, EVP_sha512(), nullptr);
    return QByteArray(reinterpret_cast<const char *>(md), static_cast<qsizetype>(len));
}

QString deviceName(QIODevice &d)
{
    if (auto *f = qobject_cast<QFileDevice *>(&d))
        return f->fileName();
    return QStringLiteral("(Datenstrom)");
}

// SHA-512 of the whole device from its first byte.
QByteArray sha512Of(QIODevice &fs)
{
    if (!fs.isOpen() || !fs.isReadable())
        throw ReadFault{QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(deviceName(fs))};
    if (!fs.isSequential() && !fs.seek(0))
        throw ReadFault{QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(deviceName(fs))};
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha512(), nullptr) != 1)
        throw SignerFault{QStringLiteral("SHA-512 is not available")};
    std::vector<char> buf(static_cast<size_t>(kChunk));
    for (;;) {
        const qint64 n = fs.read(buf.data(), kChunk);
        if (n < 0)
            throw ReadFault{QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(deviceName(fs))};
        if (n == 0)
            break;
        EVP_DigestUpdate(ctx.get(), buf.data(), static_cast<size_t>(n));
    }
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(ctx.get(), md, &len);
    return QByteArray(reinterpret_cast<const char *>(md), static_cast<qsizetype>(len));
}

// The mask of the signature encoding: SHA-1 of a 4-byte little-endian
// counter followed by the seed, for counter 0, 1, 2, ..., cut to len bytes.
// (This is not MGF1, which hashes the seed first and the counter big-endian.)
QByteArray maskOf(const QByteArray &seed, int len)
{
    QByteArray mask;
    mask.reserve(len + kHashLen);
    for (quint32 i = 0; mask.size() < len; ++i) {
        QByteArray block(4, '\0');
        for (int j = 0; j < 4; ++j)
            block[j] = static_cast<char>((i >> (8 * j)) & 0xFF);
        mask += sha1(block + seed);
    }
    mask.truncate(len);
    return mask;
}

// The sizes of the encoding for a modulus of modBits bits.
struct Encoding {
    explicit Encoding(int modBits)
        : emBits(modBits - 1),
          emLen((modBits + 6) / 8),
          k((modBits + 7) / 8),
          sLen(std::max(0, std::min(emLen - kHashLen - 2, kMaxSaltLen)))
    {
    }
    int emBits;
    int emLen;
    int k;
    int sLen;
    // The bits of the first byte that lie above emBits.
    quint8 topMask() const { return static_cast<quint8>(0xFF >> (8 * emLen - emBits)); }
};

QByteArray bnToLittleEndian(const BIGNUM *b)
{
    QByteArray out(BN_num_bytes(b), '\0');
    BN_bn2lebinpad(b, reinterpret_cast<unsigned char *>(out.data()), static_cast<int>(out.size()));
    return out;
}

void appendUInt32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void appendNumber(QByteArray &out, const BIGNUM *b)
{
    const QByteArray bytes = bnToLittleEndian(b);
    appendUInt32(out, static_cast<quint32>(bytes.size()));
    out.append(bytes);
}

// Reads the parts of a key stream one after the other; every fault of the
// stream is reported with the updater's key format error.
class RecordReader {
public:
    explicit RecordReader(const QByteArray &data)
        : m_data(data)
    {
    }

    QByteArray take(qint64 n)
    {
        if (n < 0 || n > m_data.size() - m_pos)
            throw SignerFault{kBadKey};
        const QByteArray b = m_data.mid(m_pos, n);
        m_pos += n;
        return b;
    }
    quint32 uint32()
    {
        const QByteArray b = take(4);
        quint32 v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<quint8>(b[i]);
        return v;
    }
    Bn number()
    {
        const QByteArray b = take(uint32());
        Bn bn(BN_lebin2bn(reinterpret_cast<const unsigned char *>(b.constData()), static_cast<int>(b.size()), nullptr));
        if (!bn)
            throw SignerFault{kBadKey};
        return bn;
    }

private:
    const QByteArray &m_data;
    qint64 m_pos = 0;
};

// One RSA key pair of the key stream; the private parts may be missing.
struct KeyPair {
    Bn n, e, d, p, q, dmp1, dmq1, iqmp;

    bool hasPublic() const { return n && e; }
    bool hasPrivate() const { return n && d; }
    bool hasCrt() const { return p && q && dmp1 && dmq1 && iqmp; }

    // The record with those of the given parts that the pair has.
    QByteArray record(quint8 parts) const
    {
        quint8 flags = 0;
        if ((parts & partModulus) && n)
            flags |= partModulus;
        if ((parts & partPublicExponent) && e)
            flags |= partPublicExponent;
        if ((parts & partPrivateExponent) && d)
            flags |= partPrivateExponent;
        if ((parts & partCrt) && hasCrt())
            flags |= partCrt;
        QByteArray out = kRecordHeader;
        appendUInt32(out, static_cast<quint32>(kRecordVersion));
        out.append(static_cast<char>(flags));
        if (flags & partModulus)
            appendNumber(out, n.get());
        if (flags & partPublicExponent)
            appendNumber(out, e.get());
        if (flags & partPrivateExponent)
            appendNumber(out, d.get());
        if (flags & partCrt) {
            for (const Bn *b : {&p, &q, &dmp1, &dmq1, &iqmp})
                appendNumber(out, b->get());
        }
        return out;
    }

    // Reads one record; keeps the parts asked for and skips the others.
    static std::unique_ptr<KeyPair> read(RecordReader &in, quint8 keep)
    {
        if (in.take(kRecordHeader.size()) != kRecordHeader)
            throw SignerFault{kBadKey};
        if (static_cast<qint32>(in.uint32()) != kRecordVersion)
            throw SignerFault{kBadKey};
        const quint8 flags = static_cast<quint8>(in.take(1)[0]);
        if (flags & ~partAll)
            throw SignerFault{kBadKey};
        auto pair = std::make_unique<KeyPair>();
        auto part = [&](quint8 bit, Bn &target) {
            if (flags & bit) {
                Bn b = in.number();
                if (keep & bit)
                    target = std::move(b);
            }
        };
        part(partModulus, pair->n);
        part(partPublicExponent, pair->e);
        part(partPrivateExponent, pair->d);
        if (flags & partCrt) {
            for (Bn *b : {&pair->p, &pair->q, &pair->dmp1, &pair->dmq1, &pair->iqmp}) {
                Bn v = in.number();
                if (keep & partCrt)
                    *b = std::move(v);
            }
        }
        // Both pairs need their public parts, and a modulus of at least a few bits.
        if (!pair->hasPublic() || BN_is_zero(pair->e.get()) || BN_num_bits(pair->n.get()) < 2
            || (pair->d && BN_is_zero(pair->d.get())))
            throw SignerFault{kBadKey};
        return pair;
    }
};

// Every part of an RSA private key of OpenSSL's; `failure` names what went
// wrong when a part is missing.
std::unique_ptr<KeyPair> pairOf(EVP_PKEY *key, const QString &failure)
{
    auto pair = std::make_unique<KeyPair>();
    auto get = [&](const char *name, Bn &target) {
        BIGNUM *b = nullptr;
        if (EVP_PKEY_get_bn_param(key, name, &b) != 1)
            throw SignerFault{failure};
        target.reset(b);
    };
    get(OSSL_PKEY_PARAM_RSA_N, pair->n);
    get(OSSL_PKEY_PARAM_RSA_E, pair->e);
    get(OSSL_PKEY_PARAM_RSA_D, pair->d);
    get(OSSL_PKEY_PARAM_RSA_FACTOR1, pair->p);
    get(OSSL_PKEY_PARAM_RSA_FACTOR2, pair->q);
    get(OSSL_PKEY_PARAM_RSA_EXPONENT1, pair->dmp1);
    get(OSSL_PKEY_PARAM_RSA_EXPONENT2, pair->dmq1);
    get(OSSL_PKEY_PARAM_RSA_COEFFICIENT1, pair->iqmp);
    return pair;
}

class Signer final : public netapi::Signer {
public:
    SignerResult setKey(const QByteArray &stream) override { return readKeys(stream, partPublic); }

    SignerResult loadKeyStream(const QByteArray &stream) override { return readKeys(stream, partAll); }

    SignerResult loadPem(const QByteArray &signingPem, const QByteArray &encryptionPem) override
    {
        return guarded([&] {
            auto load = [](const QByteArray &pem) {
                std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())),
                                                              &BIO_free);
                // A key behind a password is refused rather than asked for.
                pem_password_cb *noPassword = [](char *, int, int, void *) { return 0; };
                std::unique_ptr<EVP_PKEY, PkeyFree> key(
                    bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, noPassword, nullptr) : nullptr);
                if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA)
                    throw SignerFault{kBadKey};
                return pairOf(key.get(), kBadKey);
            };
            auto sig = load(signingPem);
            auto enc = load(encryptionPem);
            m_encryption = std::move(enc);
            m_signing = std::move(sig);
        });
    }

    SignerResult generateKeys() override
    {
        return guarded([&] {
            const QString failure = QStringLiteral("RSA key generation failed");
            auto generate = [&failure] {
                std::unique_ptr<EVP_PKEY, PkeyFree> key(EVP_RSA_gen(1024));
                if (!key)
                    throw SignerFault{failure};
                return pairOf(key.get(), failure);
            };
            auto enc = generate();
            auto sig = generate();
            m_encryption = std::move(enc);
            m_signing = std::move(sig);
        });
    }

    QByteArray keyStream(quint8 parts, bool needPrivate) const override
    {
        try {
            if (!m_encryption || !m_signing)
                return {};
            if (needPrivate && (!m_encryption->hasPrivate() || !m_signing->hasPrivate()))
                return {};
            return m_encryption->record(parts) + m_signing->record(parts);
        } catch (...) {
            return {};
        }
    }

    int signatureLength() const override
    {
        return m_signing && m_signing->hasPublic() ? Encoding(BN_num_bits(m_signing->n.get())).k : 0;
    }

    SignerResult buildVHash(QIODevice &fs, const QByteArray &versionBytes, QByteArray &value) const override
    {
        return guarded([&] { value = vHash(fs, versionBytes); });
    }

    SignerResult sign(QIODevice &fs, const QByteArray &versionBytes, QByteArray &signature) const override
    {
        return guarded([&] { signature = signatureOf(fs, versionBytes); });
    }

    SignerResult verify(QIODevice &fs, const QByteArray &versionBytes, const QByteArray &signature,
                        bool &isValid) const override
    {
        isValid = false;
        return guarded([&] { isValid = valid(fs, versionBytes, signature); });
    }

private:
    // Runs f and turns what it raises into the result.
    template <class F>
    static SignerResult guarded(F &&f)
    {
        using Outcome = SignerResult::Outcome;
        try {
            f();
            return {};
        } catch (const SignerFault &e) {
            return {Outcome::SignerError, e.message};
        } catch (const ReadFault &e) {
            return {Outcome::ReadError, e.message};
        } catch (const std::exception &e) {
            return {Outcome::SignerError, QString::fromUtf8(e.what())};
        } catch (...) {
            return {Outcome::SignerError, QStringLiteral("Unknown error")};
        }
    }

    // Both keys from a key stream, keeping the parts given; the keys held
    // so far stay when the stream is refused.
    SignerResult readKeys(const QByteArray &stream, quint8 keep)
    {
        return guarded([&] {
            RecordReader in(stream);
            auto enc = KeyPair::read(in, keep);
            auto sig = KeyPair::read(in, keep);
            m_encryption = std::move(enc);
            m_signing = std::move(sig);
        });
    }

    static QByteArray vHash(QIODevice &fs, const QByteArray &versionBytes)
    {
        return sha512(versionBytes + sha512Of(fs));
    }
    QByteArray signatureOf(QIODevice &fs, const QByteArray &versionBytes) const;
    bool valid(QIODevice &fs, const QByteArray &versionBytes, const QByteArray &s) const;

    std::unique_ptr<KeyPair> m_encryption;
    std::unique_ptr<KeyPair> m_signing;
};

QByteArray Signer::signatureOf(QIODevice &fs, const QByteArray &versionBytes) const
{
    if (!m_signing || !m_signing->hasPrivate())
        throw SignerFault{QStringLiteral("No private signing key loaded")};
    const KeyPair &key = *m_signing;
    const Encoding enc(BN_num_bits(key.n.get()));
    if (enc.emLen < kHashLen + enc.sLen + 2)
        throw SignerFault{QStringLiteral("RSA key too short for signing")};

    const QByteArray mHash = sha1(vHash(fs, versionBytes));
    QByteArray salt(enc.sLen, '\0');
    if (enc.sLen > 0 && RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), enc.sLen) != 1)
        throw SignerFault{QStringLiteral("No random salt available")};
    const QByteArray h = sha1(QByteArray(8, '\0') + mHash + salt);

    const int dbLen = enc.emLen - kHashLen - 1;
    QByteArray db(dbLen - enc.sLen - 1, '\0');
    db.append('\x01');
    db.append(salt);
    const QByteArray mask = maskOf(h, dbLen);
    for (int i = 0; i < dbLen; ++i)
        db[i] = static_cast<char>(db[i] ^ mask[i]);
    db[0] = static_cast<char>(static_cast<quint8>(db[0]) & enc.topMask());
    const QByteArray em = db + h + '\xBC';

    std::unique_ptr<BN_CTX, BnCtxFree> ctx(BN_CTX_new());
    Bn m(BN_bin2bn(reinterpret_cast<const unsigned char *>(em.constData()), static_cast<int>(em.size()), nullptr));
    Bn sig(BN_new());
    if (!ctx || !m || !sig
        || BN_mod_exp_mont_consttime(sig.get(), m.get(), key.d.get(), key.n.get(), ctx.get(), nullptr) != 1)
        throw SignerFault{QStringLiteral("RSA signing failed")};
    QByteArray out(enc.k, '\0');
    BN_bn2binpad(sig.get(), reinterpret_cast<unsigned char *>(out.data()), enc.k);
    return out;
}

bool Signer::valid(QIODevice &fs, const QByteArray &versionBytes, const QByteArray &s) const
{
    // Reading the file may fail and raise; everything after only decides.
    const QByteArray message = vHash(fs, versionBytes);

    if (!m_signing || !m_signing->hasPublic())
        return false;
    const KeyPair &key = *m_signing;
    const Encoding enc(BN_num_bits(key.n.get()));

    // The signature: exactly k bytes, below the modulus.
    if (s.size() != enc.k)
        return false;
    std::unique_ptr<BN_CTX, BnCtxFree> ctx(BN_CTX_new());
    Bn sn(BN_bin2bn(reinterpret_cast<const unsigned char *>(s.constData()), static_cast<int>(s.size()), nullptr));
    Bn m(BN_new());
    if (!ctx || !sn || !m || BN_cmp(sn.get(), key.n.get()) >= 0)
        return false;
    // The encoded message m = s^e mod n, which must fit into emLen bytes.
    if (BN_mod_exp(m.get(), sn.get(), key.e.get(), key.n.get(), ctx.get()) != 1)
        return false;
    if (BN_num_bytes(m.get()) > enc.emLen)
        return false;
    QByteArray em(enc.emLen, '\0');
    BN_bn2binpad(m.get(), reinterpret_cast<unsigned char *>(em.data()), enc.emLen);
    // Room for hash and salt; then maskedDB, H and the trailer byte 0xBC.
    if (enc.emLen < kHashLen + enc.sLen + 2)
        return false;
    const int dbLen = enc.emLen - kHashLen - 1;
    if (static_cast<quint8>(em[enc.emLen - 1]) != 0xBC)
        return false;
    QByteArray db = em.left(dbLen);
    const QByteArray h = em.mid(dbLen, kHashLen);
    // The bits above emBits are clear.
    if (static_cast<quint8>(db[0]) & ~enc.topMask())
        return false;
    // Unmasked, the data block is zeros, a one, then the salt.
    const QByteArray mask = maskOf(h, dbLen);
    for (int i = 0; i < dbLen; ++i)
        db[i] = static_cast<char>(db[i] ^ mask[i]);
    db[0] = static_cast<char>(static_cast<quint8>(db[0]) & enc.topMask());
    const int psLen = enc.emLen - kHashLen - enc.sLen - 2;
    for (int i = 0; i < psLen; ++i) {
        if (db[i] != '\0')
            return false;
    }
    if (db[psLen] != '\x01')
        return false;
    const QByteArray salt = db.right(enc.sLen);
    // H must be the hash over the message's hash and the salt.
    const QByteArray h2 = sha1(QByteArray(8, '\0') + sha1(message) + salt);
    return CRYPTO_memcmp(h2.constData(), h.constData(), kHashLen) == 0;
}

} // namespace

netapi::Signer *newSigner()
{
    return new (std::nothrow) Signer;
}

} // namespace netimpl
