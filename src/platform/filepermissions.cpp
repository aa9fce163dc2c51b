/*
 * Tells whether the current user holds the rights of a Windows-style access mask on a file. On
 * Windows it runs the security API's access check against the file's descriptor. Elsewhere it maps
 * the mask to read, write and execute bits, checks the bits that apply to this user, then asks
 * access(). canWriteFile and canCreateFile are built on it, and runElevated passes through to
 * shell().
 */
#include "filepermissions.h"

#include "shell.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#include <aclapi.h>
#include <vector>
#else
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

namespace platform {

#ifdef Q_OS_WIN

bool checkFileAccess(std::uint32_t accessMask, const QString &fileName)
{
    const std::wstring name = fileName.toStdWString();
    const SECURITY_INFORMATION info = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION
                                      | DACL_SECURITY_INFORMATION;
    // The first call, with no buffer, only learns the size. The error it leaves is expected, so
    // the earlier last-error value is put back.
    const DWORD saved = GetLastError();
    DWORD needed = 0;
    if (!GetFileSecurityW(name.c_str(), info, nullptr, 0, &needed) && GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return false;
    SetLastError(saved);
    std::vector<BYTE> buffer(needed + 4096, 0);
    auto sd = reinterpret_cast<PSECURITY_DESCRIPTOR>(buffer.data());
    if (!GetFileSecurityW(name.c_str(), info, sd, DWORD(buffer.size()), &needed))
        return false;
    bool result = false;
    // AccessCheck needs an impersonation token, so the thread impersonates itself and reverts
    // afterwards. Any failing step leaves result false.
    if (ImpersonateSelf(SecurityImpersonation)) {
        HANDLE token = nullptr;
        if (OpenThreadToken(GetCurrentThread(), TOKEN_IMPERSONATE | TOKEN_QUERY | TOKEN_DUPLICATE, FALSE, &token)) {
            GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
            DWORD mask = accessMask;
            // Turns generic rights into file rights, for example GENERIC_WRITE into
            // FILE_GENERIC_WRITE.
            MapGenericMask(&mask, &mapping);
            BYTE privileges[20] = {};
            DWORD privilegesLength = sizeof(privileges);
            DWORD granted = 0;
            BOOL status = FALSE;
            if (AccessCheck(sd, token, mask, &mapping, reinterpret_cast<PPRIVILEGE_SET>(privileges),
                            &privilegesLength, &granted, &status))
                result = status != FALSE;
            CloseHandle(token);
        }
        RevertToSelf();
    }
    return result;
}

#else

bool checkFileAccess(std::uint32_t accessMask, const QString &fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return false;

    // For example, GENERIC_WRITE | FILE_EXECUTE gives wanted 2 | 1 = 3.
    int wanted = 0;
    if (accessMask & (GENERIC_READ | FILE_READ_DATA))
        wanted |= 4;
    if (accessMask & (GENERIC_WRITE | FILE_WRITE_DATA))
        wanted |= 2;
    if (accessMask & (GENERIC_EXECUTE | FILE_EXECUTE))
        wanted |= 1;

    // The permission bits that apply to this user: the owner's when the user
    // owns the file, else the group's when the user is in the file's group,
    // else the others'.
    int granted;
    const uid_t uid = geteuid();
    if (uid == st.st_uid) {
        // Mode 0640 for the owner gives (0640 >> 6) & 7 = 6, which is read and write.
        granted = (st.st_mode >> 6) & 7;
    } else {
        bool inGroup = getegid() == st.st_gid;
        if (!inGroup) {
            const int n = getgroups(0, nullptr);
            if (n > 0) {
                std::vector<gid_t> groups(static_cast<size_t>(n));
                if (getgroups(n, groups.data()) == n)
                    for (gid_t g : groups)
                        inGroup = inGroup || g == st.st_gid;
            }
        }
        granted = inGroup ? (st.st_mode >> 3) & 7 : st.st_mode & 7;
    }
    // These bits bind even the super-user here.
    if ((granted & wanted) != wanted)
        return false;

    int mode = F_OK;
    if (wanted & 4)
        mode |= R_OK;
    if (wanted & 2)
        mode |= W_OK;
    if (wanted & 1)
        mode |= X_OK;
    // access() adds the file system's verdict, such as a read-only mount refusing W_OK.
    return ::access(name.constData(), mode) == 0;
}

#endif

bool canWriteFile(const QString &fileName)
{
    // Off Windows, both masks map to the write bit, so the same check runs twice.
    return checkFileAccess(GENERIC_WRITE, fileName) && checkFileAccess(FILE_WRITE_DATA, fileName);
}

bool canCreateFile(const QString &fileName)
{
    const QFileInfo fi(fileName);
    // An existing file, or a link whose target is missing, counts as not creatable.
    if (fi.exists() || fi.isSymLink())
        return false;
    // The folder must grant writing and entering, which is wanted 3 off Windows.
    return checkFileAccess(GENERIC_WRITE | FILE_EXECUTE, fi.absolutePath());
}

Elevation runElevated(const QString &fileName, const QStringList &params)
{
    return shell().runElevated(fileName, params);
}

} // namespace platform
