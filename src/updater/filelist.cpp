/*
 * Reads, writes and checks the signed file list of an update. parse works line by line: a version
 * line that must round-trip through VersionToString, then one "hash size name" line per file, each
 * name unique regardless of letter case. Any fault throws EConvertError with the line number.
 * SignedUpdateFolder::loadList reads the list and tokens.ini together, keying tokens by
 * case-folded name, and verify then checks each file against that list and those tokens, so
 * loadList must come first; a failed load leaves an empty list, under which verify returns false
 * for every name.
 */
#include "filelist.h"

#include "filesigner.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/netmodule.h"
#include "updateconfigfile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QIODevice>
#include <QSet>

namespace {

const QByteArray kVersionKey = "version=";
const QString kTokensIni = QStringLiteral("tokens.ini");
const QString kSignature = QStringLiteral("signature");
const QString kUpdateProgram = QStringLiteral("updater.exe");
// 128 hex digits spell the 64 bytes of a SHA-512.
constexpr int kHashDigits = 128;

[[noreturn]] void malformed(int line, const char *what)
{
    throw platform::EConvertError(QStringLiteral("File list, line %1: %2").arg(line).arg(QLatin1String(what)));
}

bool isUpperHex(const QByteArray &s)
{
    for (const char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

// A size in decimal, one spelling only: no sign, no leading zero.
bool readSize(const QByteArray &s, qint64 &size)
{
    // At most 18 digits keeps toLongLong inside qint64; "0" alone passes, while "05" or "+5" fail.
    if (s.isEmpty() || s.size() > 18 || (s.size() > 1 && s.startsWith('0')))
        return false;
    for (const char c : s)
        if (c < '0' || c > '9')
            return false;
    size = s.toLongLong();
    return true;
}

} // namespace

updater::FileList updater::FileList::parse(const QByteArray &text)
{
    if (!text.endsWith('\n'))
        malformed(1, "the text does not end with a line feed");
    const QList<QByteArray> lines = text.chopped(1).split('\n');

    FileList list;
    const QByteArray &head = lines.first();
    if (!head.startsWith(kVersionKey))
        malformed(1, "no version");
    const QString versionText = QString::fromLatin1(head.mid(kVersionKey.size()));
    try {
        list.m_version = StringToVersion(versionText);
    } catch (const platform::Exception &) {
        malformed(1, "no version");
    }
    // Only the exact spelling VersionToString writes is accepted, so parse and write agree on one
    // text per version.
    if (VersionToString(list.m_version) != versionText)
        malformed(1, "no version");
    // A list holding only its version line names no file, which the format forbids.
    if (lines.size() < 2)
        malformed(2, "no file");

    QSet<QString> names;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const int line = int(i) + 1;
        const QByteArray &l = lines[i];
        // The search begins after the blank at index 128, so sizeEnd is the blank that ends the
        // size and the name is everything after it.
        const qsizetype sizeEnd = l.indexOf(' ', kHashDigits + 1);
        if (l.size() <= kHashDigits || l[kHashDigits] != ' ' || sizeEnd < 0)
            malformed(line, "not \"hash size name\"");
        const QByteArray hash = l.left(kHashDigits);
        if (!isUpperHex(hash))
            malformed(line, "the hash is not 128 upper-case hex digits");
        FileListEntry e;
        if (!readSize(l.mid(kHashDigits + 1, sizeEnd - kHashDigits - 1), e.size))
            malformed(line, "no size");
        const QByteArray name = l.mid(sizeEnd + 1);
        e.name = QString::fromUtf8(name);
        // The UTF-8 round trip rejects bytes that are not valid UTF-8, which fromUtf8 would
        // otherwise replace without notice.
        if (e.name.toUtf8() != name || !updateconfig::isStorableFileName(e.name)
            || e.name.compare(kFileListName, Qt::CaseInsensitive) == 0
            || e.name.compare(kTokensIni, Qt::CaseInsensitive) == 0)
            malformed(line, "a name the update folder cannot hold");
        if (names.contains(e.name.toCaseFolded()))
            malformed(line, "a name given twice");
        names.insert(e.name.toCaseFolded());
        // The hash is already checked as upper-case hex of exact length, so this yields exactly 64
        // bytes.
        e.sha512 = QByteArray::fromHex(hash);
        list.m_entries.append(e);
    }
    return list;
}

QByteArray updater::FileList::write(const TVersion &version, const QList<FileListEntry> &entries)
{
    QByteArray text = kVersionKey + VersionToString(version).toLatin1() + '\n';
    for (const FileListEntry &e : entries)
        text += e.sha512.toHex().toUpper() + ' ' + QByteArray::number(e.size) + ' ' + e.name.toUtf8() + '\n';
    return text;
}

updater::FileListEntry updater::FileList::entryOf(const QString &name, QIODevice &content)
{
    // Seeking to 0 makes the hash cover the whole device even if it was read before; the size
    // comes from the device, not from what was hashed.
    if (!content.isReadable() || !content.seek(0))
        throw platform::EInOutError(QStringLiteral("\"%1\" cannot be read.").arg(name));
    QCryptographicHash hash(QCryptographicHash::Sha512);
    if (!hash.addData(&content))
        throw platform::EInOutError(QStringLiteral("\"%1\" cannot be read.").arg(name));
    return {.name = name, .size = content.size(), .sha512 = hash.result()};
}

const updater::FileListEntry *updater::FileList::find(const QString &name) const
{
    for (const FileListEntry &e : m_entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

QStringList updater::FileList::missing(const QStringList &names) const
{
    QStringList lacking;
    for (const FileListEntry &e : m_entries)
        if (e.name != kUpdateProgram && !names.contains(e.name))
            lacking.append(e.name);
    return lacking;
}

bool updater::verifyListToken(const TFileSigner &signer, const QByteArray &text, const QString &token)
{
    // QBuffer needs a non-const array, hence the copy of the text.
    QByteArray bytes = text;
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    return signer.verifyToken(b, token);
}

// ---- SignedUpdateFolder ------------------------------------------------------

updater::SignedUpdateFolder::SignedUpdateFolder(QString dir, const TFileSigner &signer)
    : m_dir(std::move(dir)),
      m_signer(signer)
{
}

bool updater::SignedUpdateFolder::loadList(const TVersion &notBelow)
{
    // Cleared first, so every early return leaves an empty list and later verify calls fail.
    m_list = FileList();
    QFile f(m_dir + kFileListName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = f.readAll();
    try {
        // The tokens are read once, for the list and every file after it; their
        // names count without regard to case, as in every INI file.
        platform::IniFile tokens(m_dir + kTokensIni);
        tokens.beginUpdate();
        m_tokens.clear();
        for (const QString &name : tokens.readSection(kSignature))
            m_tokens.insert(name.toCaseFolded(), tokens.readString(kSignature, name, QString()));
        const QString token = m_tokens.value(kFileListName.toCaseFolded());
        FileList list = FileList::parse(text);
        // The token's version must match the list's version before the signature itself is
        // checked.
        if (!VersionEqual(tokenVersion(token), list.version()) || VersionGreater(notBelow, list.version()))
            return false;
        if (!verifyListToken(m_signer, text, token))
            return false;
        m_list = std::move(list);
        return true;
    } catch (const platform::netmodule::EModuleError &) {
        throw;
    } catch (const platform::Exception &) {
        return false;
    }
}

bool updater::SignedUpdateFolder::verify(const QString &name) const
{
    const FileListEntry *expected = m_list.find(name);
    if (!expected)
        return false;
    QFile f(m_dir + name);
    // A wrong size fails before the file is hashed.
    if (!f.open(QIODevice::ReadOnly) || f.size() != expected->size)
        return false;
    try {
        if (FileList::entryOf(name, f).sha512 != expected->sha512)
            return false;
        // Tokens are looked up by case-folded name, the same way loadList stored them.
        const QString token = m_tokens.value(name.toCaseFolded());
        return VersionEqual(tokenVersion(token), m_list.version()) && m_signer.verifyToken(f, token);
    } catch (const platform::netmodule::EModuleError &) {
        throw;
    } catch (const platform::Exception &) {
        return false;
    }
}
