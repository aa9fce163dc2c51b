// Key texts handed to the signature check. Promises: a text is accepted
// exactly when it is all hex and decodes to two public key records with
// nothing left over, each modulus at least 1024 bits and each exponent odd
// and at least 3 (checked here on the decoded numbers, apart from the
// program's own checking code); an accepted key gives its text back; and
// under an accepted key the development token verifies only when the key's
// signing record is the development key's.
#include "fuzzsupport.h"
#include "platform/net/netimpl.h"
#include "platform/netmodule.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "updater/filesigner.h"

#include <QBuffer>

#include <optional>

namespace {

struct Record {
    QByteArray n; // least significant byte first
    QByteArray e;
    quint8 flags = 0;
};

// The key stream read plainly; nullopt where it is not two records and nothing more.
std::optional<std::pair<Record, Record>> parse(const QByteArray &b)
{
    qsizetype pos = 0;
    auto take = [&](qsizetype n, QByteArray &out) {
        if (n < 0 || n > b.size() - pos)
            return false;
        out = b.mid(pos, n);
        pos += n;
        return true;
    };
    auto u32 = [&](quint32 &v) {
        QByteArray x;
        if (!take(4, x))
            return false;
        v = quint8(x[0]) | quint32(quint8(x[1])) << 8 | quint32(quint8(x[2])) << 16 | quint32(quint8(x[3])) << 24;
        return true;
    };
    Record r[2];
    for (Record &rec : r) {
        QByteArray header;
        quint32 version = 0;
        QByteArray flags;
        if (!take(10, header) || header != QByteArrayLiteral("N\nLockBox3") || !u32(version) || version != 1
            || !take(1, flags))
            return std::nullopt;
        rec.flags = quint8(flags[0]);
        if ((rec.flags & 3) != 3 || (rec.flags & 0xF0))
            return std::nullopt;
        const int numbers = 2 + ((rec.flags & 4) ? 1 : 0) + ((rec.flags & 8) ? 5 : 0);
        for (int i = 0; i < numbers; ++i) {
            quint32 len = 0;
            QByteArray num;
            if (!u32(len) || !take(qsizetype(len), num))
                return std::nullopt;
            if (i == 0)
                rec.n = num;
            if (i == 1)
                rec.e = num;
        }
    }
    if (pos != b.size())
        return std::nullopt;
    return std::make_pair(r[0], r[1]);
}

// A number's bytes without the zero bytes above its highest.
QByteArray significant(QByteArray le)
{
    while (!le.isEmpty() && le.back() == '\0')
        le.chop(1);
    return le;
}

int bitsOf(QByteArray le)
{
    while (!le.isEmpty() && le.back() == '\0')
        le.chop(1);
    if (le.isEmpty())
        return 0;
    int bits = 8 * int(le.size() - 1);
    for (quint8 top = quint8(le.back()); top; top >>= 1)
        ++bits;
    return bits;
}

bool usable(const Record &r)
{
    QByteArray e = r.e;
    while (!e.isEmpty() && e.back() == '\0')
        e.chop(1);
    const bool odd = !e.isEmpty() && (quint8(e[0]) & 1);
    const bool atLeast3 = e.size() > 1 || (e.size() == 1 && quint8(e[0]) >= 3);
    return bitsOf(r.n) >= 1024 && odd && atLeast3;
}

bool isHex(const QString &s)
{
    if (s.size() % 2)
        return false;
    for (const QChar c : s)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

struct Vectors {
    QString key;
    QString token;
    QByteArray payload;
    Record signing;
};

const Vectors &vectors()
{
    static const Vectors v = [] {
        const platform::IniFile ini(QStringLiteral(TAVIRON_FIXTURES_DIR "/signing/vectors.ini"));
        Vectors x;
        x.key = ini.readString(QStringLiteral("vectors"), QStringLiteral("key"), {});
        x.token = ini.readString(QStringLiteral("vectors"), QStringLiteral("valid"), {});
        x.payload = fuzz::readFile(QStringLiteral(TAVIRON_FIXTURES_DIR "/signing/payload.bin"));
        x.signing = parse(QByteArray::fromHex(x.key.toLatin1()))->second;
        return x;
    }();
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The signature arithmetic is linked in: no module is loaded here.
    static const bool linked = (platform::netmodule::useLinked(netimpl::api()), true);
    (void)linked;
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    std::optional<std::pair<Record, Record>> records;
    if (isHex(text))
        records = parse(QByteArray::fromHex(text.toLatin1()));
    const bool acceptable = records && usable(records->first) && usable(records->second);

    TFileSigner signer;
    bool accepted = true;
    try {
        signer.setKey(text);
    } catch (const ESignerError &e) {
        accepted = false;
        fuzz::expect(e.message() == QStringLiteral("Invalid or unrecognised format for RSA key"),
                     "a refused key text gets the key format error", e.message());
        fuzz::expect(signer.getKey().isEmpty(), "a refused key text sets no key");
    }
    fuzz::expect(accepted == acceptable, "a key text is accepted exactly when it is two usable public records", text);
    if (!accepted)
        return 0;
    if (records->first.flags == 3 && records->second.flags == 3)
        fuzz::expect(signer.getKey() == text.toUpper(), "an accepted public key text comes back as it was", text);

    const Vectors &v = vectors();
    QByteArray payload = v.payload;
    QBuffer fs(&payload);
    fs.open(QIODevice::ReadOnly);
    const bool sameKey = significant(records->second.n) == significant(v.signing.n)
                         && significant(records->second.e) == significant(v.signing.e);
    fuzz::expect(signer.verifyToken(fs, v.token) == sameKey,
                 "a token verifies only under the key that signed it", text);
    return 0;
}
