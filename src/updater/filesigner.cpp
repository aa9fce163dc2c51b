/*
 * Signs and verifies files for a version and keeps the key sets the signing uses, doing the
 * arithmetic through a signer that the network module supplies. Every key text and key file is
 * checked with keytext before the module sees it. Each signing or checking call passes the version
 * as eight bytes, together with the file's device, to the module. The module's results become
 * exceptions in check(). A token is the version's 16 hex digits followed by the signature's hex
 * digits. The signer is made by the first call that takes, makes or uses keys, while getKey,
 * getPrvKey, signatureLength, saveKeysToFile and verify give empty, 0, an error or false without
 * one.
 */
#include "filesigner.h"

#include "buildconfig.h"
#include "keytext.h"
#include "platform/fileio.h"
#include "platform/netapi.h"
#include "platform/netmodule.h"

#include <QBuffer>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QIODevice>

// A build with a verification key the updater would refuse fails here.
static_assert(keytext::check(TAVIRON_VERIFICATION_KEY) == keytext::Fault::None,
              "TAVIRON_VERIFICATION_KEY is no usable key text: two public key records in hex, each with a modulus "
              "of at least 1024 bits and an odd exponent of at least 3, neither padded with zero bytes, and "
              "nothing else");

namespace {

const QString kBadKey = QStringLiteral("Invalid or unrecognised format for RSA key");

// Names a file device by its file name and any other device by a fixed placeholder, for the text
// of a write error.
QString deviceName(QIODevice &d)
{
    if (auto *f = qobject_cast<QFileDevice *>(&d))
        return f->fileName();
    return QStringLiteral("(Datenstrom)");
}

// Each of the four 16-bit components goes in low byte first, so version {1,2,3,4} gives the hex
// text 0100020003000400, which is also the first 16 digits of a token.
QByteArray versionBytes(const TVersion &v)
{
    QByteArray b(8, '\0');
    for (int i = 0; i < 4; ++i) {
        b[2 * i] = static_cast<char>(v[i] & 0xFF);
        b[2 * i + 1] = static_cast<char>(v[i] >> 8);
    }
    return b;
}

// Raises what the module reported.
void check(const netapi::SignerResult &r)
{
    using Outcome = netapi::SignerResult::Outcome;
    // Ok returns quietly; each failure raises with the module's own message, and read and write
    // errors share one exception type.
    switch (r.outcome) {
    case Outcome::Ok:
        return;
    case Outcome::SignerError:
        throw ESignerError(r.message);
    case Outcome::ReadError:
    case Outcome::WriteError:
        throw platform::EInOutError(r.message);
    }
}

QByteArray readKeyFile(const QString &f)
{
    QFile file(f);
    // Existence is tested before opening, so a missing file and an unreadable one give different
    // messages.
    if (!QFileInfo::exists(f))
        throw platform::EInOutError(QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(f));
    if (!file.open(QIODevice::ReadOnly))
        throw platform::EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(f));
    return file.readAll();
}

// Exactly `digits` hex digits, either case.
bool isHex(QStringView text, qsizetype digits)
{
    // The length is compared first; characters above 0x7F are refused because the cast to char
    // keeps only the low byte, and a character such as U+0141 would otherwise pass as 'A'.
    if (text.size() != digits)
        return false;
    for (const QChar c : text)
        if (c.unicode() > 0x7F || keytext::hexDigit(char(c.unicode())) < 0)
            return false;
    return true;
}

} // namespace

TFileSigner::TFileSigner() = default;
TFileSigner::~TFileSigner() = default;

netapi::Signer &TFileSigner::impl() const
{
    // Made once and then kept; the const methods can make it too, because m_impl is mutable.
    if (!m_impl)
        m_impl.reset(platform::netmodule::newSigner());
    return *m_impl;
}

void TFileSigner::setKey(const QString &k)
{
    // Characters above ASCII are refused before toLatin1, so the conversion cannot change the text
    // that is checked.
    for (const QChar c : k)
        if (c.unicode() > 0x7F)
            throw ESignerError(kBadKey);
    const QByteArray text = k.toLatin1();
    // This is the same test as the compile-time one, so hexToStream below only gets an even count
    // of hex digits and decodes every byte.
    if (keytext::check(std::string_view(text.constData(), size_t(text.size()))) != keytext::Fault::None)
        throw ESignerError(kBadKey);
    // The signer is only made after the text has passed, so a bad key text neither loads the
    // module nor touches the keys held before.
    check(impl().setKey(hexToStream(k)));
}

QString TFileSigner::getKey() const
{
    // Without a signer this returns empty and loads nothing.
    if (!m_impl)
        return {};
    return streamToHex(m_impl->keyStream(netapi::partPublic, false));
}

QString TFileSigner::getPrvKey() const
{
    if (!m_impl)
        return {};
    return streamToHex(m_impl->keyStream(netapi::partModulus | netapi::partPrivateExponent | netapi::partCrt, true));
}

void TFileSigner::generateKeys()
{
    check(impl().generateKeys());
}

void TFileSigner::loadKeysFromPem(const QString &signingPem, const QString &encryptionPem)
{
    // Both files are read before the signer is asked for, so a file that cannot be read raises
    // before anything is loaded.
    const QByteArray signing = readKeyFile(signingPem);
    const QByteArray encryption = readKeyFile(encryptionPem);
    check(impl().loadPem(signing, encryption));
}

void TFileSigner::loadKeysFromFile(const QString &f)
{
    const QByteArray data = readKeyFile(f);
    // A key file may hold private parts, because checkStream's default is PrivateAllowed.
    if (keytext::checkStream(size_t(data.size()), [&data](size_t i) { return static_cast<quint8>(data[qsizetype(i)]); })
        != keytext::Fault::None)
        throw ESignerError(kBadKey);
    check(impl().loadKeyStream(data));
}

void TFileSigner::saveKeysToFile(const QString &f) const
{
    // Without a signer the stream is empty and the error below is raised, so the module is not
    // loaded just to save nothing.
    const QByteArray stream = m_impl ? m_impl->keyStream(netapi::partAll, false) : QByteArray();
    if (stream.isEmpty())
        throw ESignerError(QStringLiteral("No RSA keys to save"));
    // The private parts are secrets: only the owner may read the file.
    platform::fileio::writeAtomic(f, stream, platform::fileio::Access::OwnerOnly);
}

QByteArray TFileSigner::buildVHash(QIODevice &fs, const TVersion &v) const
{
    QByteArray value;
    check(impl().buildVHash(fs, versionBytes(v), value));
    return value;
}

void TFileSigner::signFile(QIODevice &fs, const TVersion &v, QIODevice &s) const
{
    QByteArray out;
    check(impl().sign(fs, versionBytes(v), out));
    // A short write raises, naming the device.
    if (s.write(out) != out.size())
        throw platform::EInOutError(
            QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(deviceName(s)));
}

QString TFileSigner::signFile(QIODevice &fs, const TVersion &v) const
{
    QByteArray sig;
    // The signature is written into sig through a buffer and then turned into upper-case hex.
    QBuffer buf(&sig);
    buf.open(QIODevice::WriteOnly);
    signFile(fs, v, buf);
    return streamToHex(sig);
}

QString TFileSigner::token(QIODevice &fs, const TVersion &v) const
{
    // With a 1024-bit key (k = 128), a token is 16 + 256 = 272 hex digits.
    return streamToHex(versionBytes(v)) + signFile(fs, v);
}

int TFileSigner::signatureLength() const
{
    // 0 means no signer; verify and verifyToken treat that as "nothing verifies".
    return m_impl ? m_impl->signatureLength() : 0;
}

bool TFileSigner::verify(QIODevice &fs, const TVersion &v, const QString &sig) const
{
    // Only the exact text of a signature counts: nothing is decoded from a
    // text of another length or with a character that is no hex digit.
    const int k = signatureLength();
    // With k = 128, only a text of exactly 256 hex digits gets past this point.
    if (sig.isEmpty() || k == 0 || !isHex(sig, 2 * k))
        return false;
    // isHex has passed, so every pair decodes and bytes holds all k bytes.
    QByteArray bytes = hexToStream(sig);
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    return verify(fs, v, buf);
}

bool TFileSigner::verify(QIODevice &fs, const TVersion &v, QIODevice &sig) const
{
    // Without the module no key was ever taken: nothing verifies.
    if (!m_impl)
        return false;
    // valid stays false unless the module sets it, and check() raises only on the failures the
    // module reports.
    bool valid = false;
    check(m_impl->verify(fs, versionBytes(v), sig.readAll(), valid));
    return valid;
}

bool TFileSigner::verifyToken(QIODevice &fs, const QString &token) const
{
    const int k = signatureLength();
    // With k = 128, the token must be exactly 272 hex digits.
    if (k == 0 || !isHex(token, 16 + 2 * k))
        return false;
    // After the test above, the signature part is exactly 2k digits, so the string verify accepts
    // it as well.
    return verify(fs, tokenVersion(token), tokenSignature(token));
}

QString streamToHex(QIODevice &s)
{
    // Random-access devices are read from the start; a sequential one is read from where it
    // stands.
    if (!s.isSequential())
        s.seek(0);
    return streamToHex(s.readAll());
}

QString streamToHex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

namespace {

// Takes the whole QChar, so no truncation to char takes place here.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

QByteArray hexToStream(const QString &hex)
{
    // An odd last character is ignored: "ABC" gives the single byte 0xAB.
    QByteArray out(hex.size() / 2, '\0');
    for (qsizetype i = 0; i < out.size(); ++i) {
        const int hi = hexDigit(hex[2 * i]);
        const int lo = hexDigit(hex[2 * i + 1]);
        // The bytes after a bad pair stay at the 0 they were given when out was made.
        if (hi < 0 || lo < 0)
            break;
        out[i] = static_cast<char>(hi << 4 | lo);
    }
    return out;
}

TVersion tokenVersion(const QString &token)
{
    // Only the first 16 characters count; a shorter token leaves the missing bytes 0, so "0100"
    // gives {1,0,0,0}.
    const QByteArray b = hexToStream(token.left(16));
    TVersion v{};
    for (int i = 0; i < 4; ++i) {
        const quint8 lo = 2 * i < b.size() ? static_cast<quint8>(b[2 * i]) : 0;
        const quint8 hi = 2 * i + 1 < b.size() ? static_cast<quint8>(b[2 * i + 1]) : 0;
        // Reverses versionBytes: the low byte comes first, then the high byte.
        v[i] = static_cast<quint16>(hi << 8 | lo);
    }
    return v;
}

QString tokenSignature(const QString &token)
{
    // Empty for a token of 16 characters or fewer.
    return token.mid(16);
}
