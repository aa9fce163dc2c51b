#pragma once

#include <QString>
#include <QStringList>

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
// A missing file reads as empty: every read gives its default.
class IniFile {
public:
    explicit IniFile(QString fileName);

    const QString &fileName() const { return m_fileName; }

    QString readString(const QString &section, const QString &key, const QString &def) const;
    // The platform's integer read: decimal or hexadecimal ("0x"); anything else gives def.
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

private:
    struct Content;
    Content load() const;
    void store(const Content &content) const;

    QString m_fileName;
};

} // namespace platform
