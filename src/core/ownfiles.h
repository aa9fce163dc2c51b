#pragma once

// The files the program ships or keeps for itself, which no file of the
// user's (a saved fight, an exported combatant) may ever replace:
// - in the program folder: "cfg.ini", the shipped database and the template
//   (the names "cfg.ini" gives, and "database.xml" and "default.xml"), the
//   program, its helper programs ("updater.exe", "afterupdate.exe",
//   "Calculator.exe", "mychmod.sh.exe", the companion tool
//   "merithkaden.jar"), the network module ("libtaviron_net.so",
//   "taviron_net.dll") and every other program or library file there;
// - in the per-user folder: "config.ini", the per-user data file
//   ("data.xml") and the companion tool's "infodb.xml" and "unknown.txt";
// - every file of the update folders ("taviron-update" in the temporary
//   folder, "update" in the program folder): the downloaded files,
//   "updateconfig.ini" and "tokens.ini".
// A name is compared as the file system resolves it: "./database.xml", a
// link to the file or a folder linked to the program folder lead to the
// same file; names are compared without regard to case, as Windows does.

#include <QString>

namespace core {

// Whether path names one of the program's own files.
bool isOwnFile(const QString &path);

// Raises platform::EInOutError, naming the file, when path is one of the
// program's own files; for every writer of a user's file before it writes.
void refuseOwnFile(const QString &path);

} // namespace core
