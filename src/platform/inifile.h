#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

// An INI file with the semantics of the Windows profile functions, which the
// files this program shares with its update program rely on:
// - section and key names compare without regard to case;
// - values are taken raw: everything after the first "=" up to the line end,
//   trimmed of blanks, one pair of enclosing quotes removed; commas, percent
//   signs and backslashes mean nothing special;
// - comments, blank lines and lines the class does not understand stay as
//   they are when the file is written;
// - a new key is appended to its own section, a new section at the file's end;
// - every read looks at the file as it is on disk, and every write reaches the
//   disk at once (an EInOutError is raised when it cannot).
// A missing file, or one that cannot be read, reads as empty: every read
// gives its default. A write never replaces a file that exists but cannot be
// read; it raises instead.
//
// Lines the program does not change keep their bytes: their line ends (CR LF
// or LF, mixed as they come) and their encoding. A line is read as UTF-8 when
// it is well-formed UTF-8 and as windows-1252 otherwise, since Windows
// editors write the latter. A rewritten line keeps the encoding it had where
// its new text fits into it; a new line takes the file's: windows-1252 when
// the file holds 8-bit lines and no UTF-8 beyond ASCII, UTF-8 otherwise.
// The file is replaced whole by each write (temporary file, flush checked,
// renamed), so a failed or interrupted write leaves the old file as it was.
class IniFile {
public:
    explicit IniFile(QString fileName);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    const QString &fileName() const { return m_fileName; }

    QString readString(const QString &section, const QString &key, const QString &def) const;
    // The Windows INI integer read: decimal or hexadecimal ("0x"); anything else gives def.
    int readInteger(const QString &section, const QString &key, int def) const;
    // "0" is false, any other integer true; a value that is no integer gives def.
    bool readBool(const QString &section, const QString &key, bool def) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    // The key names of one section, in file order.
    QStringList readSection(const QString &section) const;
    // The section names, in file order.
    QStringList readSections() const;

    void deleteKey(const QString &section, const QString &key);
    void eraseSection(const QString &section);

    // Many reads and writes in one go: after beginUpdate() the file is read
    // once and every read and write works on that copy; endUpdate() writes
    // it back once, if anything changed (raising as a single write does), and
    // the object reads the disk again. Without endUpdate() the changes are
    // dropped.
    void beginUpdate();
    void endUpdate();

    struct Content;

private:
    std::unique_ptr<Content> load() const;
    void store(const Content &content) const;
    // The content a write works on; raises when the file exists but cannot be read.
    Content &forWrite(std::unique_ptr<Content> &fresh);
    void written(const Content &content);
    const Content &forRead(std::unique_ptr<Content> &fresh) const;

    QString m_fileName;
    std::unique_ptr<Content> m_batch;
    bool m_batchDirty = false;
};

} // namespace platform
