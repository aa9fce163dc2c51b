#pragma once

#include <QString>

#include <array>

// A program version: major, minor, release, build, each an unsigned 16-bit
// number. In the update tokens the four numbers follow each other in this
// order, each with its low byte first.
using TVersion = std::array<quint16, 4>;

// Where the updater takes the running version from.
enum TVersionSource { vsNone = 0, vsApplication = 1, vsInifile = 2 };

// "1.0.3.15": the four numbers in decimal, joined by points.
QString VersionToString(const TVersion &v);
// Parses the text form. Every part goes through platform::strToInt and keeps its low 16 bits; a text that is not four numbers
// joined by points raises platform::EConvertError.
TVersion StringToVersion(const QString &s);
// True iff a is greater than b, comparing major first, then minor, release
// and build.
bool VersionGreater(const TVersion &a, const TVersion &b);
bool VersionEqual(const TVersion &a, const TVersion &b);

// "Application", "Inifile", or "None" for anything else.
QString VersionSourceToString(TVersionSource vs);
// "application" and "inifile" in any case; every other text is vsNone.
TVersionSource StringToVersionSource(const QString &s);

// The version in key "version" of section "VERSION" of an INI file,
// "0.0.0.0" when the file or the key is missing. A malformed version raises
// platform::EConvertError.
TVersion ReadIniVersion(const QString &iniFile);
// The file version of an executable. The program's own executable carries
// the build's version; for any other file no version is known and the
// result is 0.0.0.0.
TVersion GetExeFileVersion(const QString &exeFile);
