#include "xmldoc.h"

#include "codepage.h"
#include "errors.h"
#include "fileio.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace platform {

namespace {

constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments
                                 | pugi::parse_pi | pugi::parse_doctype;

// How the bytes of a file are turned into text and back.
enum class Charset { Utf8, Latin1, Windows1252, Ascii, Utf16Le, Utf16Be };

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
    if (e == u"utf-16" || e == u"utf-16le")
        return Charset::Utf16Le;
    if (e == u"utf-16be")
        return Charset::Utf16Be;
    return Charset::Utf8;
}

// The encoding named by an XML declaration at the start of 8-bit text, or "".
QString declaredEncoding(const char *data, size_t size)
{
    const size_t limit = std::min<size_t>(size, 256);
    const std::string_view head(data, limit);
    if (!head.starts_with("<?xml"))
        return QString();
    const size_t close = head.find("?>");
    const std::string_view decl = head.substr(0, close);
    const size_t at = decl.find("encoding");
    if (at == std::string_view::npos)
        return QString();
    size_t i = at + 8;
    while (i < decl.size() && (decl[i] == ' ' || decl[i] == '\t' || decl[i] == '\r' || decl[i] == '\n'))
        ++i;
    if (i >= decl.size() || decl[i] != '=')
        return QString();
    ++i;
    while (i < decl.size() && (decl[i] == ' ' || decl[i] == '\t' || decl[i] == '\r' || decl[i] == '\n'))
        ++i;
    if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\''))
        return QString();
    const size_t end = decl.find(decl[i], i + 1);
    if (end == std::string_view::npos)
        return QString();
    return QString::fromLatin1(decl.substr(i + 1, end - i - 1));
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

// A comment with "--" inside or "-" at its end cannot be written back as it
// stands (the writer would have to change it): refuse it when reading.
void checkComments(const pugi::xml_document &doc, const char *data, size_t size, const QString &source)
{
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (n.type() == pugi::node_comment) {
            const std::string_view v(n.value());
            if (v.find("--") != std::string_view::npos || v.ends_with('-'))
                throwParseError(data, size, n.offset_debug(), QStringLiteral("Ein Kommentar enthält \"--\""),
                                source);
        }
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling())
            n = n.parent();
        if (n)
            n = n.next_sibling();
    }
}

// Brings the writer's UTF-8 markup into the charset of the file, reading
// the markup to know where a character stands. A carriage return in a text
// becomes "&#13;" (written raw, it would read back as a line feed; the writer
// escapes those of attribute values itself, and other places keep theirs).
// For an 8-bit charset, a character it cannot hold becomes a character
// reference in text and attribute values and splits a CDATA section; in a
// name, comment, processing instruction or document type it cannot be
// written, and the save fails. With UTF-8 every other byte stays as it is.
QByteArray toCharset(const QByteArray &utf8, Charset cs, bool &usedReferences)
{
    enum State { Text, Tag, Value, Comment, CData, Pi, Doctype } state = Text;
    char quote = 0;
    int depth = 0; // brackets of a document type's internal subset
    usedReferences = false;
    QByteArray out;
    out.reserve(utf8.size());
    const char *p = utf8.constData();
    const qsizetype n = utf8.size();
    auto startsWith = [&](qsizetype i, std::string_view s) {
        return n - i >= qsizetype(s.size()) && std::string_view(p + i, s.size()) == s;
    };
    for (qsizetype i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c < 0x80) {
            switch (state) {
            case Text:
                if (c == '\r') {
                    out.append("&#13;");
                    ++i;
                    usedReferences = true;
                    continue;
                }
                if (c == '<') {
                    if (startsWith(i, "<!--"))
                        state = Comment;
                    else if (startsWith(i, "<![CDATA["))
                        state = CData;
                    else if (startsWith(i, "<?"))
                        state = Pi;
                    else if (startsWith(i, "<!"))
                        state = Doctype;
                    else
                        state = Tag;
                }
                break;
            case Tag:
                if (c == '"' || c == '\'') {
                    state = Value;
                    quote = char(c);
                } else if (c == '>') {
                    state = Text;
                }
                break;
            case Value:
                if (c == static_cast<unsigned char>(quote))
                    state = Tag;
                break;
            case Comment:
                if (startsWith(i, "-->")) {
                    out.append("-->");
                    i += 3;
                    state = Text;
                    continue;
                }
                break;
            case CData:
                if (startsWith(i, "]]>")) {
                    out.append("]]>");
                    i += 3;
                    state = Text;
                    continue;
                }
                break;
            case Pi:
                if (startsWith(i, "?>")) {
                    out.append("?>");
                    i += 2;
                    state = Text;
                    continue;
                }
                break;
            case Doctype:
                if (quote) {
                    if (c == static_cast<unsigned char>(quote))
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = char(c);
                } else if (c == '[') {
                    ++depth;
                } else if (c == ']') {
                    --depth;
                } else if (c == '>' && depth <= 0) {
                    state = Text;
                    depth = 0;
                }
                break;
            }
            out.append(char(c));
            ++i;
            continue;
        }
        if (cs == Charset::Utf8) {
            out.append(char(c));
            ++i;
            continue;
        }
        // A character beyond ASCII: decode it.
        const int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        char32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len && i + k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(p[i + k]) & 0x3F);
        i += len;
        const int b = byteOf(cp, cs);
        if (b >= 0) {
            out.append(char(b));
            continue;
        }
        const QByteArray ref = "&#" + QByteArray::number(quint32(cp)) + ';';
        if (state == Text || state == Value) {
            out.append(ref);
        } else if (state == CData) {
            out.append("]]>" + ref + "<![CDATA[");
        } else {
            throw EXmlError(QStringLiteral("Das Zeichen U+%1 kann in dieser Kodierung nur in Texten und "
                                           "Attributwerten gespeichert werden.")
                                .arg(quint32(cp), 4, 16, QLatin1Char('0'))
                                .toUpper());
        }
        usedReferences = true;
    }
    return out;
}

struct ByteWriter : pugi::xml_writer {
    QByteArray data;
    void write(const void *d, size_t size) override { data.append(static_cast<const char *>(d), qsizetype(size)); }
};

} // namespace

void XmlDocument::loadFromFile(const QString &fileName)
{
    m_fileName = fileName;
    m_doc.reset();
    m_utf8Bom = false;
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
    m_utf8Bom = length >= 3 && std::memcmp(buffer, "\xEF\xBB\xBF", 3) == 0;

    // An 8-bit file is turned into UTF-8 first; pugixml itself knows only
    // two spellings of Latin-1 and would read the others as UTF-8.
    pugi::xml_encoding encoding = pugi::encoding_auto;
    size_t parsedLength = length;
    const Charset cs = charsetFor(declaredEncoding(buffer, length));
    if (cs == Charset::Latin1 || cs == Charset::Windows1252 || cs == Charset::Ascii) {
        const QByteArray utf8 = decode8Bit(buffer, length, cs).toUtf8();
        release(buffer);
        parsedLength = size_t(utf8.size());
        buffer = static_cast<char *>(pugi::get_memory_allocation_function()(parsedLength ? parsedLength : 1));
        if (!buffer)
            throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(source));
        std::memcpy(buffer, utf8.constData(), parsedLength);
        encoding = pugi::encoding_utf8;
    }
    // Parsing in place changes the text: keep a copy for the error position.
    const QByteArray original(buffer, qsizetype(parsedLength));
    const pugi::xml_parse_result r = m_doc.load_buffer_inplace_own(buffer, parsedLength, kParseFlags, encoding);
    if (!r) {
        m_doc.reset();
        throwParseError(original.constData(), size_t(original.size()), r.offset, describe(r, original.size()), source);
    }
    try {
        checkComments(m_doc, original.constData(), size_t(original.size()), source);
    } catch (...) {
        m_doc.reset();
        throw;
    }
}

void XmlDocument::loadFromString(const QString &xmlText)
{
    m_fileName.clear();
    m_utf8Bom = false;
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
        checkComments(m_doc, data.constData(), size_t(data.size()), QString());
    } catch (...) {
        m_doc.reset();
        throw;
    }
}

QString XmlDocument::encoding() const
{
    for (pugi::xml_node n = m_doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_declaration)
            return xml::toQ(n.attribute("encoding").value());
    return QString();
}

QByteArray XmlDocument::saveToBytes() const
{
    const Charset cs = charsetFor(encoding());
    // A document without a declaration is written without one, as it was read.
    unsigned flags = pugi::format_indent | pugi::format_no_declaration;
    ByteWriter w;
    if (m_utf8Bom && cs == Charset::Utf8)
        flags |= pugi::format_write_bom;
    m_doc.save(w, "\t", flags, pugi::encoding_utf8);
    if (cs == Charset::Utf8 && !w.data.contains('\r'))
        return w.data;
    const bool utf16 = cs == Charset::Utf16Le || cs == Charset::Utf16Be;
    bool references = false;
    QByteArray out = toCharset(w.data, utf16 ? Charset::Utf8 : cs, references);
    if (utf16) {
        QByteArray bytes(cs == Charset::Utf16Le ? "\xFF\xFE" : "\xFE\xFF", 2);
        for (const QChar c : QString::fromUtf8(out)) {
            const char16_t u = c.unicode();
            const char lo = char(u & 0xFF), hi = char(u >> 8);
            bytes.append(cs == Charset::Utf16Le ? lo : hi);
            bytes.append(cs == Charset::Utf16Le ? hi : lo);
        }
        return bytes;
    }
    if (references && cs != Charset::Utf8) {
        // Character references were placed by reading the markup; make sure
        // the result reads back before it replaces a file.
        pugi::xml_document check;
        const QByteArray utf8 = decode8Bit(out.constData(), size_t(out.size()), cs).toUtf8();
        if (!check.load_buffer(utf8.constData(), size_t(utf8.size()), kParseFlags, pugi::encoding_utf8))
            throw EXmlError(QStringLiteral("Das Dokument kann in der Kodierung \"%1\" nicht gespeichert werden.")
                                .arg(encoding()));
    }
    return out;
}

void XmlDocument::saveToFile(const QString &fileName) const
{
    fileio::writeAtomic(fileName, saveToBytes());
}

pugi::xml_node XmlDocument::createDocument(const QString &rootName, const QString &enc)
{
    m_doc.reset();
    m_utf8Bom = false;
    pugi::xml_node decl = m_doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = xml::toUtf8(enc).constData();
    return m_doc.append_child(xml::toUtf8(rootName).constData());
}

void XmlDocument::clear()
{
    m_doc.reset();
    m_fileName.clear();
    m_utf8Bom = false;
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
