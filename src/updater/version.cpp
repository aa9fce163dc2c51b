/*
 * Converts program versions between the four-number array and dotted text, and compares them field
 * by field. It maps version sources to and from their names, and reads a version from an INI file
 * or from the running executable. Parsing takes three parts each ended by a point, then gives the
 * whole rest to the build number.
 */
#include "version.h"

#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/versioninfo.h"

#include <QCoreApplication>
#include <QFileInfo>

QString VersionToString(const TVersion &v)
{
    // Each arg fills the lowest remaining placeholder, so the numbers come out in order from major
    // to build.
    return QStringLiteral("%1.%2.%3.%4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
}

TVersion StringToVersion(const QString &s)
{
    TVersion v{};
    QString rest = s;
    for (int i = 0; i < 3; ++i) {
        // The text before the first point; without a point that is the empty
        // text, which the conversion refuses.
        const qsizetype dot = rest.indexOf(u'.');
        const QString part = dot < 0 ? QString() : rest.left(dot);
        // The cast keeps the low 16 bits. For example, a part "70000" becomes 4464.
        v[i] = static_cast<quint16>(platform::strToInt(part));
        rest = rest.mid(dot + 1);
    }
    v[3] = static_cast<quint16>(platform::strToInt(rest));
    return v;
}

bool VersionGreater(const TVersion &a, const TVersion &b)
{
    for (int i = 0; i < 4; ++i) {
        if (a[i] != b[i])
            return a[i] > b[i];
    }
    // Equal versions are not greater, so the result is false both when a is less than b and when
    // they are equal.
    return false;
}

bool VersionEqual(const TVersion &a, const TVersion &b)
{
    return a == b;
}

QString VersionSourceToString(TVersionSource vs)
{
    switch (vs) {
    case vsApplication:
        return QStringLiteral("Application");
    case vsInifile:
        return QStringLiteral("Inifile");
    default:
        return QStringLiteral("None");
    }
}

TVersionSource StringToVersionSource(const QString &s)
{
    // The match ignores case, so the names from VersionSourceToString parse back to the same
    // value.
    if (s.compare(QLatin1String("application"), Qt::CaseInsensitive) == 0)
        return vsApplication;
    if (s.compare(QLatin1String("inifile"), Qt::CaseInsensitive) == 0)
        return vsInifile;
    return vsNone;
}

TVersion ReadIniVersion(const QString &iniFile)
{
    const platform::IniFile ini(iniFile);
    return StringToVersion(ini.readString(QStringLiteral("VERSION"), QStringLiteral("version"),
                                          QStringLiteral("0.0.0.0")));
}

TVersion GetExeFileVersion(const QString &exeFile)
{
    // The version resource of the program's own executable is made from the
    // build's constants; other files carry none that could be read here.
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString asked = QFileInfo(exeFile).canonicalFilePath();
    // The empty check matters because canonicalFilePath is empty for a missing file, and two empty
    // paths would otherwise compare equal.
    if (asked.isEmpty() || asked != own)
        return TVersion{};
    try {
        return StringToVersion(platform::versioninfo::fileVersion());
    } catch (const platform::EConvertError &) {
        return TVersion{};
    }
}
