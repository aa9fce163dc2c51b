#pragma once

#include "shell.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace platform {

// Access rights, as the Windows security API names them.
constexpr std::uint32_t FILE_READ_DATA = 0x0001;
constexpr std::uint32_t FILE_WRITE_DATA = 0x0002;
constexpr std::uint32_t FILE_EXECUTE = 0x0020;
constexpr std::uint32_t GENERIC_EXECUTE = 0x20000000;
constexpr std::uint32_t GENERIC_WRITE = 0x40000000;
constexpr std::uint32_t GENERIC_READ = 0x80000000;

// Whether the current user holds the rights of the mask on the file, by the
// file's own permissions (the owner, group and other bits for this user;
// super-user rights do not count) and by the file system (a read-only mount
// denies writing). A missing file, or any failure on the way, gives false.
bool checkFileAccess(std::uint32_t accessMask, const QString &fileName);

// The generic write right and the right to write data; false for a missing file.
bool canWriteFile(const QString &fileName);

// Whether the file is missing and the user may create it: its folder grants
// writing and entering it.
bool canCreateFile(const QString &fileName);

// Starts the program with raised rights, the arguments as a list (see
// Shell::runElevated for what each outcome means).
Elevation runElevated(const QString &fileName, const QStringList &params);

} // namespace platform
