/*
 * Tests for TExeInfo and operatingSystemName. A default TExeInfo describes the running program,
 * and its values must match the build's versioninfo functions. The same values can also be read by
 * name through Qt's property system. Reading version information from a file that has none, or
 * from a missing file, must leave every property as it was. A table then maps platform, version,
 * workstation flag and service pack to the expected name of the system.
 */
#include "platform/exeinfo.h"
#include "platform/versioninfo.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(ExeInfo, RunningProgramShowsTheBuildsVersion)
{
    // Built without a file, it reads the version information of the test program itself.
    TExeInfo info;
    EXPECT_EQ(info.ProductVersion(), versioninfo::productVersion());
    EXPECT_EQ(info.FileVersion(), versioninfo::fileVersion());
    EXPECT_EQ(info.ProductName(), QStringLiteral("Taviron"));
    EXPECT_EQ(info.FileCreation(), QFileInfo(QCoreApplication::applicationFilePath()).lastModified());
    EXPECT_EQ(info.Version(), QStringLiteral("1.2.4.0"));
    // The test only bounds the name's length, since the name depends on the machine that runs it.
    EXPECT_LE(info.ComputerName().size(), 15);
    // Either kind of separator is accepted, so a file name can be appended directly on any
    // platform.
    EXPECT_TRUE(info.TempDir().endsWith(QStringLiteral("/")) || info.TempDir().endsWith(QStringLiteral("\\")));
    // The properties can be read from outside by name.
    EXPECT_EQ(info.property("ProductVersion").toString(), versioninfo::productVersion());
}

TEST(ExeInfo, FileWithoutVersionInformationChangesNothing)
{
    testsupport::TempDir dir;
    // A short script holds no version resource at all.
    const QString plain = dir.write(QStringLiteral("tool.exe"), "#!/bin/sh\n");
    TExeInfo info;
    const char *names[] = {"CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
                           "LegalTradeMark", "OriginalFileName", "ProductName", "ProductVersion", "Comments"};
    // A marker in every property shows whether a later read overwrote any of them.
    for (const char *name : names)
        info.setProperty(name, QStringLiteral("Updated at run-time"));
    // A plain file and a missing file must both be ignored without changing any property.
    for (const QString &file : {plain, dir.file(QStringLiteral("missing.exe"))}) {
        info.GetVersionInfoOfApp(file);
        for (const char *name : names)
            EXPECT_EQ(info.property(name).toString(), QStringLiteral("Updated at run-time")) << name;
    }
}

struct OsCase {
    OsVersion version;
    const char *name;
};

TEST(ExeInfo, OperatingSystemNames)
{
    using F = OsVersion;
    // Windows 98 SE needs the service pack " A" with its leading space, while "A" and " B" give
    // plain Windows 98. On NT 6.x the workstation flag picks the client or the server name.
    // Versions that are not listed, and a platform id of 0, give "Unknown".
    const OsCase cases[] = {
        {{.platformId = F::Windows9x, .major = 4, .minor = 0}, "Windows 95"},
        {{.platformId = F::Windows9x, .major = 4, .minor = 10, .workstation = true, .servicePack = " B"}, "Windows 98"},
        {{.platformId = F::Windows9x, .major = 4, .minor = 10, .workstation = true, .servicePack = " A"}, "Windows 98 SE"},
        {{.platformId = F::Windows9x, .major = 4, .minor = 10, .workstation = true, .servicePack = "A"}, "Windows 98"},
        {{.platformId = F::Windows9x, .major = 4, .minor = 90}, "Windows ME"},
        {{.platformId = F::Windows9x, .major = 4, .minor = 5}, "Unknown"},
        {{.platformId = F::WindowsNT, .major = 4, .minor = 0}, "Windows NT"},
        {{.platformId = F::WindowsNT, .major = 5, .minor = 0}, "Windows 2000"},
        {{.platformId = F::WindowsNT, .major = 5, .minor = 1}, "Windows XP"},
        {{.platformId = F::WindowsNT, .major = 5, .minor = 2}, "Windows 2003"},
        {{.platformId = F::WindowsNT, .major = 6, .minor = 0, .workstation = true}, "Windows Vista"},
        {{.platformId = F::WindowsNT, .major = 6, .minor = 0, .workstation = false}, "Windows Server 2008"},
        {{.platformId = F::WindowsNT, .major = 6, .minor = 1, .workstation = true}, "Windows 7"},
        {{.platformId = F::WindowsNT, .major = 6, .minor = 1, .workstation = false}, "Windows Server 2008R2"},
        {{.platformId = F::WindowsNT, .major = 6, .minor = 2, .workstation = true}, "Windows 8"},
        {{.platformId = F::WindowsNT, .major = 6, .minor = 2, .workstation = false}, "Windows Server 8"},
        {{.platformId = F::WindowsNT, .major = 6, .minor = 3, .workstation = true}, "Unknown"},
        {{.platformId = F::WindowsNT, .major = 10, .minor = 0, .workstation = true}, "Unknown"},
        {{.platformId = 0, .major = 6, .minor = 1}, "Unknown"},
    };
    // On failure, the platform and version are printed so the failing row can be found.
    for (const OsCase &c : cases)
        EXPECT_EQ(operatingSystemName(c.version), QString::fromUtf8(c.name))
            << c.version.platformId << ' ' << c.version.major << '.' << c.version.minor;
}

} // namespace
