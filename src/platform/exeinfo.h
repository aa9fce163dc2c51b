#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// The version information of an executable and a few facts about the system
// it runs on. The main window holds one and shows its product version.
//
// On Windows the strings come from the executable's version resource. A Linux
// executable has no such resource: the running program's information is the
// one its build compiled in, and any other file counts as having none.
class TExeInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString CompanyName READ CompanyName WRITE setCompanyName)
    Q_PROPERTY(QString FileDescription READ FileDescription WRITE setFileDescription)
    Q_PROPERTY(QString FileVersion READ FileVersion WRITE setFileVersion)
    Q_PROPERTY(QString InternalName READ InternalName WRITE setInternalName)
    Q_PROPERTY(QString LegalCopyright READ LegalCopyright WRITE setLegalCopyright)
    Q_PROPERTY(QString LegalTradeMark READ LegalTradeMark WRITE setLegalTradeMark)
    Q_PROPERTY(QString OriginalFileName READ OriginalFileName WRITE setOriginalFileName)
    Q_PROPERTY(QString ProductName READ ProductName WRITE setProductName)
    Q_PROPERTY(QString ProductVersion READ ProductVersion WRITE setProductVersion)
    Q_PROPERTY(QString Comments READ Comments WRITE setComments)
    Q_PROPERTY(QString ComputerName READ ComputerName)
    Q_PROPERTY(QString OSName READ OSName)
    Q_PROPERTY(QString WindowsDir READ WindowsDir)
    Q_PROPERTY(QString SystemDir READ SystemDir)
    Q_PROPERTY(QString TempDir READ TempDir)
    Q_PROPERTY(QString Version READ Version)
public:
    // Fills the ten version strings with a placeholder and then reads the
    // running program's version information over them.
    explicit TExeInfo(QObject *AOwner = nullptr);

    // Reads the version information of the named executable; a file without
    // any leaves every value as it was.
    void GetVersionInfoOfApp(const QString &AAppName);

    QString CompanyName() const { return FCompanyName; }
    QString FileDescription() const { return FFileDescription; }
    QString FileVersion() const { return FFileVersion; }
    QString InternalName() const { return FInternalName; }
    QString LegalCopyright() const { return FLegalCopyright; }
    QString LegalTradeMark() const { return FLegalTradeMark; }
    QString OriginalFileName() const { return FOriginalFileName; }
    QString ProductName() const { return FProductName; }
    QString ProductVersion() const { return FProductVersion; }
    QString Comments() const { return FComments; }
    void setCompanyName(const QString &v) { FCompanyName = v; }
    void setFileDescription(const QString &v) { FFileDescription = v; }
    void setFileVersion(const QString &v) { FFileVersion = v; }
    void setInternalName(const QString &v) { FInternalName = v; }
    void setLegalCopyright(const QString &v) { FLegalCopyright = v; }
    void setLegalTradeMark(const QString &v) { FLegalTradeMark = v; }
    void setOriginalFileName(const QString &v) { FOriginalFileName = v; }
    void setProductName(const QString &v) { FProductName = v; }
    void setProductVersion(const QString &v) { FProductVersion = v; }
    void setComments(const QString &v) { FComments = v; }

    // The computer's name, at most 15 characters.
    QString ComputerName() const { return FComputerName; }
    QString OSName() const { return GetOperatingSystem(); }
    // The Windows folder and the system folder, each with a trailing
    // backslash; empty where the system has none.
    QString WindowsDir() const;
    QString SystemDir() const;
    // The temporary folder with its trailing separator.
    QString TempDir() const;
    // The component's own version, "1.2.4.0".
    QString Version() const;

    int FileFlags() const { return FFileFlags; }
    int FileOS() const { return FFileOS; }
    int FileType() const { return FFileType; }
    QDateTime FileCreation() const { return FFileCreation; }

private:
    quint32 GetComponentVersion() const;
    // Reads the version information of the running program.
    void ReadAppVersionInfo();
    QString ReadComputerName() const;
    QString GetOperatingSystem() const;

    QString FCompanyName;
    QString FFileDescription;
    QString FFileVersion;
    QString FInternalName;
    QString FLegalCopyright;
    QString FLegalTradeMark;
    QString FOriginalFileName;
    QString FProductName;
    QString FProductVersion;
    QString FComments;
    QString FComputerName;
    int FFileFlags = 0;
    int FFileOS = 0;
    int FFileType = 0;
    QDateTime FFileCreation;
};

namespace platform {

// What the system reports about its version, as Windows gives it.
struct OsVersion {
    enum Family { Windows9x = 1, WindowsNT = 2 };
    int platformId = 0;
    int major = 0;
    int minor = 0;
    bool workstation = true;
    QString servicePack = {};
};

// The name of a Windows version ("Windows XP", "Windows Server 2008", ...);
// "Unknown" for any version the table does not name.
QString operatingSystemName(const OsVersion &v);

} // namespace platform
