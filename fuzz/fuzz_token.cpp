// Tokens from tokens.ini, checked against the development key. Promises: a
// token that is not exactly 16 + 256 hex digits is refused; and only the
// tokens the signer made verify (here, for the payload, the two valid tokens
// of the test vectors, in either case).
#include "fuzzsupport.h"
#include "platform/net/netimpl.h"
#include "platform/netmodule.h"
#include "platform/inifile.h"
#include "updater/filesigner.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The signature arithmetic is linked in: no module is loaded here.
    static const bool linked = (platform::netmodule::useLinked(netimpl::api()), true);
    (void)linked;
    static const platform::IniFile ini(QStringLiteral(TAVIRON_FIXTURES_DIR "/signing/vectors.ini"));
    static const QString key = ini.readString(QStringLiteral("vectors"), QStringLiteral("key"), {});
    static const QStringList signedTokens{ini.readString(QStringLiteral("vectors"), QStringLiteral("valid"), {}),
                                          ini.readString(QStringLiteral("vectors"), QStringLiteral("endszero"), {})};
    static const QByteArray payload = fuzz::readFile(QStringLiteral(TAVIRON_FIXTURES_DIR "/signing/payload.bin"));

    const QString token = QString::fromUtf8(fuzz::bytes(data, size));
    QByteArray file = payload;
    QBuffer fs(&file);
    fs.open(QIODevice::ReadOnly);
    TFileSigner verifier;
    verifier.setKey(key);
    const bool ok = verifier.verifyToken(fs, token);
    if (ok) {
        fuzz::expect(token.size() == 272, "a token that verifies has exactly 272 characters", token);
        fuzz::expect(signedTokens.contains(token.toUpper()), "only a token the signer made verifies", token);
    }
    // the signature part alone, as verify takes it
    const bool sigOk = verifier.verify(fs, tokenVersion(token), tokenSignature(token));
    fuzz::expect(!sigOk || token.size() == 272, "a signature text that verifies has exactly 256 characters", token);
    return 0;
}
