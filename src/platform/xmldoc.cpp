#include "xmldoc.h"

#include "errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>

namespace platform {

namespace {

constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments
                                 | pugi::parse_pi | pugi::parse_doctype;

struct ByteWriter : pugi::xml_writer {
    QByteArray data;
    void write(const void *d, size_t size) override { data.append(static_cast<const char *>(d), qsizetype(size)); }
};

pugi::xml_encoding encodingFor(const QString &declared, unsigned &flags)
{
    const QString e = declared.trimmed().toLower();
    if (e == u"iso-8859-1" || e == u"latin1" || e == u"latin-1" || e == u"windows-1252" || e == u"iso8859-1")
        return pugi::encoding_latin1;
    if (e == u"utf-16" || e == u"utf-16le") {
        flags |= pugi::format_write_bom;
        return pugi::encoding_utf16_le;
    }
    if (e == u"utf-16be") {
        flags |= pugi::format_write_bom;
        return pugi::encoding_utf16_be;
    }
    return pugi::encoding_utf8;
}

int lineOf(const QByteArray &data, ptrdiff_t offset, int &column)
{
    int line = 1;
    column = 1;
    for (ptrdiff_t i = 0; i < offset && i < data.size(); ++i) {
        if (data.at(qsizetype(i)) == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return line;
}

} // namespace

namespace {

[[noreturn]] void throwParseError(const QByteArray &data, const pugi::xml_parse_result &r, const QString &source)
{
    int column = 0;
    const int line = lineOf(data, r.offset, column);
    throw EXmlError(QStringLiteral("Die XML-Datei \"%1\" ist fehlerhaft: %2 (Zeile %3, Spalte %4)")
                        .arg(source, QString::fromUtf8(r.description()))
                        .arg(line)
                        .arg(column));
}

} // namespace

void XmlDocument::parse(const QByteArray &data, const QString &source)
{
    m_doc.reset();
    const pugi::xml_parse_result r = m_doc.load_buffer(data.constData(), size_t(data.size()), kParseFlags);
    if (!r) {
        m_doc.reset();
        throwParseError(data, r, source);
    }
}

void XmlDocument::loadFromFile(const QString &fileName)
{
    m_fileName = fileName;
    m_doc.reset();
    QFile f(fileName);
    if (!f.exists())
        throw EInOutError(QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(fileName));
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(fileName));
    const QString source = QFileInfo(fileName).fileName();
    const qint64 size = f.size();
    if (f.isSequential() || size <= 0) {
        parse(f.readAll(), source);
        return;
    }
    // Read straight into memory that the document takes over and parse it
    // in place: no second copy of a large file.
    void *buffer = pugi::get_memory_allocation_function()(size_t(size));
    if (!buffer || f.read(static_cast<char *>(buffer), size) != size) {
        if (buffer)
            pugi::get_memory_deallocation_function()(buffer);
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(fileName));
    }
    const pugi::xml_parse_result r = m_doc.load_buffer_inplace_own(buffer, size_t(size), kParseFlags);
    if (!r) {
        m_doc.reset();
        // Parsing in place changed the text: read it again for the position.
        f.seek(0);
        throwParseError(f.readAll(), r, source);
    }
}

void XmlDocument::loadFromString(const QString &xmlText)
{
    m_fileName.clear();
    // The text is Unicode already: parse its UTF-8 form, whatever the
    // declaration says, but keep the declaration for saving.
    const QByteArray data = xmlText.toUtf8();
    m_doc.reset();
    const pugi::xml_parse_result r =
        m_doc.load_buffer(data.constData(), size_t(data.size()), kParseFlags, pugi::encoding_utf8);
    if (!r) {
        m_doc.reset();
        throw EXmlError(QStringLiteral("Der XML-Text ist fehlerhaft: %1").arg(QString::fromUtf8(r.description())));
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
    unsigned flags = pugi::format_indent;
    const pugi::xml_encoding enc = encodingFor(encoding(), flags);
    ByteWriter w;
    m_doc.save(w, "\t", flags, enc);
    return w.data;
}

void XmlDocument::saveToFile(const QString &fileName) const
{
    const QByteArray data = saveToBytes();
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(fileName));
}

pugi::xml_node XmlDocument::createDocument(const QString &rootName, const QString &enc)
{
    m_doc.reset();
    pugi::xml_node decl = m_doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = xml::toUtf8(enc).constData();
    return m_doc.append_child(xml::toUtf8(rootName).constData());
}

void XmlDocument::clear()
{
    m_doc.reset();
    m_fileName.clear();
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
