#pragma once

#include <QString>

namespace platform {

// The folders the program works in. Every folder name ends with "/".
namespace paths {

// The program folder: where the executable and its shipped files lie. The
// program makes it its working folder at start, so relative file names rest
// on it. Until set it is the working folder.
QString programDir();
// Sets the program folder and makes it the working folder; raises
// EInOutError when the folder cannot be entered.
void setProgramDir(const QString &dir);

// The per-user folder "Taviron" in the user's application data folder. It is
// not created here.
QString userDataDir();
// Points the per-user folder elsewhere (tests); an empty text restores the default.
void setUserDataDir(const QString &dir);

// The temporary folder.
QString tempDir();

// The user's documents folder as the desktop names it, or the home folder
// when there is none; where the file dialogs first open.
QString documentsDir();

// Joins a folder and a name; an absolute name stays as it is.
QString join(const QString &dir, const QString &name);

// True when the name is a plain file name: not empty, no folder part, no
// "." or "..", nothing that could lead outside the folder it is joined to.
bool isPlainFileName(const QString &name);

} // namespace paths
} // namespace platform
