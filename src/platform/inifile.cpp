#include "inifile.h"

#include "errors.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

namespace {

enum class LineKind { Other, Section, Key };

struct Line {
    QString text;     // the line as read, without its line end
    LineKind kind = LineKind::Other;
    QString name;     // section or key name, trimmed
    QString value;    // key value, trimmed and unquoted
};

Line parseLine(const QString &text)
{
    Line line;
    line.text = text;
    const QString t = text.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#'))
        return line;
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        if (close > 0) {
            line.kind = LineKind::Section;
            line.name = t.mid(1, close - 1).trimmed();
        }
        return line;
    }
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0)
        return line;
    line.kind = LineKind::Key;
    line.name = t.left(eq).trimmed();
    QString v = t.mid(eq + 1).trimmed();
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    line.value = v;
    return line;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

struct IniFile::Content {
    QList<Line> lines;
    QByteArray bom;
    bool utf8 = true;
    bool crlf = true;
    bool endsWithNewline = true;

    // Index of the first section header with that name, or -1.
    qsizetype findSection(const QString &section) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].kind == LineKind::Section && sameName(lines[i].name, section))
                return i;
        return -1;
    }

    // One past the last line of the section that starts at index s.
    qsizetype sectionEnd(qsizetype s) const
    {
        qsizetype i = s + 1;
        while (i < lines.size() && lines[i].kind != LineKind::Section)
            ++i;
        return i;
    }

    qsizetype findKey(const QString &section, const QString &key) const
    {
        const qsizetype s = findSection(section);
        if (s < 0)
            return -1;
        const qsizetype e = sectionEnd(s);
        for (qsizetype i = s + 1; i < e; ++i)
            if (lines[i].kind == LineKind::Key && sameName(lines[i].name, key))
                return i;
        return -1;
    }
};

IniFile::IniFile(QString fileName)
    : m_fileName(std::move(fileName))
{
}

IniFile::Content IniFile::load() const
{
    Content c;
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly))
        return c; // a missing or unreadable file reads as empty
    QByteArray data = f.readAll();
    if (data.startsWith("\xEF\xBB\xBF")) {
        c.bom = data.left(3);
        data.remove(0, 3);
    }
    QString text;
    QStringDecoder utf8(QStringDecoder::Utf8);
    text = utf8.decode(data);
    if (utf8.hasError()) {
        c.utf8 = false;
        text = QString::fromLatin1(data);
    }
    c.crlf = text.contains(QStringLiteral("\r\n")) || text.isEmpty();
    c.endsWithNewline = text.isEmpty() || text.endsWith(u'\n');
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList rows = text.split(u'\n');
    if (c.endsWithNewline && !rows.isEmpty())
        rows.removeLast();
    for (const QString &r : rows)
        c.lines.append(parseLine(r));
    return c;
}

void IniFile::store(const Content &c) const
{
    const QString eol = c.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (qsizetype i = 0; i < c.lines.size(); ++i) {
        text += c.lines[i].text;
        if (i + 1 < c.lines.size() || c.endsWithNewline)
            text += eol;
    }
    QByteArray data = c.bom;
    data += c.utf8 ? text.toUtf8() : text.toLatin1();

    QSaveFile f(m_fileName);
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(m_fileName));
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const Content c = load();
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
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    Content c = load();
    const qsizetype k = c.findKey(section, key);
    if (k >= 0) {
        Line &l = c.lines[k];
        l.text = l.name + u'=' + value;
        l.value = value;
    } else {
        Line nl = parseLine(key + u'=' + value);
        const qsizetype s = c.findSection(section);
        if (s >= 0) {
            // after the last line of the section that is not blank
            qsizetype at = c.sectionEnd(s);
            while (at > s + 1 && c.lines[at - 1].text.trimmed().isEmpty())
                --at;
            c.lines.insert(at, nl);
        } else {
            c.endsWithNewline = true;
            c.lines.append(parseLine(u'[' + section + u']'));
            c.lines.append(nl);
        }
    }
    c.endsWithNewline = true;
    store(c);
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
    return load().findSection(section) >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return load().findKey(section, key) >= 0;
}

QStringList IniFile::readSection(const QString &section) const
{
    const Content c = load();
    QStringList keys;
    const qsizetype s = c.findSection(section);
    if (s < 0)
        return keys;
    const qsizetype e = c.sectionEnd(s);
    for (qsizetype i = s + 1; i < e; ++i)
        if (c.lines[i].kind == LineKind::Key)
            keys.append(c.lines[i].name);
    return keys;
}

QStringList IniFile::readSections() const
{
    QStringList names;
    for (const Line &l : load().lines)
        if (l.kind == LineKind::Section)
            names.append(l.name);
    return names;
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    Content c = load();
    const qsizetype k = c.findKey(section, key);
    if (k < 0)
        return;
    c.lines.removeAt(k);
    store(c);
}

void IniFile::eraseSection(const QString &section)
{
    Content c = load();
    const qsizetype s = c.findSection(section);
    if (s < 0)
        return;
    c.lines.erase(c.lines.begin() + s, c.lines.begin() + c.sectionEnd(s));
    store(c);
}

} // namespace platform
