#pragma once

// The signed list of an update's files. A file token signs a file's content
// for a version but not the name it is to be installed under; the list does:
// it names every file of the update with its size and SHA-512 and the
// version they make up, and carries a token like any file. The update
// description holds it (element "filelist", Base64 text, attribute "token"),
// and the update folder keeps it as "files.lst" with its token under that
// key in "tokens.ini"; the program checks a description against it before
// offering the update and every file against it before the update program
// starts, and the update program checks them again before it installs.
//
// The text, UTF-8, every line ended by a line feed alone:
//   version=1.0.5.0
//   <SHA-512, 128 upper-case hex digits> <size in bytes> <name>
//   ...
// The version is written as cfg.ini holds it; a size in decimal without
// leading zeros; a name as the file takes it in the update folder (the
// update program as "updater.exe"), which holds no blank. At least one file;
// no two names that differ only in letter case.

#include "version.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;
class TFileSigner;

namespace updater {

// The list's name in the update folder and its key in "tokens.ini".
inline const QString kFileListName = QStringLiteral("files.lst");

struct FileListEntry {
    QString name;
    qint64 size = 0;
    QByteArray sha512; // 64 bytes
};

class FileList {
public:
    // Reads a list. Raises platform::EConvertError naming the first fault
    // when the text is not one in exactly the form above.
    static FileList parse(const QByteArray &text);
    // The text of a list, the entries in the order given.
    static QByteArray write(const TVersion &version, const QList<FileListEntry> &entries);
    // The entry of a file: its size and SHA-512, read from the device's
    // first byte. Raises platform::EInOutError when it cannot be read.
    static FileListEntry entryOf(const QString &name, QIODevice &content);

    const TVersion &version() const { return m_version; }
    const QList<FileListEntry> &entries() const { return m_entries; }
    // The entry of that name (letter case counts); null when there is none.
    const FileListEntry *find(const QString &name) const;
    // The names of the entries, besides the update program, that names
    // lacks: a description or an update folder must hold every file of the
    // list, and may leave out only an update program the installation has.
    QStringList missing(const QStringList &names) const;

private:
    TVersion m_version{};
    QList<FileListEntry> m_entries;
};

// Whether token is a valid token of the list's text under the signer's key.
bool verifyListToken(const TFileSigner &signer, const QByteArray &text, const QString &token);

// A prepared update in the update folder, checked against its signed list:
// the list's token and every file's must verify under the signer's key for
// the list's version, and every file must be the one the list gives.
class SignedUpdateFolder {
public:
    // dir ends in "/"; the signer holds the verification key.
    SignedUpdateFolder(QString dir, const TFileSigner &signer);

    // Reads "files.lst" and checks its token from "tokens.ini": false when
    // either is missing or malformed, the token does not verify or carries
    // another version than the list, or the list's version is below
    // notBelow. Raises platform::netmodule::EModuleError when nothing can
    // be verified.
    bool loadList(const TVersion &notBelow);
    // Whether the folder's file of that name is the one the list gives (its
    // size and SHA-512) and its token verifies for the list's version.
    bool verify(const QString &name) const;

    const FileList &list() const { return m_list; }

private:
    QString m_dir;
    const TFileSigner &m_signer;
    FileList m_list;
    QHash<QString, QString> m_tokens; // "tokens.ini", read with the list
};

} // namespace updater
