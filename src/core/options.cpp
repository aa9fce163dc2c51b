#include "options.h"

#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

int modules = 0;
TOptions *options = nullptr;

bool hasModule(int flags)
{
    return (modules & flags) == flags;
}

QString getSpecialFolder(int csidl)
{
    QString dir;
    switch (csidl) {
    case CSIDL_APPDATA:
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        break;
    case CSIDL_LOCAL_APPDATA:
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        break;
    case CSIDL_PERSONAL:
        dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    default:
        break;
    }
    return QDir::fromNativeSeparators(dir);
}

QString getUserDataDir()
{
    return platform::paths::userDataDir();
}

TOptions::TOptions()
    : fConfigfile(getUserDataDir() + QStringLiteral("config.ini"))
{
}

void TOptions::load()
{
    if (!QFileInfo::exists(fConfigfile))
        return;
    const platform::IniFile ini(fConfigfile);
    stylename = ini.readString(QStringLiteral("DESIGN"), QStringLiteral("stylename"), stylename);
    // Only the low eight bits of the stored number count.
    updateMode = std::uint8_t(ini.readInteger(QStringLiteral("UPDATE"), QStringLiteral("mode"), 255) & 0xFF);
}

void TOptions::save()
{
    const QString folder = QFileInfo(fConfigfile).absolutePath();
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        throw platform::EInOutError(
            QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(QDir::toNativeSeparators(folder)));
    platform::IniFile ini(fConfigfile);
    ini.writeString(QStringLiteral("DESIGN"), QStringLiteral("stylename"), stylename);
    ini.writeInteger(QStringLiteral("UPDATE"), QStringLiteral("mode"), updateMode);
}

void TOptions::apply()
{
    if (activeStyleName && setStyle && activeStyleName() != stylename)
        setStyle(stylename);
    applyStyle();
}

void TOptions::applyStyle()
{
    if (onApplyStyle)
        onApplyStyle();
}
