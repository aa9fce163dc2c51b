#pragma once

#include <QFile>
#include <QString>

namespace platform {

// True when the program runs under Wine. Detected once at start
// (initWineFixes); false on a native build. Tests may set it.
bool isWine();
void setIsWine(bool wine);

// Asks the system library for Wine's version export; false natively.
bool detectWine();
// Start-up: detects Wine and makes the adjustments the program needs there.
void initWineFixes();

// The caption as shown: under Wine preceded by six blanks.
QString wineCaption(const QString &caption);

// The path relative to the folder, in the manner of the Windows shell's
// relative-path function (".\" for the folder itself, "..\" to go up; both
// must lie on the same drive or root). When no relative path can be made,
// the path itself.
QString relativePath(const QString &path, const QString &baseFolder);

// A Windows path as the Unix side of Wine sees it: outside Wine the path
// unchanged. Under Wine a path on drive C becomes relative to the program
// folder, one on drive Z the absolute Unix path; other drives keep their
// letter; every backslash becomes a slash.
QString toUnixPath(const QString &path);
QString toUnixPath(const QString &path, const QString &programFolder);

// Makes a file executable and readable from the Unix side by a small script
// "mychmod.sh.exe" in the program folder that deletes itself. True when the
// script ran and removed itself within about 1.6 seconds.
bool wineChmod(const QString &fileName);

// Quotes a text for the POSIX shell: 'text', with ' written as '\''.
QString shellQuote(const QString &text);

// A shell script being written: 8-bit text in the system's code page, each
// line ended by a single line feed. Raises EInOutError on any failure.
class TWineShellScript {
public:
    TWineShellScript(const QString &fName, bool header);
    ~TWineShellScript();
    TWineShellScript(const TWineShellScript &) = delete;
    TWineShellScript &operator=(const TWineShellScript &) = delete;

    void write(const QString &s);
    void writeln(const QString &s);
    void close();
    bool isOpen() const { return open; }

private:
    QFile f;
    QString fname;
    bool open = false;
};

} // namespace platform
