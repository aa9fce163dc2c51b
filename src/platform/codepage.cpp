/*
 * Tells well-formed UTF-8 apart from other bytes and converts between windows-1252 and Unicode.
 * Both directions share one 32-entry table for bytes 0x80 to 0x9F. Every other byte is its own
 * code point, so only that range needs a lookup.
 */
#include "codepage.h"

namespace platform::codepage {

namespace {

// 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

// Each sequence is decoded from its lead byte, whose high bits give the length and the smallest
// code point that length may hold. C3 A4 gives (0x03 << 6) | 0x24 = 0xE4 and passes, while C0 80
// gives 0, below 0x80, and fails as overlong.
bool isUtf8(const char *data, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        char32_t min;
        char32_t cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            min = 0x80;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            min = 0x800;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            min = 0x10000;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (size - i < len)
            return false;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

QString fromWindows1252(const char *data, qsizetype size)
{
    QString s(size, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(s.data());
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b);
    }
    return s;
}

int windows1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    // Code points from 0x80 to 0x9F and above 0xFF are searched in the table; the byte is the
    // matching index plus 0x80.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

bool toWindows1252(const QString &text, QByteArray &out)
{
    QByteArray b;
    b.reserve(text.size());
    // Characters outside the basic plane arrive as two surrogate halves, and no half has a byte,
    // so such text fails. out is assigned only once the whole text has converted.
    for (const QChar ch : text) {
        const int v = windows1252Byte(ch.unicode());
        if (v < 0)
            return false;
        b.append(char(v));
    }
    out = b;
    return true;
}

} // namespace platform::codepage
