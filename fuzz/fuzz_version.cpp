// Version texts (updateconfig.ini, cfg.ini, the update description) and the
// platform's integer conversion under them. Promises: the conversion agrees
// with a plain reference (no overflow, "-$80000000" included); a version
// parses exactly when it is four numbers joined by points, each kept to its
// low 16 bits; and its text form parses back to it.
#include "fuzzsupport.h"
#include "platform/errors.h"
#include "updater/version.h"

#include <optional>

namespace {

// The platform's rules, written plainly: blanks, a sign, "$" or "0x" for
// hexadecimal; decimal within the signed range, hexadecimal within 32 bits.
std::optional<int> referenceInt(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    int base = 10;
    if (i < s.size() && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size())
        return std::nullopt;
    unsigned __int128 v = 0;
    for (; i < s.size(); ++i) {
        const int d = QStringLiteral("0123456789abcdef").indexOf(s[i].toLower());
        if (d < 0 || d >= base || s[i].unicode() > 0x7F)
            return std::nullopt;
        v = v * unsigned(base) + unsigned(d);
        if (v > (unsigned __int128)1 << 40)
            return std::nullopt;
    }
    if (base == 10) {
        if (v > (negative ? 2147483648u : 2147483647u))
            return std::nullopt;
        return int(negative ? -(long long)v : (long long)v);
    }
    if (v > 0xFFFFFFFFu)
        return std::nullopt;
    const unsigned bits = unsigned(v);
    return int(negative ? 0u - bits : bits);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));

    int value = 0;
    const bool ok = platform::tryStrToInt(text, value);
    const std::optional<int> expected = referenceInt(text);
    fuzz::expect(ok == expected.has_value(), "the integer conversion accepts what the platform accepts", text);
    fuzz::expect(!ok || value == *expected, "the integer conversion gives the platform's value", text);

    const QStringList parts = text.split(u'.');
    std::optional<TVersion> reference;
    if (parts.size() == 4) {
        TVersion v{};
        bool all = true;
        for (int i = 0; i < 4 && all; ++i) {
            const std::optional<int> n = referenceInt(parts[i]);
            all = n.has_value();
            if (all)
                v[i] = quint16(unsigned(*n) & 0xFFFF);
        }
        if (all)
            reference = v;
    }
    try {
        const TVersion v = StringToVersion(text);
        fuzz::expect(reference.has_value() && *reference == v, "a version parses to its four numbers", text);
        fuzz::expect(StringToVersion(VersionToString(v)) == v, "the text form parses back", text);
    } catch (const platform::EConvertError &) {
        fuzz::expect(!reference.has_value(), "only a text that is not four numbers is refused", text);
    }
    return 0;
}
