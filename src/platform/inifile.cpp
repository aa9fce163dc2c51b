/*
 * Reads and writes an INI file by keeping it as a list of lines, each with its raw bytes, its line
 * end, its encoding and what parse() made of it. Every public read or write goes through forRead()
 * or forWrite(), which give either the batch copy made by beginUpdate() or a fresh load() of the
 * file. A write edits that list and calls written(), which stores it at once or only marks the
 * batch dirty. Storing joins the lines' bytes back, so untouched lines come out exactly as they
 * were read, and names are compared in their case-folded form.
 */
#include "inifile.h"

#include "codepage.h"
#include "errors.h"
#include "fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

enum class LineKind { Other, Section, Key };

const QByteArray kCrLf = QByteArrayLiteral("\r\n");
const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

} // namespace

struct IniFile::Content {
    struct Line {
        QByteArray raw;  // the line's bytes as read or written, without its line end
        QByteArray eol;  // its line end: "\r\n", "\n", or nothing for a last line without one
        bool eightBit = false; // raw is windows-1252 (not well-formed UTF-8)
        LineKind kind = LineKind::Other;
        QString name;   // section or key name, trimmed
        QString folded; // the name case-folded, for comparisons
        QString value;  // key value, trimmed and unquoted
    };

    // The UTF-8 byte order mark when the file began with one; it is written back first, and with
    // it no line is read as windows-1252.
    QByteArray bom;
    QList<Line> lines;
    bool exists = false;
    bool unreadable = false; // the file exists but could not be read

    // Decodes raw by eightBit and classifies it: blank lines and lines starting with ';' or '#'
    // are Other; a '[' line is a Section only with a ']' after it ("[]" gives an empty name,
    // "[abc" stays Other); any other line is a Key when '=' follows its first character. Example:
    // '  Name = "a b" ' gives name "Name" and value "a b".
    static void parse(Line &line)
    {
        const QString text = line.eightBit ? codepage::fromWindows1252(line.raw) : QString::fromUtf8(line.raw);
        line.kind = LineKind::Other;
        line.name.clear();
        line.folded.clear();
        line.value.clear();
        const QString t = text.trimmed();
        if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#'))
            return;
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            if (close > 0) {
                line.kind = LineKind::Section;
                line.name = t.mid(1, close - 1).trimmed();
                line.folded = line.name.toCaseFolded();
            }
            return;
        }
        // A line starting with '=' has an empty name and stays Other.
        const qsizetype eq = t.indexOf(u'=');
        if (eq <= 0)
            return;
        line.kind = LineKind::Key;
        line.name = t.left(eq).trimmed();
        line.folded = line.name.toCaseFolded();
        QString v = t.mid(eq + 1).trimmed();
        // Only a matching pair goes: "a' keeps both marks, and a lone quote stays.
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        line.value = v;
    }

    // Splits at each LF, with a CR just before it moved into the line end. Example: "a\r\nb\n"
    // gives "a" with CR LF and "b" with LF and no empty third line, so toBytes() gives back
    // exactly the bytes read.
    static Content fromBytes(QByteArray data)
    {
        Content c;
        c.exists = true;
        if (data.startsWith(kUtf8Bom)) {
            c.bom = kUtf8Bom;
            data.remove(0, kUtf8Bom.size());
        }
        qsizetype pos = 0;
        while (pos < data.size()) {
            qsizetype nl = data.indexOf('\n', pos);
            Line line;
            if (nl < 0) {
                line.raw = data.mid(pos);
                pos = data.size();
            } else {
                qsizetype end = nl;
                // The end > pos test keeps an empty line's start in range; a CR anywhere else
                // stays in raw.
                if (end > pos && data.at(end - 1) == '\r')
                    --end;
                line.raw = data.mid(pos, end - pos);
                line.eol = data.mid(end, nl + 1 - end);
                pos = nl + 1;
            }
            line.eightBit = c.bom.isEmpty() && !codepage::isUtf8(line.raw);
            parse(line);
            c.lines.append(std::move(line));
        }
        return c;
    }

    QByteArray toBytes() const
    {
        QByteArray out = bom;
        for (const Line &l : lines) {
            out += l.raw;
            out += l.eol;
        }
        return out;
    }

    // The line end new lines get: the first one the file uses, CR LF in a new file.
    QByteArray defaultEol() const
    {
        for (const Line &l : lines)
            if (!l.eol.isEmpty())
                return l.eol;
        return kCrLf;
    }

    // Whether new lines are written in windows-1252: the file holds 8-bit
    // lines and no UTF-8 beyond ASCII.
    bool eightBitFile() const
    {
        if (!bom.isEmpty())
            return false;
        bool eightBit = false;
        for (const Line &l : lines) {
            if (l.eightBit)
                eightBit = true;
            else
                for (const char ch : l.raw)
                    if (static_cast<unsigned char>(ch) >= 0x80)
                        return false;
        }
        return eightBit;
    }

    // Sets a line's text in the encoding asked for where the text fits into
    // it and reads back as the same text: 8-bit bytes that happen to form
    // UTF-8 beyond ASCII ("Ã¤") would read as something else, so such a text
    // goes out in UTF-8.
    static void setText(Line &line, const QString &text, bool eightBit)
    {
        QByteArray bytes;
        // When toWindows1252 reports that the text does not fit, the line goes out in UTF-8 even
        // in an 8-bit file.
        line.eightBit = eightBit && codepage::toWindows1252(text, bytes) && !codepage::isUtf8(bytes);
        line.raw = line.eightBit ? bytes : text.toUtf8();
        parse(line);
    }

    Line newLine(const QString &text) const
    {
        Line l;
        l.eol = defaultEol();
        setText(l, text, eightBitFile());
        return l;
    }

    // A line inserted before index `at` or appended: the line before it
    // needs a line end if it had none.
    void insert(qsizetype at, Line line)
    {
        // Without this, the new line would be joined to the end of a last line that had no line
        // end.
        if (at > 0 && lines[at - 1].eol.isEmpty())
            lines[at - 1].eol = defaultEol();
        lines.insert(at, std::move(line));
    }

    qsizetype findSection(const QString &folded) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].kind == LineKind::Section && lines[i].folded == folded)
                return i;
        return -1;
    }

    // The index of the next section header after s, or the line count; the section's own lines lie
    // strictly between s and that index.
    qsizetype sectionEnd(qsizetype s) const
    {
        qsizetype i = s + 1;
        while (i < lines.size() && lines[i].kind != LineKind::Section)
            ++i;
        return i;
    }

    // Only the first section of that name is searched, and only the first matching key in it; keys
    // above any section header are never found.
    qsizetype findKey(const QString &section, const QString &key) const
    {
        const qsizetype s = findSection(section.toCaseFolded());
        if (s < 0)
            return -1;
        const QString folded = key.toCaseFolded();
        const qsizetype e = sectionEnd(s);
        for (qsizetype i = s + 1; i < e; ++i)
            if (lines[i].kind == LineKind::Key && lines[i].folded == folded)
                return i;
        return -1;
    }
};

IniFile::IniFile(QString fileName)
    : m_fileName(std::move(fileName))
{
}

IniFile::~IniFile() = default;

// A missing file gives an empty Content with exists false. A file that cannot be opened or fully
// read gives one marked unreadable, which reads as empty but makes forWrite() raise.
std::unique_ptr<IniFile::Content> IniFile::load() const
{
    auto c = std::make_unique<Content>();
    QFile f(m_fileName);
    if (!f.exists())
        return c;
    if (!f.open(QIODevice::ReadOnly)) {
        c->exists = true;
        c->unreadable = true;
        return c;
    }
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        c->exists = true;
        c->unreadable = true;
        return c;
    }
    *c = Content::fromBytes(data);
    return c;
}

void IniFile::store(const Content &c) const
{
    fileio::writeAtomic(m_fileName, c.toBytes());
}

// Outside a batch, the file is loaded into fresh, which the caller must keep alive for as long as
// it uses the returned reference.
const IniFile::Content &IniFile::forRead(std::unique_ptr<Content> &fresh) const
{
    if (m_batch)
        return *m_batch;
    fresh = load();
    return *fresh;
}

IniFile::Content &IniFile::forWrite(std::unique_ptr<Content> &fresh)
{
    // The batch copy is checked too, so inside a batch over an unreadable file every write raises.
    Content &c = m_batch ? *m_batch : *(fresh = load());
    if (c.unreadable)
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden und wird deshalb nicht "
                                         "überschrieben.")
                              .arg(QDir::toNativeSeparators(QFileInfo(m_fileName).absoluteFilePath())));
    return c;
}

void IniFile::written(const Content &c)
{
    if (m_batch)
        m_batchDirty = true;
    else
        store(c);
}

void IniFile::beginUpdate()
{
    // A second call replaces the copy, and changes not yet stored are dropped.
    m_batch = load();
    m_batchDirty = false;
}

void IniFile::endUpdate()
{
    // The batch is moved out first, so the object goes back to reading the disk even when store()
    // raises; the changes are then lost.
    std::unique_ptr<Content> batch = std::move(m_batch);
    if (batch && m_batchDirty)
        store(*batch);
    m_batchDirty = false;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    std::unique_ptr<Content> fresh;
    const Content &c = forRead(fresh);
    const qsizetype i = c.findKey(section, key);
    return i < 0 ? def : c.lines[i].value;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const QString s = readString(section, key, QString());
    if (s.isEmpty())
        return def;
    return strToIntDef(s, def);
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    // The default goes through as 1 or 0, so a missing key or a value that is no integer comes
    // back as def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    std::unique_ptr<Content> fresh;
    Content &c = forWrite(fresh);
    const qsizetype k = c.findKey(section, key);
    if (k >= 0) {
        // The key keeps its spelling and its line end; blanks around "=" go.
        Content::Line &l = c.lines[k];
        // An 8-bit line stays 8-bit where the new text fits; a UTF-8 line turns 8-bit only when
        // the whole file counts as 8-bit. Example: "  Pfad = x" set to y becomes "Pfad=y", leading
        // blanks dropped as well.
        Content::setText(l, l.name + u'=' + value, l.eightBit || c.eightBitFile());
    } else {
        Content::Line nl = c.newLine(key + u'=' + value);
        const qsizetype s = c.findSection(section.toCaseFolded());
        if (s >= 0) {
            // after the last line of the section that is not blank
            qsizetype at = c.sectionEnd(s);
            // Example: header at 0, keys at 1 and 2, a blank line at 3, next header at 4: at
            // starts at 4, steps back to 3, and the key goes in before the blank. A comment line
            // is not blank, so a key goes after trailing comments.
            while (at > s + 1 && c.lines[at - 1].raw.trimmed().isEmpty())
                --at;
            c.insert(at, std::move(nl));
        } else {
            // A missing section and its key go at the very end of the file.
            c.insert(c.lines.size(), c.newLine(u'[' + section + u']'));
            c.insert(c.lines.size(), std::move(nl));
        }
    }
    written(c);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString &section) const
{
    std::unique_ptr<Content> fresh;
    return forRead(fresh).findSection(section.toCaseFolded()) >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    std::unique_ptr<Content> fresh;
    return forRead(fresh).findKey(section, key) >= 0;
}

// Key names as written in the file, duplicates included, from the first section of that name only.
QStringList IniFile::readSection(const QString &section) const
{
    std::unique_ptr<Content> fresh;
    const Content &c = forRead(fresh);
    QStringList keys;
    const qsizetype s = c.findSection(section.toCaseFolded());
    if (s < 0)
        return keys;
    const qsizetype e = c.sectionEnd(s);
    for (qsizetype i = s + 1; i < e; ++i)
        if (c.lines[i].kind == LineKind::Key)
            keys.append(c.lines[i].name);
    return keys;
}

// Every header is listed, so a section that appears twice is named twice.
QStringList IniFile::readSections() const
{
    std::unique_ptr<Content> fresh;
    QStringList names;
    for (const Content::Line &l : forRead(fresh).lines)
        if (l.kind == LineKind::Section)
            names.append(l.name);
    return names;
}

// Only the first matching line is removed; a missing key leaves the file unwritten, though an
// unreadable file still raises in forWrite().
void IniFile::deleteKey(const QString &section, const QString &key)
{
    std::unique_ptr<Content> fresh;
    Content &c = forWrite(fresh);
    const qsizetype k = c.findKey(section, key);
    if (k < 0)
        return;
    c.lines.removeAt(k);
    written(c);
}

// Removes the header and every line up to the next header, comments and blank lines included;
// later sections of the same name stay.
void IniFile::eraseSection(const QString &section)
{
    std::unique_ptr<Content> fresh;
    Content &c = forWrite(fresh);
    const qsizetype s = c.findSection(section.toCaseFolded());
    if (s < 0)
        return;
    c.lines.erase(c.lines.begin() + s, c.lines.begin() + c.sectionEnd(s));
    written(c);
}

} // namespace platform
