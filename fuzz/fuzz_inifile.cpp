// Any INI file as the platform's INI class reads and writes it. Promises,
// for a new key, a new section and the rewrite of a key the file has:
// - the value written reads back, every other value reads as before;
// - every line not written keeps its bytes (only a last line without a line
//   end gains one when a line is appended after it);
// - writing the same value again changes no byte.
#include "fuzzsupport.h"
#include "platform/codepage.h"
#include "platform/errors.h"
#include "platform/inifile.h"

#include <QList>
#include <utility>

namespace {

using platform::IniFile;

const QString kMissing = QStringLiteral("\x01missing");

// Every section and key with the value it reads as.
QList<std::pair<std::pair<QString, QString>, QString>> values(const IniFile &ini)
{
    QList<std::pair<std::pair<QString, QString>, QString>> out;
    for (const QString &s : ini.readSections())
        for (const QString &k : ini.readSection(s))
            out.append({{s, k}, ini.readString(s, k, kMissing)});
    return out;
}

// The file's lines with their line ends (a byte order mark apart).
QList<QByteArray> lines(const QByteArray &b)
{
    QList<QByteArray> out;
    const QByteArray body = b.startsWith("\xEF\xBB\xBF") ? b.mid(3) : b;
    qsizetype pos = 0;
    while (pos < body.size()) {
        const qsizetype nl = body.indexOf('\n', pos);
        const qsizetype end = nl < 0 ? body.size() : nl + 1;
        out.append(body.mid(pos, end - pos));
        pos = end;
    }
    return out;
}

// A line as before, or the file's last line that had no line end and has one now.
bool kept(const QByteArray &before, const QByteArray &after, bool wasLast)
{
    if (before == after)
        return true;
    return wasLast && !before.endsWith('\n') && after.startsWith(before)
           && (after.mid(before.size()) == "\n" || after.mid(before.size()) == "\r\n");
}

// `after` is `before` with `count` lines inserted at one place (count 0: one
// line replaced in place).
bool changedAtOnePlace(const QList<QByteArray> &before, const QList<QByteArray> &after, qsizetype count)
{
    if (after.size() != before.size() + count)
        return false;
    const qsizetype n = before.size();
    qsizetype head = 0;
    while (head < n && kept(before[head], after[head], head == n - 1))
        ++head;
    if (head == n)
        return true; // appended at the end (or nothing changed)
    const qsizetype resume = count == 0 ? head + 1 : head;
    for (qsizetype j = resume; j < n; ++j)
        if (!kept(before[j], after[j + count], j == n - 1))
            return false;
    return true;
}

void writeAndCheck(const QByteArray &input, const QString &section, const QString &key, const QString &value)
{
    const QString file = fuzz::folder() + QStringLiteral("x.ini");
    fuzz::writeFile(file, input);
    IniFile reader(file);
    reader.beginUpdate(); // reads from one copy: many reads, one file read
    const auto before = values(reader);
    const qsizetype count = reader.valueExists(section, key) ? 0 : reader.sectionExists(section) ? 1 : 2;
    IniFile(file).writeString(section, key, value);
    const QByteArray output = fuzz::readFile(file);
    const auto detail = [&] {
        return section + u'|' + key + u'=' + value + u'\n' + QString::fromLatin1(input.toHex()) + u'\n'
               + QString::fromLatin1(output.toHex());
    };

    IniFile after(file);
    after.beginUpdate();
    fuzz::expect(after.readString(section, key, kMissing) == value, "the value written reads back", detail);
    for (const auto &entry : before) {
        const auto &[sectionRead, keyRead] = entry.first;
        if (sectionRead.compare(section, Qt::CaseInsensitive) == 0 && keyRead.compare(key, Qt::CaseInsensitive) == 0)
            continue;
        fuzz::expect(after.readString(sectionRead, keyRead, kMissing) == entry.second,
                     "every other value reads as before",
                     [&] { return entry.first.first + u'|' + entry.first.second + u'\n' + detail(); });
    }
    fuzz::expect(changedAtOnePlace(lines(input), lines(output), count), "lines not written keep their bytes", detail);

    // Writing the same value once more changes no byte.
    IniFile(file).writeString(section, key, value);
    fuzz::expect(fuzz::readFile(file) == output, "writing a value the file holds changes no byte", detail);
}

// A value an INI line can hold: no line break, no blanks or quotes at its
// ends (they are not part of a value read).
QString storable(QString v)
{
    v.remove(u'\r').remove(u'\n');
    v = v.trimmed();
    while (!v.isEmpty() && (v.front() == u'"' || v.front() == u'\'' || v.back() == u'"' || v.back() == u'\''))
        v = v.mid(1, v.size() - 2).trimmed();
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The last bytes of the input also give a value to write, read as UTF-8
    // or as windows-1252.
    const QByteArray input = fuzz::bytes(data, size);
    const QByteArray tail = input.right(6);
    const QString value = storable(platform::codepage::isUtf8(tail) ? QString::fromUtf8(tail)
                                                                    : platform::codepage::fromWindows1252(tail));

    writeAndCheck(input, QStringLiteral("Fuzz"), QStringLiteral("neu"), QStringLiteral("Wert mit Ümlaut"));
    writeAndCheck(input, QStringLiteral("Fuzz"), QStringLiteral("neu"), value);

    const QString file = fuzz::folder() + QStringLiteral("x.ini");
    fuzz::writeFile(file, input);
    IniFile ini(file);
    ini.beginUpdate();
    const QStringList sections = ini.readSections();
    for (const QString &s : sections) {
        const QStringList keys = ini.readSection(s);
        if (keys.isEmpty())
            continue;
        writeAndCheck(input, s, keys.first(), QStringLiteral("geändert €"));
        writeAndCheck(input, s, keys.first(), value);
        // a new key in a section the file has
        writeAndCheck(input, s, QStringLiteral("zusätzlich"), value);
        break;
    }
    return 0;
}
