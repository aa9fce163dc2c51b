#include "xmldoc.h"

#include "codepage.h"
#include "errors.h"
#include "fileio.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace {

using Charset = XmlDocument::Charset;

constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments
                                 | pugi::parse_pi | pugi::parse_doctype;

// The encoding names an XML declaration may give for the charsets the
// document knows how to write; any other name reads and writes as UTF-8.
Charset charsetFor(const QString &declared)
{
    const QString e = declared.trimmed().toLower();
    if (e == u"iso-8859-1" || e == u"iso8859-1" || e == u"iso_8859-1" || e == u"latin1" || e == u"latin-1"
        || e == u"l1")
        return Charset::Latin1;
    if (e == u"windows-1252" || e == u"cp1252" || e == u"x-cp1252")
        return Charset::Windows1252;
    if (e == u"us-ascii" || e == u"ascii")
        return Charset::Ascii;
    // What createDocument or a text can name; a file tells by its bytes.
    if (e == u"utf-16" || e == u"utf-16le")
        return Charset::Utf16Le;
    if (e == u"utf-16be")
        return Charset::Utf16Be;
    return Charset::Utf8;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The encoding named by an XML declaration at the start of 8-bit text, or "".
// Only used to place an error in a file that did not parse; a file that
// parses takes its encoding from the declaration the parser found.
QString declaredEncoding(const char *data, size_t size)
{
    const size_t limit = std::min<size_t>(size, 256);
    const std::string_view head(data, limit);
    if (!head.starts_with("<?xml") || head.size() < 6 || !isSpace(head[5]))
        return QString();
    const std::string_view decl = head.substr(0, head.find("?>"));
    size_t at = 5;
    while ((at = decl.find("encoding", at)) != std::string_view::npos && !isSpace(decl[at - 1]))
        ++at;
    if (at == std::string_view::npos)
        return QString();
    size_t i = at + 8;
    while (i < decl.size() && isSpace(decl[i]))
        ++i;
    if (i >= decl.size() || decl[i] != '=')
        return QString();
    ++i;
    while (i < decl.size() && isSpace(decl[i]))
        ++i;
    if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\''))
        return QString();
    const size_t end = decl.find(decl[i], i + 1);
    if (end == std::string_view::npos)
        return QString();
    return QString::fromLatin1(decl.substr(i + 1, end - i - 1));
}

// The encoding of the first declaration among the document's top-level nodes.
QString declarationEncoding(const pugi::xml_document &doc)
{
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_declaration)
            return QString::fromUtf8(n.attribute("encoding").value());
    return QString();
}

bool is8Bit(Charset cs)
{
    return cs == Charset::Latin1 || cs == Charset::Windows1252 || cs == Charset::Ascii;
}

// Whether the bytes start as a UTF-16 or UTF-32 document (a byte order mark,
// or "<" as a 16- or 32-bit unit), which the parser detects by itself.
bool isWide(const char *data, size_t size)
{
    const auto *b = reinterpret_cast<const unsigned char *>(data);
    if (size >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF)))
        return true;
    if (size >= 4 && b[0] == 0 && b[1] == 0 && ((b[2] == 0xFE && b[3] == 0xFF) || (b[2] == 0 && b[3] == '<')))
        return true;
    return size >= 2 && ((b[0] == '<' && b[1] == 0) || (b[0] == 0 && b[1] == '<'));
}

bool hasByteOrderMark(const char *data, size_t size)
{
    const auto *b = reinterpret_cast<const unsigned char *>(data);
    return (size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
           || (size >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF)))
           || (size >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF);
}

Charset charsetOf(pugi::xml_encoding e)
{
    switch (e) {
    case pugi::encoding_utf16_le:
        return Charset::Utf16Le;
    case pugi::encoding_utf16_be:
        return Charset::Utf16Be;
    case pugi::encoding_utf32_le:
        return Charset::Utf32Le;
    case pugi::encoding_utf32_be:
        return Charset::Utf32Be;
    case pugi::encoding_latin1:
        return Charset::Latin1;
    default:
        return Charset::Utf8;
    }
}

// The character a byte stands for in an 8-bit charset.
QString decode8Bit(const char *data, size_t size, Charset cs)
{
    // A file declared ASCII that holds other bytes after all was most likely
    // written by a Windows editor.
    if (cs == Charset::Windows1252 || cs == Charset::Ascii)
        return codepage::fromWindows1252(data, qsizetype(size));
    return QString::fromLatin1(data, qsizetype(size));
}

// The byte of a character in an 8-bit charset, or -1.
int byteOf(char32_t c, Charset cs)
{
    switch (cs) {
    case Charset::Latin1:
        return c <= 0xFF ? int(c) : -1;
    case Charset::Windows1252:
        return codepage::windows1252Byte(c);
    case Charset::Ascii:
        return c < 0x80 ? int(c) : -1;
    default:
        return -1;
    }
}

QString shownPath(const QString &fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

QString describe(pugi::xml_parse_status status)
{
    switch (status) {
    case pugi::status_file_not_found:
        return QStringLiteral("Die Datei wurde nicht gefunden");
    case pugi::status_io_error:
        return QStringLiteral("Die Datei kann nicht gelesen werden");
    case pugi::status_out_of_memory:
        return QStringLiteral("Nicht genug Arbeitsspeicher");
    case pugi::status_unrecognized_tag:
        return QStringLiteral("Unbekanntes Tag");
    case pugi::status_bad_pi:
        return QStringLiteral("Fehlerhafte Deklaration oder Verarbeitungsanweisung");
    case pugi::status_bad_comment:
        return QStringLiteral("Fehlerhafter Kommentar");
    case pugi::status_bad_cdata:
        return QStringLiteral("Fehlerhafter CDATA-Abschnitt");
    case pugi::status_bad_doctype:
        return QStringLiteral("Fehlerhafte Dokumenttyp-Deklaration");
    case pugi::status_bad_pcdata:
        return QStringLiteral("Fehlerhafter Text");
    case pugi::status_bad_start_element:
        return QStringLiteral("Fehlerhaftes Start-Tag");
    case pugi::status_bad_attribute:
        return QStringLiteral("Fehlerhaftes Attribut");
    case pugi::status_bad_end_element:
        return QStringLiteral("Fehlerhaftes End-Tag");
    case pugi::status_end_element_mismatch:
        return QStringLiteral("Start- und End-Tag passen nicht zueinander");
    case pugi::status_no_document_element:
        return QStringLiteral("Kein Dokumentelement gefunden (die Datei ist leer oder enthält nur Kommentare)");
    default:
        return QStringLiteral("Fehler beim Lesen");
    }
}

QString describe(const pugi::xml_parse_result &r, qsizetype size)
{
    // A file cut short (a full disk, an interrupted copy) ends inside an element.
    if (r.status == pugi::status_end_element_mismatch && r.offset + 1 >= size)
        return QStringLiteral("Die Datei endet, bevor alle Elemente geschlossen sind");
    return describe(r.status);
}

int lineOf(const char *data, size_t size, ptrdiff_t offset, int &column)
{
    int line = 1;
    column = 1;
    for (ptrdiff_t i = 0; i < offset && size_t(i) < size; ++i) {
        if (data[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(data[i]) & 0xC0) != 0x80) {
            ++column; // UTF-8 continuation bytes belong to the character before
        }
    }
    return line;
}

QString where(const QString &source)
{
    return source.isEmpty() ? QStringLiteral("Der XML-Text") : QStringLiteral("Die XML-Datei \"%1\"").arg(source);
}

[[noreturn]] void throwParseError(const char *data, size_t size, ptrdiff_t offset, const QString &what,
                                  const QString &source)
{
    int column = 0;
    const int line = lineOf(data, size, offset, column);
    throw EXmlError(QStringLiteral("%1 ist fehlerhaft: %2 (Zeile %3, Spalte %4).")
                        .arg(where(source), what)
                        .arg(line)
                        .arg(column));
}

// Whether 8-bit text holds "<!--". Looks for the "!", which is rare in XML,
// rather than the "<", which is everywhere.
bool holdsComment(const char *data, size_t size)
{
    const char *const end = data + size;
    for (const char *p = data; (p = static_cast<const char *>(std::memchr(p, '!', size_t(end - p)))); ++p)
        if (p > data && p[-1] == '<' && end - p >= 3 && p[1] == '-' && p[2] == '-')
            return true;
    return false;
}

// The node after n in document order: its first child, else the next
// sibling of n or of its nearest ancestor that has one; null after the last.
pugi::xml_node nextNode(pugi::xml_node n)
{
    if (const pugi::xml_node c = n.first_child())
        return c;
    while (n && !n.next_sibling())
        n = n.parent();
    return n ? n.next_sibling() : pugi::xml_node();
}

// What a document may hold and still be written back as it was read.
// A comment with "--" inside or "-" at its end cannot be written back as it
// stands (the writer would have to change it). In a document that was
// decoded from another charset, every value is well-formed UTF-8 unless a
// character reference named no character (beyond U+10FFFF, a surrogate):
// such a value could not be written back in that charset.
void checkNodes(const pugi::xml_document &doc, const char *data, size_t size, const QString &source,
                bool decoded)
{
    // Without a comment in the text there is nothing to look for in a UTF-8
    // document, and a walk over every node of a large file costs nearly as
    // much as parsing it.
    if (!decoded && !holdsComment(data, size))
        return;
    const auto wellFormed = [](const char *s) { return codepage::isUtf8(s, qsizetype(std::strlen(s))); };
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (n.type() == pugi::node_comment) {
            const std::string_view v(n.value());
            if (v.find("--") != std::string_view::npos || v.ends_with('-'))
                throwParseError(data, size, n.offset_debug(), QStringLiteral("Ein Kommentar enthält \"--\""),
                                source);
        }
        if (decoded) {
            bool ok = wellFormed(n.value());
            for (pugi::xml_attribute a : n.attributes())
                ok = ok && wellFormed(a.value());
            if (!ok)
                throwParseError(data, size, n.offset_debug(),
                                QStringLiteral("Ein Zeichenverweis nennt kein gültiges Zeichen"), source);
        }
        n = nextNode(n);
    }
}

// Removes the texts of white space alone that span lines: kept by the
// parser where all an element holds is such a text, they are the layout of
// an element left empty, not a value (a name made of blanks stays on its
// line).
void dropLayoutBlanks(pugi::xml_document &doc)
{
    const auto isLayout = [](const char *s) {
        bool lineBreak = false;
        for (; *s; ++s) {
            if (*s == '\n' || *s == '\r')
                lineBreak = true;
            else if (*s != ' ' && *s != '\t')
                return false;
        }
        return lineBreak;
    };
    pugi::xml_node n = doc.first_child();
    while (n) {
        const pugi::xml_node c = n.first_child();
        if (c && !c.next_sibling() && c.type() == pugi::node_pcdata && isLayout(c.value()))
            n.remove_child(c);
        n = nextNode(n);
    }
}

// One character of UTF-8 text at p (n bytes left): its code point and
// length. A byte that starts no well-formed sequence (cut short, overlong,
// a surrogate, beyond U+10FFFF) stands for itself.
char32_t nextChar(const char *p, size_t n, size_t &len)
{
    const auto c = static_cast<unsigned char>(p[0]);
    len = 1;
    if (c < 0x80)
        return c;
    const size_t want = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (want == 0 || want > n)
        return c;
    char32_t cp = want == 2 ? (c & 0x1F) : want == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < want; ++k) {
        const auto cc = static_cast<unsigned char>(p[k]);
        if ((cc & 0xC0) != 0x80)
            return c;
        cp = (cp << 6) | (cc & 0x3F);
    }
    const char32_t least = want == 2 ? 0x80 : want == 3 ? 0x800 : 0x10000;
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return c;
    len = want;
    return cp;
}

// Whether a character can stand as it is in the file's charset.
bool fits(char32_t c, Charset cs)
{
    return !is8Bit(cs) || byteOf(c, cs) >= 0;
}

// A character of a text or CDATA section that must be written as a
// character reference: one the charset cannot hold, and a carriage return,
// which written raw would read back as a line feed.
bool needsReference(char32_t c, Charset cs)
{
    return c == U'\r' || !fits(c, cs);
}

template <class Pred>
bool anyChar(const char *s, Pred pred)
{
    const size_t n = std::strlen(s);
    for (size_t i = 0; i < n;) {
        size_t len = 0;
        if (pred(nextChar(s + i, n - i, len)))
            return true;
        i += len;
    }
    return false;
}

[[noreturn]] void cannotHold(const char *s, Charset cs, const QString &encoding)
{
    char32_t bad = 0;
    anyChar(s, [&](char32_t c) {
        bad = c;
        return !fits(c, cs);
    });
    throw EXmlError(QStringLiteral("Das Zeichen U+%1 kann in der Kodierung \"%2\" nur in Texten und Attributwerten "
                                   "gespeichert werden.")
                        .arg(QString::number(quint32(bad), 16).toUpper().rightJustified(4, u'0'), encoding));
}

// Calls f on every node of the document, in document order.
template <class F>
void forEachNode(const pugi::xml_node &root, F f)
{
    pugi::xml_node n = root.first_child();
    while (n) {
        f(n);
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != root && !n.next_sibling())
            n = n.parent();
        if (n && n != root)
            n = n.next_sibling();
        else
            break;
    }
}

// The writer escapes every control character but tab, line feed and
// carriage return as a two-digit reference ("&#01;"). Two of them that the
// document does not use mark where the save puts a reference of its own:
// a text value gets open + decimal code point + close in place of the
// character, and the marks are turned into the reference in the output.
// This needs no second reading of the markup to know where a text stands.
struct Marks {
    char open = 0;
    char close = 0;
    QByteArray openText;
    QByteArray closeText;
};

QByteArray controlReference(int c)
{
    return QByteArray("&#") + char('0' + c / 10) + char('0' + c % 10) + ';';
}

bool chooseMarks(const QByteArray &plain, Marks &m)
{
    int found = 0;
    for (int c = 1; c < 32 && found < 2; ++c) {
        if (c == '\t' || c == '\n' || c == '\r' || plain.contains(controlReference(c)))
            continue;
        (found++ == 0 ? m.open : m.close) = char(c);
    }
    if (found < 2)
        return false;
    m.openText = controlReference(m.open);
    m.closeText = controlReference(m.close);
    return true;
}

std::string marked(const char *s, Charset cs, const Marks &m)
{
    std::string out;
    const size_t n = std::strlen(s);
    for (size_t i = 0; i < n;) {
        size_t len = 0;
        const char32_t c = nextChar(s + i, n - i, len);
        if (needsReference(c, cs)) {
            out += m.open;
            out += std::to_string(quint32(c));
            out += m.close;
        } else {
            out.append(s + i, len);
        }
        i += len;
    }
    return out;
}

// Places the marks in a copy of the document: in texts and attribute values
// in place of each character that needs a reference, and a CDATA section is
// split around such a character by a text holding its mark.
void placeMarks(pugi::xml_document &doc, Charset cs, const Marks &m)
{
    std::vector<pugi::xml_node> cdata;
    forEachNode(doc, [&](pugi::xml_node n) {
        if (n.type() == pugi::node_pcdata && anyChar(n.value(), [cs](char32_t c) { return needsReference(c, cs); }))
            n.set_value(marked(n.value(), cs, m).c_str());
        else if (n.type() == pugi::node_cdata && anyChar(n.value(), [cs](char32_t c) { return needsReference(c, cs); }))
            cdata.push_back(n);
        for (pugi::xml_attribute a : n.attributes())
            if (anyChar(a.value(), [cs](char32_t c) { return !fits(c, cs); }))
                a.set_value(marked(a.value(), cs, m).c_str());
    });
    for (pugi::xml_node n : cdata) {
        const std::string value = n.value();
        pugi::xml_node parent = n.parent();
        std::string run;
        auto flushRun = [&] {
            if (!run.empty())
                parent.insert_child_before(pugi::node_cdata, n).set_value(run.c_str());
            run.clear();
        };
        for (size_t i = 0; i < value.size();) {
            size_t len = 0;
            const char32_t c = nextChar(value.data() + i, value.size() - i, len);
            if (needsReference(c, cs)) {
                flushRun();
                parent.insert_child_before(pugi::node_pcdata, n)
                    .set_value(marked(value.substr(i, len).c_str(), cs, m).c_str());
            } else {
                run.append(value, i, len);
            }
            i += len;
        }
        flushRun();
        parent.remove_child(n);
    }
}

// Turns each mark into the character reference it stands for.
QByteArray resolveMarks(const QByteArray &in, const Marks &m)
{
    QByteArray out;
    out.reserve(in.size());
    qsizetype i = 0;
    while (true) {
        const qsizetype at = in.indexOf(m.openText, i);
        if (at < 0)
            break;
        const qsizetype end = in.indexOf(m.closeText, at);
        out.append(in.constData() + i, at - i);
        out.append("&#");
        out.append(in.constData() + at + m.openText.size(), end - at - m.openText.size());
        out.append(';');
        i = end + m.closeText.size();
    }
    out.append(in.constData() + i, in.size() - i);
    return out;
}

// UTF-8 output in the file's charset, with a byte order mark where wanted;
// every character fits by now.
QByteArray encodeAs(const QByteArray &utf8, Charset cs, bool bom)
{
    if (cs == Charset::Utf8)
        return bom ? QByteArray("\xEF\xBB\xBF") + utf8 : utf8;
    QByteArray out;
    const size_t n = size_t(utf8.size());
    auto unit = [&](quint32 v, int bytes, bool little) {
        for (int k = 0; k < bytes; ++k) {
            const int shift = little ? 8 * k : 8 * (bytes - 1 - k);
            out.append(char((v >> shift) & 0xFF));
        }
    };
    const bool little = cs == Charset::Utf16Le || cs == Charset::Utf32Le;
    const int width = cs == Charset::Utf16Le || cs == Charset::Utf16Be ? 2 : 4;
    if (!is8Bit(cs)) {
        out.reserve(qsizetype(n) * width + width);
        if (bom)
            unit(0xFEFF, width, little);
    } else {
        out.reserve(qsizetype(n));
    }
    for (size_t i = 0; i < n;) {
        size_t len = 0;
        const char32_t c = nextChar(utf8.constData() + i, n - i, len);
        i += len;
        if (is8Bit(cs)) {
            const int b = byteOf(c, cs);
            if (b < 0)
                throw EXmlError(QStringLiteral("Das Dokument kann in seiner Kodierung nicht gespeichert werden."));
            out.append(char(b));
        } else if (width == 4) {
            unit(c, 4, little);
        } else if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10), 2, little);
            unit(0xDC00 + ((c - 0x10000) & 0x3FF), 2, little);
        } else {
            unit(c, 2, little);
        }
    }
    return out;
}

struct ByteWriter : pugi::xml_writer {
    QByteArray data;
    void write(const void *d, size_t size) override { data.append(static_cast<const char *>(d), qsizetype(size)); }
};

} // namespace

void XmlDocument::loadFromFile(const QString &fileName, BlankText blanks)
{
    const unsigned flags = blanks == BlankText::KeepAlone ? kParseFlags | pugi::parse_ws_pcdata_single : kParseFlags;
    m_fileName = fileName;
    m_doc.reset();
    m_bom = false;
    const QString source = shownPath(fileName);
    QFile f(fileName);
    if (!f.exists())
        throw EInOutError(QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(source));
    if (!f.open(QIODevice::ReadOnly) || QFileInfo(fileName).isDir())
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(source));
    QByteArray whole;
    const qint64 size = f.size();
    if (f.isSequential() || size <= 0) {
        whole = f.readAll();
        if (f.error() != QFileDevice::NoError)
            throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(source));
    }
    // Read straight into memory that the document takes over and parse it
    // in place: no second copy of a large file.
    const size_t length = whole.isNull() ? size_t(size) : size_t(whole.size());
    char *buffer = static_cast<char *>(pugi::get_memory_allocation_function()(length ? length : 1));
    if (!buffer)
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(source));
    auto release = [](char *b) { pugi::get_memory_deallocation_function()(b); };
    if (!whole.isNull()) {
        std::memcpy(buffer, whole.constData(), length);
    } else if (f.read(buffer, qint64(length)) != qint64(length)) {
        release(buffer);
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(source));
    }
    m_bom = hasByteOrderMark(buffer, length);
    const bool utf8Bom = length >= 3 && std::memcmp(buffer, "\xEF\xBB\xBF", 3) == 0;

    // A file with a byte order mark, or in 16 or 32 bits, is read as the
    // parser finds it. Any other is parsed as UTF-8 first; when the
    // declaration it holds names an 8-bit charset, the bytes are read again
    // in that charset. The file is written back in the charset it was read
    // in, and since the declaration is written back too, the next reading
    // takes the same one.
    const bool wide = !utf8Bom && isWide(buffer, length);
    // Parsing in place changes the text: keep a copy for the error position
    // and a second reading.
    const QByteArray original(buffer, qsizetype(length));
    pugi::xml_parse_result r =
        m_doc.load_buffer_inplace_own(buffer, length, flags, wide ? pugi::encoding_auto : pugi::encoding_utf8);
    if (!r) {
        m_doc.reset();
        const Charset guess = charsetFor(declaredEncoding(original.constData(), size_t(original.size())));
        if (wide || !is8Bit(guess))
            throwParseError(original.constData(), size_t(original.size()), r.offset, describe(r, original.size()),
                            source);
        // Placed in the text as the charset the declaration names gives it.
        const QByteArray utf8 = decode8Bit(original.constData(), size_t(original.size()), guess).toUtf8();
        const pugi::xml_parse_result again =
            m_doc.load_buffer(utf8.constData(), size_t(utf8.size()), flags, pugi::encoding_utf8);
        m_doc.reset();
        if (!again)
            throwParseError(utf8.constData(), size_t(utf8.size()), again.offset, describe(again, utf8.size()), source);
        throwParseError(original.constData(), size_t(original.size()), r.offset, describe(r, original.size()), source);
    }
    m_charset = wide ? charsetOf(r.encoding) : Charset::Utf8;
    const Charset declared = charsetFor(declarationEncoding(m_doc));
    QByteArray text = original;
    if (!wide && !utf8Bom && is8Bit(declared)) {
        m_charset = declared;
        text = decode8Bit(original.constData(), size_t(original.size()), declared).toUtf8();
        r = m_doc.load_buffer(text.constData(), size_t(text.size()), flags, pugi::encoding_utf8);
        if (!r) {
            m_doc.reset();
            throwParseError(text.constData(), size_t(text.size()), r.offset, describe(r, text.size()), source);
        }
    }
    try {
        checkNodes(m_doc, text.constData(), size_t(text.size()), source, m_charset != Charset::Utf8);
    } catch (...) {
        m_doc.reset();
        throw;
    }
    if (blanks == BlankText::KeepAlone)
        dropLayoutBlanks(m_doc);
}

void XmlDocument::loadFromString(const QString &xmlText)
{
    m_fileName.clear();
    m_bom = false;
    m_charset = Charset::Utf8;
    // The text is Unicode already: parse its UTF-8 form, whatever the
    // declaration says, but keep the declaration for saving.
    const QByteArray data = xmlText.toUtf8();
    m_doc.reset();
    const pugi::xml_parse_result r =
        m_doc.load_buffer(data.constData(), size_t(data.size()), kParseFlags, pugi::encoding_utf8);
    if (!r) {
        m_doc.reset();
        throwParseError(data.constData(), size_t(data.size()), r.offset, describe(r, data.size()), QString());
    }
    try {
        checkNodes(m_doc, data.constData(), size_t(data.size()), QString(), false);
    } catch (...) {
        m_doc.reset();
        throw;
    }
    m_charset = charsetFor(declarationEncoding(m_doc));
    m_bom = !is8Bit(m_charset) && m_charset != Charset::Utf8;
}

QString XmlDocument::encoding() const
{
    return declarationEncoding(m_doc);
}

QByteArray XmlDocument::saveToBytes() const
{
    const Charset cs = m_charset;
    // A document without a declaration is written without one, as it was read.
    const unsigned flags = pugi::format_indent | pugi::format_no_declaration;

    // What cannot stand as it is: a name, comment, processing instruction,
    // document type or declaration has no escape for a character the
    // charset cannot hold; texts and attribute values get references.
    bool references = false;
    const auto misfit = [cs](char32_t c) { return !fits(c, cs); };
    const auto check = [&](const char *s) {
        if (anyChar(s, misfit))
            cannotHold(s, cs, encoding());
    };
    forEachNode(m_doc, [&](const pugi::xml_node &n) {
        switch (n.type()) {
        case pugi::node_pcdata:
        case pugi::node_cdata:
            references = references || anyChar(n.value(), [cs](char32_t c) { return needsReference(c, cs); });
            break;
        case pugi::node_element:
            check(n.name());
            for (const pugi::xml_attribute &a : n.attributes()) {
                check(a.name());
                references = references || anyChar(a.value(), misfit);
            }
            break;
        case pugi::node_declaration:
            for (const pugi::xml_attribute &a : n.attributes()) {
                check(a.name());
                check(a.value());
            }
            break;
        default:
            check(n.name());
            check(n.value());
            break;
        }
    });

    ByteWriter plain;
    m_doc.save(plain, "\t", flags, pugi::encoding_utf8);
    if (!references)
        return encodeAs(plain.data, cs, m_bom);
    Marks marks;
    if (!chooseMarks(plain.data, marks))
        throw EXmlError(QStringLiteral("Das Dokument kann in der Kodierung \"%1\" nicht gespeichert werden.")
                            .arg(encoding().isEmpty() ? QStringLiteral("utf-8") : encoding()));
    pugi::xml_document copy;
    copy.reset(m_doc);
    placeMarks(copy, cs, marks);
    ByteWriter w;
    copy.save(w, "\t", flags, pugi::encoding_utf8);
    return encodeAs(resolveMarks(w.data, marks), cs, m_bom);
}

void XmlDocument::saveToFile(const QString &fileName) const
{
    fileio::writeAtomic(fileName, saveToBytes());
}

pugi::xml_node XmlDocument::createDocument(const QString &rootName, const QString &enc)
{
    m_doc.reset();
    m_charset = charsetFor(enc);
    m_bom = !is8Bit(m_charset) && m_charset != Charset::Utf8;
    pugi::xml_node decl = m_doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = xml::toUtf8(enc).constData();
    return m_doc.append_child(xml::toUtf8(rootName).constData());
}

void XmlDocument::clear()
{
    m_doc.reset();
    m_fileName.clear();
    m_bom = false;
    m_charset = Charset::Utf8;
}

namespace xml {

QString toQ(const char *s)
{
    return QString::fromUtf8(s);
}

QByteArray toUtf8(const QString &s)
{
    return s.toUtf8();
}

pugi::xml_node findChild(pugi::xml_node parent, const QString &name)
{
    return parent.child(toUtf8(name).constData());
}

pugi::xml_node childNode(pugi::xml_node parent, const QString &name)
{
    const QByteArray n = toUtf8(name);
    pugi::xml_node c = parent.child(n.constData());
    if (!c)
        c = parent.append_child(n.constData());
    return c;
}

QString attr(pugi::xml_node node, const QString &name)
{
    return toQ(node.attribute(toUtf8(name).constData()).value());
}

bool hasAttr(pugi::xml_node node, const QString &name)
{
    return bool(node.attribute(toUtf8(name).constData()));
}

void setAttr(pugi::xml_node node, const QString &name, const QString &value)
{
    const QByteArray n = toUtf8(name);
    pugi::xml_attribute a = node.attribute(n.constData());
    if (!a)
        a = node.append_attribute(n.constData());
    a.set_value(toUtf8(value).constData());
}

void setAttr(pugi::xml_node node, const QString &name, int value)
{
    setAttr(node, name, QString::number(value));
}

void removeAttr(pugi::xml_node node, const QString &name)
{
    node.remove_attribute(toUtf8(name).constData());
}

QString text(pugi::xml_node node)
{
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
        return toQ(node.value());
    QString s;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            s += toQ(c.value());
    return s;
}

void setText(pugi::xml_node node, const QString &value)
{
    while (node.first_child())
        node.remove_child(node.first_child());
    node.append_child(pugi::node_pcdata).set_value(toUtf8(value).constData());
}

QString localName(pugi::xml_node node)
{
    const char *n = node.name();
    const char *colon = std::strrchr(n, ':');
    return toQ(colon ? colon + 1 : n);
}

} // namespace xml
} // namespace platform
