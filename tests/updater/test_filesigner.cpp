#include "platform/errors.h"
#include "platform/fileio.h"
#include "platform/inifile.h"
#include "platform/versioninfo.h"
#include "testsupport.h"
#include "updater/filesigner.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

using testsupport::TempDir;

namespace {

const QString kBadKey = QStringLiteral("Invalid or unrecognised format for RSA key");

// Tokens made by an independent signer (tests/updater/make_signing_vectors.py)
// from the development keys in tests/fixtures/keys/, for payload.bin.
struct Vectors {
    Vectors()
    {
        const platform::IniFile ini(testsupport::fixture("signing/vectors.ini"));
        for (const char *name :
             {"key", "signedvalue", "valid", "valid2", "stdpss", "firstrecord", "wrapped", "modulus", "badtrailer",
              "badpadding", "badseparator", "badtopbits", "endszero"})
            values[name] = ini.readString("vectors", name, {});
        payload = testsupport::readFile(testsupport::fixture("signing/payload.bin"));
    }
    QString operator[](const char *name) const { return values.value(name); }
    QHash<QString, QString> values;
    QByteArray payload;
};

const Vectors &vectors()
{
    static const Vectors v;
    return v;
}

// Verifies a whole token against a file's bytes, as the updater does.
bool verifyToken(const QString &key, const QByteArray &file, const QString &token)
{
    TFileSigner signer;
    signer.setKey(key);
    QByteArray data = file;
    QBuffer fs(&data);
    fs.open(QIODevice::ReadOnly);
    return signer.verifyToken(fs, token);
}

TEST(FileSigner, IndependentTokensVerify)
{
    const Vectors &v = vectors();
    ASSERT_EQ(v["key"].size(), 616);
    ASSERT_EQ(v["valid"].size(), 272);
    EXPECT_EQ(tokenVersion(v["valid"]), (TVersion{1, 0, 4, 0}));
    EXPECT_TRUE(verifyToken(v["key"], v.payload, v["valid"]));
    // a version whose numbers use both of their bytes
    EXPECT_EQ(tokenVersion(v["valid2"]), (TVersion{2, 300, 65535, 4660}));
    EXPECT_TRUE(verifyToken(v["key"], v.payload, v["valid2"]));
    // hex digits are read in either case
    EXPECT_TRUE(verifyToken(v["key"].toLower(), v.payload, v["valid"].toLower()));
    EXPECT_TRUE(verifyToken(v["key"], v.payload, v["endszero"]));
}

struct RejectCase {
    const char *name;
    std::function<QString(const Vectors &)> token;
    std::function<QByteArray(QByteArray)> file = [](QByteArray f) { return f; };
};

std::ostream &operator<<(std::ostream &os, const RejectCase &c)
{
    return os << c.name;
}

QByteArray flipByte(QByteArray f, qsizetype at)
{
    f[at] = static_cast<char>(f[at] ^ 0x01);
    return f;
}

class FileSignerRejectTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(FileSignerRejectTest, VerifyFails)
{
    const Vectors &v = vectors();
    const RejectCase &c = GetParam();
    EXPECT_FALSE(verifyToken(v["key"], c.file(v.payload), c.token(v)));
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, FileSignerRejectTest,
    ::testing::Values(
        // the file changed in one byte, at its start, middle and end
        RejectCase{"FirstByteChanged", [](const Vectors &v) { return v["valid"]; },
                   [](QByteArray f) { return flipByte(f, 0); }},
        RejectCase{"MiddleByteChanged", [](const Vectors &v) { return v["valid"]; },
                   [](QByteArray f) { return flipByte(f, f.size() / 2); }},
        RejectCase{"LastByteChanged", [](const Vectors &v) { return v["valid"]; },
                   [](QByteArray f) { return flipByte(f, f.size() - 1); }},
        RejectCase{"ByteAppended", [](const Vectors &v) { return v["valid"]; },
                   [](QByteArray f) { return f + '\0'; }},
        // another version prefix: 1.0.4.1 and 1.0.5.0; and the other valid token's prefix
        RejectCase{"BuildNumberChanged", [](const Vectors &v) { return "0100000004000100" + v["valid"].mid(16); }},
        RejectCase{"ReleaseChanged", [](const Vectors &v) { return "0100000005000000" + v["valid"].mid(16); }},
        RejectCase{"OtherTokensVersion", [](const Vectors &v) { return v["valid2"].left(16) + v["valid"].mid(16); }},
        // standard PSS (MGF1 mask) over the same value
        RejectCase{"StandardPss", [](const Vectors &v) { return v["stdpss"]; }},
        // signed with the first (encryption) key pair
        RejectCase{"FirstKeyRecord", [](const Vectors &v) { return v["firstrecord"]; }},
        // s + n, which is the valid signature modulo n, and n itself
        RejectCase{"SignaturePlusModulus", [](const Vectors &v) { return v["wrapped"]; }},
        RejectCase{"SignatureIsModulus", [](const Vectors &v) { return v["modulus"]; }},
        // wrong lengths: a byte short or long, a leading zero byte, a digit short
        RejectCase{"ByteMissing", [](const Vectors &v) { return v["valid"].left(270); }},
        RejectCase{"ByteAppendedToSignature", [](const Vectors &v) { return v["valid"] + "00"; }},
        RejectCase{"LeadingZeroByte", [](const Vectors &v) { return v["valid"].left(16) + "00" + v["valid"].mid(16); }},
        RejectCase{"DigitMissing", [](const Vectors &v) { return v["valid"].left(271); }},
        // no signature at all, garbage in the signature
        RejectCase{"VersionOnly", [](const Vectors &v) { return v["valid"].left(16); }},
        RejectCase{"Empty", [](const Vectors &) { return QString(); }},
        RejectCase{"NotHex", [](const Vectors &v) { return v["valid"].left(200) + "XY" + v["valid"].mid(202); }},
        RejectCase{"Zeros", [](const Vectors &v) { return v["valid"].left(16) + QString(256, u'0'); }},
        // anything but exactly 16 + 256 hex digits, before any decoding
        RejectCase{"CharacterAppended", [](const Vectors &v) { return v["valid"] + "A"; }},
        RejectCase{"BlankAppended", [](const Vectors &v) { return v["valid"] + " "; }},
        RejectCase{"GarbageWhereTheVersionIsZero", [](const Vectors &v) { return "01000000040000ZZ" + v["valid"].mid(16); }},
        RejectCase{"GarbageWhereTheSignatureEndsInZero",
                   [](const Vectors &v) { return v["endszero"].left(270) + "ZZ"; }},
        // correctly signed encodings with one fault each
        RejectCase{"TrailerByteNotBC", [](const Vectors &v) { return v["badtrailer"]; }},
        RejectCase{"PaddingNotZero", [](const Vectors &v) { return v["badpadding"]; }},
        RejectCase{"SeparatorNotOne", [](const Vectors &v) { return v["badseparator"]; }},
        RejectCase{"BitAboveTheEncodingSet", [](const Vectors &v) { return v["badtopbits"]; }},
        RejectCase{"SignatureBitFlipped",
                   [](const Vectors &v) {
                       QString t = v["valid"];
                       t[100] = t[100] == u'0' ? u'1' : u'0';
                       return t;
                   }}),
    [](const ::testing::TestParamInfo<RejectCase> &info) { return std::string(info.param.name); });

TEST(FileSigner, SignatureTextMustBeExactlyTheSignature)
{
    const Vectors &v = vectors();
    TFileSigner signer;
    QByteArray data = v.payload;
    QBuffer fs(&data);
    fs.open(QIODevice::ReadOnly);
    const QString sig = v["valid"].mid(16);
    EXPECT_FALSE(signer.verify(fs, {1, 0, 4, 0}, sig)); // no key set
    EXPECT_EQ(signer.signatureLength(), 0);
    signer.setKey(v["key"]);
    EXPECT_EQ(signer.signatureLength(), 128);
    EXPECT_TRUE(signer.verify(fs, {1, 0, 4, 0}, sig));
    EXPECT_TRUE(signer.verify(fs, {1, 0, 4, 0}, sig.toLower()));
    for (const QString &bad : {sig + "0", sig + "00", sig.left(255), QStringLiteral(" ") + sig.mid(1),
                               sig.left(254) + QStringLiteral("zz"), QString()})
        EXPECT_FALSE(signer.verify(fs, {1, 0, 4, 0}, bad)) << bad.toStdString();
}

TEST(FileSigner, OnlyTheSecondKeyRecordVerifies)
{
    const Vectors &v = vectors();
    // the key text with its two records swapped (both are 308 digits long)
    const QString swapped = v["key"].mid(308) + v["key"].left(308);
    EXPECT_TRUE(verifyToken(swapped, v.payload, v["firstrecord"]));
    EXPECT_FALSE(verifyToken(swapped, v.payload, v["valid"]));
}

TEST(FileSigner, SignatureIsReadFromTheStreamsPosition)
{
    const Vectors &v = vectors();
    TFileSigner signer;
    signer.setKey(v["key"]);
    QByteArray data = v.payload;
    QBuffer fs(&data);
    fs.open(QIODevice::ReadOnly);
    QByteArray token = hexToStream(v["valid"]);
    QBuffer sig(&token);
    sig.open(QIODevice::ReadOnly);
    sig.seek(8);
    EXPECT_TRUE(signer.verify(fs, {1, 0, 4, 0}, sig));
}

TEST(FileSigner, SignedValueCoversVersionAndWholeFile)
{
    const Vectors &v = vectors();
    TFileSigner signer;
    QByteArray data = v.payload;
    QBuffer fs(&data);
    fs.open(QIODevice::ReadOnly);
    const QByteArray atStart = signer.buildVHash(fs, {1, 0, 4, 0});
    EXPECT_EQ(streamToHex(atStart), v["signedvalue"]);
    // where the stream stands does not matter
    fs.seek(fs.size());
    EXPECT_EQ(signer.buildVHash(fs, {1, 0, 4, 0}), atStart);
    fs.seek(17);
    EXPECT_EQ(signer.buildVHash(fs, {1, 0, 4, 0}), atStart);
    EXPECT_NE(signer.buildVHash(fs, {1, 0, 4, 1}), atStart);
    EXPECT_NE(signer.buildVHash(fs, {0, 1, 4, 0}), atStart);
}

TEST(FileSigner, UnreadableFileRaises)
{
    TFileSigner signer;
    signer.setKey(vectors()["key"]);
    TempDir dir;
    QFile closed(dir.write("updater.exe", "x"));
    EXPECT_THROW(signer.buildVHash(closed, {1, 0, 4, 0}), platform::EInOutError);
    EXPECT_THROW(signer.verify(closed, {1, 0, 4, 0}, vectors()["valid"].mid(16)), platform::EInOutError);
}

TEST(FileSigner, BuiltInKeyIsAKeyText)
{
    const QString key = platform::versioninfo::verificationKey();
    ASSERT_EQ(key.size(), 616);
    TFileSigner signer;
    ASSERT_NO_THROW(signer.setKey(key));
    EXPECT_EQ(signer.getKey(), key.toUpper());
    if (key.compare(vectors()["key"], Qt::CaseInsensitive) != 0)
        GTEST_SKIP() << "the build uses its own verification key, not the development key of tests/fixtures/keys";
    EXPECT_TRUE(verifyToken(key, vectors().payload, vectors()["valid"]));
}

TEST(FileSigner, KeyTextRoundTrips)
{
    const QString key = vectors()["key"];
    TFileSigner signer;
    EXPECT_TRUE(signer.getKey().isEmpty());
    signer.setKey(key.toLower());
    EXPECT_EQ(signer.getKey(), key);
    // a public key text holds no private parts
    EXPECT_TRUE(signer.getPrvKey().isEmpty());
}

struct KeyCase {
    const char *name;
    std::function<QString(const QString &)> edit;
};

std::ostream &operator<<(std::ostream &os, const KeyCase &c)
{
    return os << c.name;
}

// Replaces the hex digits at a byte offset of a key text.
QString patch(QString key, int byteOffset, const QString &hex)
{
    return key.replace(2 * byteOffset, hex.size(), hex);
}

// The record at a byte offset with one zero byte more above its modulus.
QString padModulus(const QString &key, int record)
{
    const int modulusEnd = record + 19 + 128;
    return patch(key, record + 15, "81000000").insert(2 * modulusEnd, QStringLiteral("00"));
}

// The record at a byte offset with the flags given and private numbers after
// its exponent: the private exponent, or the five CRT values.
QString withPrivatePart(const QString &key, int record, const QString &flags)
{
    const QString number = QStringLiteral("0200000003") + QStringLiteral("01");
    const QString parts = flags == QStringLiteral("07") ? number : number.repeated(5);
    return patch(key, record + 14, flags).insert(2 * (record + 154), parts);
}

class KeyRefusedTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyRefusedTest, SetKeyRaisesAndKeepsTheOldKey)
{
    const Vectors &v = vectors();
    TFileSigner signer;
    signer.setKey(v["key"]);
    try {
        signer.setKey(GetParam().edit(v["key"]));
        FAIL() << "key text accepted";
    } catch (const ESignerError &e) {
        EXPECT_EQ(e.message(), kBadKey);
    }
    EXPECT_EQ(signer.getKey(), v["key"]);
}

// Each record: 10 header bytes, the format version at 10..13, the flags at
// 14; the second record starts at byte 154.
INSTANTIATE_TEST_SUITE_P(
    Texts, KeyRefusedTest,
    ::testing::Values(KeyCase{"VersionTwo", [](const QString &k) { return patch(k, 10, "02000000"); }},
                      KeyCase{"SecondRecordVersionTwo", [](const QString &k) { return patch(k, 154 + 10, "02000000"); }},
                      KeyCase{"VersionZero", [](const QString &k) { return patch(k, 10, "00000000"); }},
                      KeyCase{"VersionMinusOne", [](const QString &k) { return patch(k, 154 + 10, "FFFFFFFF"); }},
                      KeyCase{"OtherHeader", [](const QString &k) { return patch(k, 2, "4D"); }},
                      KeyCase{"UnknownFlag", [](const QString &k) { return patch(k, 14, "13"); }},
                      KeyCase{"NoExponent", [](const QString &k) { return patch(k, 154 + 14, "01"); }},
                      KeyCase{"ModulusTooLong", [](const QString &k) { return patch(k, 154 + 15, "FF000000"); }},
                      KeyCase{"OneRecord", [](const QString &k) { return k.left(308); }},
                      // one mistyped or extra character, or bytes beyond the two records
                      KeyCase{"CharacterNotHex", [](const QString &k) { return QString(k).replace(400, 1, u'G'); }},
                      KeyCase{"BlankInside", [](const QString &k) { return QString(k).replace(400, 1, u' '); }},
                      KeyCase{"DigitAppended", [](const QString &k) { return k + u'0'; }},
                      KeyCase{"ByteAppended", [](const QString &k) { return k + QStringLiteral("00"); }},
                      KeyCase{"ThirdRecord", [](const QString &k) { return k + k.mid(308); }},
                      KeyCase{"NonAscii", [](const QString &k) { return QString(k).replace(400, 1, u'\u0661'); }},
                      // weak numbers: a modulus of 1023 bits, exponents 1 and 2
                      KeyCase{"ModulusOf1023Bits", [](const QString &k) { return patch(k, 300, "7F"); }},
                      KeyCase{"ExponentOne", [](const QString &k) { return patch(k, 305, "010000"); }},
                      KeyCase{"ExponentEven", [](const QString &k) { return patch(k, 305, "020001"); }},
                      KeyCase{"FirstRecordExponentOne", [](const QString &k) { return patch(k, 151, "010000"); }},
                      // a number with zero bytes above its highest: the same key in another spelling
                      KeyCase{"ExponentZeroPadded", [](const QString &k) { return patch(k, 305, "030000"); }},
                      KeyCase{"ModulusZeroPadded", [](const QString &k) { return padModulus(k, 154); }},
                      KeyCase{"FirstRecordModulusZeroPadded", [](const QString &k) { return padModulus(k, 0); }},
                      // a record that carries private parts is no public key
                      KeyCase{"PrivateExponent", [](const QString &k) { return withPrivatePart(k, 154, "07"); }},
                      KeyCase{"FirstRecordPrivateExponent", [](const QString &k) { return withPrivatePart(k, 0, "07"); }},
                      KeyCase{"CrtValues", [](const QString &k) { return withPrivatePart(k, 154, "0B"); }},
                      KeyCase{"Truncated", [](const QString &k) { return k.left(614); }},
                      KeyCase{"Empty", [](const QString &) { return QString(); }}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

TEST(FileSigner, KeyTextsThatAreAccepted)
{
    const QString key = vectors()["key"];
    // the exponent 65537, and the exponent 3 in one byte
    const QString exponentThree = patch(key, 154 + 147, "01000000").replace(2 * 305, 6, QStringLiteral("03"));
    for (const QString &text : {key, key.toLower(), exponentThree}) {
        TFileSigner signer;
        EXPECT_NO_THROW(signer.setKey(text)) << text.toStdString();
    }
}

TEST(FileSigner, GeneratedKeysSignVerifyAndRoundTripThroughFiles)
{
    TempDir dir;
    const QString file = dir.write("updater.exe", QByteArray(5000, 'u'));
    TFileSigner signer;
    signer.generateKeys();
    const QString pub = signer.getKey();
    const QString prv = signer.getPrvKey();
    ASSERT_EQ(pub.size(), 616);
    EXPECT_FALSE(prv.isEmpty());

    QFile fs(file);
    ASSERT_TRUE(fs.open(QIODevice::ReadOnly));
    const QString sig = signer.signFile(fs, {1, 0, 4, 0});
    EXPECT_EQ(sig.size(), 256);
    EXPECT_TRUE(signer.verify(fs, {1, 0, 4, 0}, sig));
    EXPECT_FALSE(signer.verify(fs, {1, 0, 4, 1}, sig));
    // salted: a second signature differs and verifies too
    const QString sig2 = signer.signFile(fs, {1, 0, 4, 0});
    EXPECT_NE(sig2, sig);
    EXPECT_TRUE(signer.verify(fs, {1, 0, 4, 0}, sig2));

    // the public key text alone verifies
    TFileSigner verifier;
    verifier.setKey(pub);
    EXPECT_TRUE(verifier.verify(fs, {1, 0, 4, 0}, sig));
    EXPECT_THROW(verifier.signFile(fs, {1, 0, 4, 0}), ESignerError);

    // the key file holds both parts of both pairs
    const QString keyFile = dir.file("keys.bin");
    signer.saveKeysToFile(keyFile);
    TFileSigner loaded;
    loaded.loadKeysFromFile(keyFile);
    EXPECT_EQ(loaded.getKey(), pub);
    EXPECT_EQ(loaded.getPrvKey(), prv);
    EXPECT_TRUE(verifier.verify(fs, {1, 0, 4, 0}, loaded.signFile(fs, {1, 0, 4, 0})));

    EXPECT_THROW(loaded.loadKeysFromFile(dir.file("missing.bin")), platform::EInOutError);
    EXPECT_THROW(loaded.saveKeysToFile(dir.file("no/such/folder/keys.bin")), platform::EInOutError);
    EXPECT_THROW(loaded.loadKeysFromFile(dir.write("short.bin", QByteArray::fromHex(pub.toLatin1()).left(200))),
                 ESignerError);
    EXPECT_EQ(loaded.getPrvKey(), prv);
}

// The development keys as "openssl genrsa" wrote them are the pairs the
// independent signer made the vectors with: the key text is theirs, and a
// token signed with them verifies under it for its version only.
TEST(FileSigner, PemKeysSignTokensTheKeyTextVerifies)
{
    TFileSigner signer;
    signer.loadKeysFromPem(testsupport::fixture("keys/sign.pem"), testsupport::fixture("keys/enc.pem"));
    EXPECT_EQ(signer.getKey(), vectors()["key"]);
    EXPECT_FALSE(signer.getPrvKey().isEmpty());

    QByteArray data = vectors().payload;
    QBuffer fs(&data);
    fs.open(QIODevice::ReadOnly);
    const QString token = signer.token(fs, {1, 0, 5, 0});
    EXPECT_TRUE(token.startsWith(QStringLiteral("0100000005000000"))) << token.toStdString();
    EXPECT_EQ(token.size(), 16 + 256);
    EXPECT_TRUE(verifyToken(vectors()["key"], vectors().payload, token));
    EXPECT_FALSE(verifyToken(vectors()["key"], vectors().payload + "x", token));

    // the pairs must not be swapped: the encryption pair signs nothing the key text accepts
    TFileSigner swapped;
    swapped.loadKeysFromPem(testsupport::fixture("keys/enc.pem"), testsupport::fixture("keys/sign.pem"));
    EXPECT_FALSE(verifyToken(vectors()["key"], vectors().payload, swapped.token(fs, {1, 0, 5, 0})));

    // what cannot be read or is no private key leaves the keys held before
    TempDir dir;
    EXPECT_THROW(signer.loadKeysFromPem(dir.file("missing.pem"), testsupport::fixture("keys/enc.pem")),
                 platform::EInOutError);
    EXPECT_THROW(signer.loadKeysFromPem(dir.write("public.pem", "-----BEGIN PUBLIC KEY-----\nAAAA\n"),
                                        testsupport::fixture("keys/enc.pem")),
                 ESignerError);
    EXPECT_THROW(signer.loadKeysFromPem(testsupport::fixture("keys/sign.pem"), testsupport::fixture("keys/README.md")),
                 ESignerError);
    EXPECT_EQ(signer.getKey(), vectors()["key"]);
}

// The key file holds private keys: it is for its owner alone, and a write
// that fails at any step (a full disk, a folder that refuses the rename)
// leaves the keys saved before whole.
TEST(FileSigner, KeyFileIsReplacedWholeAndKeptFromOthers)
{
    using platform::fileio::ScopedWriteFault;
    TempDir dir;
    const QString keyFile = dir.file("keys.bin");
    TFileSigner first;
    first.generateKeys();
    first.saveKeysToFile(keyFile);
    EXPECT_EQ(QFile::permissions(keyFile) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray saved = testsupport::readFile(keyFile);

    TFileSigner second;
    second.generateKeys();
    const std::pair<ScopedWriteFault::Step, qint64> faults[] = {{ScopedWriteFault::CreateTemp, 0},
                                                                {ScopedWriteFault::Write, 100},
                                                                {ScopedWriteFault::Flush, 0},
                                                                {ScopedWriteFault::Rename, 0}};
    for (const auto &[step, after] : faults) {
        const ScopedWriteFault fault(step, after);
        EXPECT_THROW(second.saveKeysToFile(keyFile), platform::EInOutError) << step;
        EXPECT_EQ(testsupport::readFile(keyFile), saved) << step;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keys.bin"});
    TFileSigner loaded;
    loaded.loadKeysFromFile(keyFile);
    EXPECT_EQ(loaded.getPrvKey(), first.getPrvKey());
}

// The program's signatures must be accepted by the independent signer's
// verifier, which also computes the signed value on its own.
TEST(FileSigner, SignaturesVerifyInTheIndependentSigner)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed (scripts/install-deps installs it); "
                        "the cross-check with tests/updater/tsign.py needs it";

    TempDir dir;
    const QString file = dir.write("updater.exe", vectors().payload + "signed by the program");
    TFileSigner signer;
    signer.generateKeys();
    QFile fs(file);
    ASSERT_TRUE(fs.open(QIODevice::ReadOnly));
    const QString sig = signer.signFile(fs, {1, 0, 4, 0});

    const QString script = QStringLiteral(R"(
import sys
sys.path.insert(0, sys.argv[1])
import tsign
key, path, version, sig = sys.argv[2:6]
b = bytes.fromhex(key)
def record(o):
    assert b[o:o + 10] == b'N\nLockBox3'
    o += 15
    ln = int.from_bytes(b[o:o + 4], 'little'); n = int.from_bytes(b[o + 4:o + 4 + ln], 'little'); o += 4 + ln
    le = int.from_bytes(b[o:o + 4], 'little'); e = int.from_bytes(b[o + 4:o + 4 + le], 'little')
    return n, e, o + 4 + le
_, _, second = record(0)
n, e, _ = record(second)
M = tsign.signed_value(open(path, 'rb').read(), tuple(int(x) for x in version.split('.')))
sys.exit(0 if tsign.verify(M, n, e, bytes.fromhex(sig)) else 1)
)");
    auto run = [&](const QString &version) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1")); // keep the source tree clean
        p.setProcessEnvironment(env);
        p.start(python, {QStringLiteral("-c"), script, QStringLiteral(TAVIRON_SOURCE_DIR "/tests/updater"),
                         signer.getKey(), file, version, sig});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
        return p.exitCode();
    };
    EXPECT_EQ(run(QStringLiteral("1.0.4.0")), 0);
    EXPECT_EQ(run(QStringLiteral("1.0.4.1")), 1); // and it does refuse a wrong one
}

TEST(Hex, StreamsAndTokens)
{
    EXPECT_EQ(streamToHex(QByteArray("abc")), QStringLiteral("616263"));
    QByteArray bytes("\x00\x7f\x80\xff", 4);
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    buf.seek(3);
    EXPECT_EQ(streamToHex(buf), QStringLiteral("007F80FF")); // from the start, wherever it stands

    EXPECT_EQ(hexToStream("616263"), QByteArray("abc"));
    EXPECT_EQ(hexToStream("6a6B"), QByteArray("jk"));
    EXPECT_EQ(hexToStream("61626"), QByteArray("ab")); // an odd digit is dropped
    // decoding stops at the first pair that is not two hex digits; the rest is 0
    EXPECT_EQ(hexToStream("61G26263"), QByteArray("a\0\0\0", 4));
    EXPECT_EQ(hexToStream(""), QByteArray());

    const QString token = "0100000003000F00" + QString(256, u'A');
    EXPECT_EQ(tokenVersion(token), (TVersion{1, 0, 3, 15}));
    EXPECT_EQ(tokenSignature(token), QString(256, u'A'));
    EXPECT_EQ(tokenVersion("0100"), (TVersion{1, 0, 0, 0}));
    EXPECT_EQ(tokenVersion("0100zz0003000F00"), (TVersion{1, 0, 0, 0}));
    EXPECT_EQ(tokenVersion("ffff0001"), (TVersion{65535, 256, 0, 0}));
    EXPECT_TRUE(tokenSignature("0100000003000F00").isEmpty());
    EXPECT_TRUE(tokenSignature("01").isEmpty());
}

} // namespace
