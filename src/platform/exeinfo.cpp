/*
 * Collects an executable's version strings, flags and date, along with the computer's name, the
 * system folders and a name for the operating system. The constructor sets placeholders, reads the
 * running program's information over them and fetches the computer name once. The other facts are
 * read on each call. On Windows the data comes from the version resource and the system's version
 * call. Elsewhere only the running program has data, taken from compiled-in values, and the system
 * name is "Unknown".
 */
#include "exeinfo.h"

#include "paths.h"
#include "versioninfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#include <vector>
#endif

namespace {

// This date stands in when a version resource gives no date.
QDateTime runningProgramDate()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
}

#ifdef Q_OS_WIN
// get returns the path's length. Zero means failure, and 261 or more means the path did not fit,
// since the Windows call then returns the size it needs; both cases give an empty string.
QString folderWithBackslash(UINT (*get)(LPWSTR, UINT))
{
    wchar_t buffer[261] = {};
    const UINT n = get(buffer, 261);
    if (n == 0 || n >= 261)
        return {};
    return QString::fromWCharArray(buffer, int(n)) + u'\\';
}
#endif

} // namespace

TExeInfo::TExeInfo(QObject *AOwner)
    : QObject(AOwner)
{
    // These remain wherever GetVersionInfoOfApp finds no version information at all, because it
    // returns before touching the strings.
    const QString placeholder = QStringLiteral("Updated at run-time");
    for (QString *s : {&FCompanyName, &FFileDescription, &FFileVersion, &FInternalName, &FLegalCopyright,
                       &FLegalTradeMark, &FOriginalFileName, &FProductName, &FProductVersion, &FComments})
        *s = placeholder;
    ReadAppVersionInfo();
    FComputerName = ReadComputerName();
}

void TExeInfo::ReadAppVersionInfo()
{
    GetVersionInfoOfApp(QCoreApplication::applicationFilePath());
}

quint32 TExeInfo::GetComponentVersion() const
{
    return 0x01020400;
}

QString TExeInfo::Version() const
{
    const quint32 v = GetComponentVersion();
    return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}

QString TExeInfo::TempDir() const
{
    return QDir::toNativeSeparators(platform::paths::tempDir());
}

#ifdef Q_OS_WIN

void TExeInfo::GetVersionInfoOfApp(const QString &AAppName)
{
    const std::wstring name = QDir::toNativeSeparators(AAppName).toStdWString();
    DWORD handle = 0;
    // The size is asked for first. Zero means the file has no version resource, and every value
    // stays as it was.
    const DWORD size = GetFileVersionInfoSizeW(name.c_str(), &handle);
    if (size == 0)
        return;
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(name.c_str(), 0, size, block.data()))
        return;

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &length) && fixed) {
        FFileFlags = int(fixed->dwFileFlags & fixed->dwFileFlagsMask);
        FFileOS = int(fixed->dwFileOS);
        FFileType = int(fixed->dwFileType);
        if (fixed->dwFileDateMS != 0 || fixed->dwFileDateLS != 0) {
            // File times count 100-nanosecond steps from 1601.
            const qint64 ticks = (qint64(fixed->dwFileDateMS) << 32) | fixed->dwFileDateLS;
            // Subtracting the constant moves the origin from 1601 to 1970, and dividing by 10000
            // turns the steps into milliseconds.
            FFileCreation = QDateTime::fromMSecsSinceEpoch((ticks - 116444736000000000LL) / 10000, Qt::UTC)
                                .toLocalTime();
        } else {
            // A resource without a date gets the running program's modification time.
            FFileCreation = runningProgramDate();
        }
    }

    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation *translation = nullptr;
    QString prefix;
    // Only the first translation entry is used: language and code page as four hex digits each, in
    // upper case. Language 0x1A2B with code page 0x00C3 gives "\StringFileInfo\1A2B00C3\".
    if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translation), &length)
        && translation && length >= sizeof(Translation))
        prefix = QStringLiteral("\\StringFileInfo\\")
                 + QStringLiteral("%1%2")
                       .arg(translation->language, 4, 16, QLatin1Char('0'))
                       .arg(translation->codePage, 4, 16, QLatin1Char('0'))
                       .toUpper()
                 + u'\\';
    auto read = [&](const char *key) -> QString {
        // Without a translation entry, every string read here is empty and replaces its
        // placeholder.
        if (prefix.isEmpty())
            return {};
        const std::wstring path = (prefix + QLatin1String(key)).toStdWString();
        wchar_t *value = nullptr;
        UINT n = 0;
        if (VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void **>(&value), &n) && value && n > 0)
            return QString::fromWCharArray(value);
        return {};
    };
    FCompanyName = read("CompanyName");
    FFileDescription = read("FileDescription");
    FFileVersion = read("FileVersion");
    FInternalName = read("InternalName");
    FLegalCopyright = read("LegalCopyright");
    FLegalTradeMark = read("LegalTradeMarks");
    FOriginalFileName = read("OriginalFileName");
    FProductName = read("ProductName");
    FProductVersion = read("ProductVersion");
    FComments = read("Comments");
}

QString TExeInfo::ReadComputerName() const
{
    wchar_t buffer[16] = {};
    DWORD n = 16;
    // n goes in as the buffer size and comes back as the name's length. A name that does not fit
    // makes the call fail, and the result is empty.
    if (!GetComputerNameW(buffer, &n))
        return {};
    return QString::fromWCharArray(buffer, int(n));
}

QString TExeInfo::WindowsDir() const
{
    return folderWithBackslash(&GetWindowsDirectoryW);
}

QString TExeInfo::SystemDir() const
{
    return folderWithBackslash(&GetSystemDirectoryW);
}

QString TExeInfo::GetOperatingSystem() const
{
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof(info);
#ifdef _MSC_VER
#pragma warning(suppress : 4996)
#endif
    // The extended structure is passed as the basic type, and its size field tells the call to
    // fill the extended form, which includes the product type and service pack.
    if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW *>(&info)))
        return QStringLiteral("Unknown");
    platform::OsVersion v;
    v.platformId = int(info.dwPlatformId);
    v.major = int(info.dwMajorVersion);
    v.minor = int(info.dwMinorVersion);
    v.workstation = info.wProductType == VER_NT_WORKSTATION;
    v.servicePack = QString::fromWCharArray(info.szCSDVersion);
    return platform::operatingSystemName(v);
}

#else

// The running program carries the information its build compiled in; other
// files have no version resource here.
void TExeInfo::GetVersionInfoOfApp(const QString &AAppName)
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist. So only a path that resolves to
    // the running executable, including one reached through a link, gets values.
    if (self.isEmpty() || QFileInfo(AAppName).canonicalFilePath() != self)
        return;
    namespace vi = platform::versioninfo;
    FFileFlags = 0;
    FFileOS = 0;
    FFileType = 0;
    FFileCreation = runningProgramDate();
    FCompanyName = vi::companyName();
    FFileDescription = vi::fileDescription();
    FFileVersion = vi::fileVersion();
    FInternalName = vi::internalName();
    FLegalCopyright = vi::legalCopyright();
    // The build supplies no trademark or comments, so these become empty instead of keeping the
    // placeholder.
    FLegalTradeMark.clear();
    FOriginalFileName = vi::originalFilename();
    FProductName = vi::productName();
    FProductVersion = vi::productVersion();
    FComments.clear();
}

QString TExeInfo::ReadComputerName() const
{
    // Cut to 15 characters to match the limit that ComputerName promises.
    return QSysInfo::machineHostName().left(15);
}

QString TExeInfo::WindowsDir() const
{
    return {};
}

QString TExeInfo::SystemDir() const
{
    return {};
}

// The system's version call exists only on Windows.
QString TExeInfo::GetOperatingSystem() const
{
    // A default OsVersion has platformId 0, which matches neither family, so this always gives
    // "Unknown".
    return platform::operatingSystemName({});
}

#endif

namespace platform {

QString operatingSystemName(const OsVersion &v)
{
    if (v.platformId == OsVersion::Windows9x && v.major == 4) {
        if (v.minor == 0)
            return QStringLiteral("Windows 95");
        // A servicePack of " A" names Windows 98 SE; an empty or one-character text names Windows
        // 98.
        if (v.minor == 10)
            return v.servicePack.size() > 1 && v.servicePack[1] == u'A' ? QStringLiteral("Windows 98 SE")
                                                                         : QStringLiteral("Windows 98");
        if (v.minor == 90)
            return QStringLiteral("Windows ME");
    }
    if (v.platformId == OsVersion::WindowsNT) {
        // For example, 6.1 without workstation gives "Windows Server 2008R2", while 6.3 or 10.0
        // fall through to "Unknown".
        if (v.major < 5)
            return QStringLiteral("Windows NT");
        if (v.major == 5 && v.minor == 0)
            return QStringLiteral("Windows 2000");
        if (v.major == 5 && v.minor == 1)
            return QStringLiteral("Windows XP");
        if (v.major == 5 && v.minor == 2)
            return QStringLiteral("Windows 2003");
        if (v.major == 6 && v.minor == 0)
            return v.workstation ? QStringLiteral("Windows Vista") : QStringLiteral("Windows Server 2008");
        if (v.major == 6 && v.minor == 1)
            return v.workstation ? QStringLiteral("Windows 7") : QStringLiteral("Windows Server 2008R2");
        if (v.major == 6 && v.minor == 2)
            return v.workstation ? QStringLiteral("Windows 8") : QStringLiteral("Windows Server 8");
    }
    return QStringLiteral("Unknown");
}

} // namespace platform
