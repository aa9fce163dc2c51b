#pragma once

#include <QByteArray>
#include <QString>

// The 8-bit code page that Windows editors write German text in
// (windows-1252), and the checks that tell it from UTF-8. Files the program
// shares with Windows tools may hold either, sometimes both.
namespace platform::codepage {

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF, no sequence cut off at the end).
bool isUtf8(const char *data, qsizetype size);
inline bool isUtf8(const QByteArray &b) { return isUtf8(b.constData(), b.size()); }

// windows-1252 to Unicode. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same
// number, as Windows does, so every byte comes back unchanged on writing.
QString fromWindows1252(const char *data, qsizetype size);
inline QString fromWindows1252(const QByteArray &b) { return fromWindows1252(b.constData(), b.size()); }

// Unicode to windows-1252; false (and out unchanged) when a character has no
// byte in the code page.
bool toWindows1252(const QString &text, QByteArray &out);
// The byte of one character, or -1.
int windows1252Byte(char32_t c);

} // namespace platform::codepage
