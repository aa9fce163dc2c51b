/*
 * Holds the module flags, maps the special-folder numbers onto Qt standard locations, and reads
 * and writes the user's options in config.ini. load clears the failure mark, then opens the file
 * with QFile before reading it through IniFile. An unreadable file is therefore reported and
 * marked, which makes a later save throw instead of overwriting it. apply switches the style only
 * when both hooks are set and the name differs, and then always runs applyStyle, which calls
 * onApplyStyle if it is set.
 */
#include "options.h"

#include "platform/errors.h"
#include "platform/fileio.h"
#include "platform/inifile.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

int modules = 0;

bool hasModule(int flags)
{
    // With modules 6, hasModule(2) and hasModule(6) are true, but hasModule(3) is false.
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
    // Any other number leaves dir empty, so an empty path is returned.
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
    m_loadFailed = false;
    // A missing file is not an error: the current values stay as they are.
    if (!QFileInfo::exists(fConfigfile))
        return;
    QFile probe(fConfigfile);
    if (!probe.open(QIODevice::ReadOnly)) {
        m_loadFailed = true;
        throw platform::EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden. Die Einstellungen "
                                                   "werden deshalb nicht gespeichert.")
                                        .arg(QDir::toNativeSeparators(QFileInfo(fConfigfile).absoluteFilePath())));
    }
    // The probe only tests readability. The file is closed before IniFile reads it.
    probe.close();
    const platform::IniFile ini(fConfigfile);
    stylename = ini.readString(QStringLiteral("DESIGN"), QStringLiteral("stylename"), stylename);
    // Only the low eight bits of the stored number count.
    updateMode = std::uint8_t(ini.readInteger(QStringLiteral("UPDATE"), QStringLiteral("mode"), 255) & 0xFF);
}

void TOptions::save()
{
    if (m_loadFailed)
        throw platform::EInOutError(
            QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden und wird deshalb nicht überschrieben.")
                .arg(QDir::toNativeSeparators(QFileInfo(fConfigfile).absoluteFilePath())));
    // The folder must exist before IniFile can write the file.
    platform::fileio::makeFolder(QFileInfo(fConfigfile).absolutePath());
    // Both keys in one write: the file never holds one new option and one old.
    platform::IniFile ini(fConfigfile);
    ini.beginUpdate();
    ini.writeString(QStringLiteral("DESIGN"), QStringLiteral("stylename"), stylename);
    ini.writeInteger(QStringLiteral("UPDATE"), QStringLiteral("mode"), updateMode);
    ini.endUpdate();
}

void TOptions::apply()
{
    // Without either hook, or when the style is already active, no switch happens.
    if (activeStyleName && setStyle && activeStyleName() != stylename)
        setStyle(stylename);
    applyStyle();
}

void TOptions::applyStyle()
{
    if (onApplyStyle)
        onApplyStyle();
}
