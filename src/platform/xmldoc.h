#pragma once

#include "platform/errors.h"

#include <QString>
#include <bit>
#include <cstring>
#include <pugixml.hpp>

namespace platform {

// An XML document that stays loaded while the program works on its nodes,
// on pugixml. It keeps what the program does not manage: the order of
// attributes, elements it never looks at, comments and processing
// instructions, and the encoding named by the XML declaration, which is the
// encoding the document is saved in.
class XmlDocument {
public:
    // The charsets a document is read and written in.
    enum class Charset { Utf8, Latin1, Windows1252, Ascii, Utf16Le, Utf16Be, Utf32Le, Utf32Be };

    XmlDocument() = default;
    XmlDocument(const XmlDocument &) = delete;
    XmlDocument &operator=(const XmlDocument &) = delete;

    // Raises EInOutError for a file that is missing or cannot be read and
    // EXmlError for one that is not well-formed; the document is then empty.
    // The messages are German and name the file's full path. A file whose
    // declaration names windows-1252, Latin-1 (in any of its spellings) or
    // US-ASCII is read in that encoding; one with a byte order mark or in 16
    // or 32 bits as the mark or its first bytes say; any other as UTF-8. A
    // comment holding "--" or ending in "-" counts as not well-formed, since
    // it could not be written back as it stands.
    // Texts made only of white space are dropped, as between the elements of
    // an indented file; KeepAlone keeps such a text where it is all that an
    // element holds and stays on one line (a name made of blanks), while
    // one that spans lines is the layout of an element left empty.
    enum class BlankText { Drop, KeepAlone };
    void loadFromFile(const QString &fileName, BlankText blanks = BlankText::Drop);
    void loadFromString(const QString &xml);

    // Replaces the file whole (see fileio::writeAtomic): a failed or
    // interrupted save leaves the old file as it was. Raises EInOutError when
    // the file cannot be written.
    void saveToFile(const QString &fileName) const;
    // The document in the charset it was read in (for a document made by
    // createDocument or read from a string: the one its declaration names,
    // UTF-8 without one). A character that charset cannot hold is written as
    // a character reference ("&#8364;"), and so is a carriage return in a
    // text, which would otherwise read back as a line feed; where XML allows
    // no reference (a name, a comment) the save raises EXmlError.
    QByteArray saveToBytes() const;

    // Replaces the content by an empty document with an XML declaration of
    // that encoding and a document element of that name, which it returns.
    pugi::xml_node createDocument(const QString &rootName, const QString &encoding = QStringLiteral("utf-8"));

    void clear();
    bool isEmpty() const { return !m_doc.first_child(); }

    pugi::xml_document &doc() { return m_doc; }
    const pugi::xml_document &doc() const { return m_doc; }
    pugi::xml_node documentElement() const { return m_doc.document_element(); }

    // The encoding named in the declaration ("" when there is none).
    QString encoding() const;
    // The charset the document is written in.
    Charset charset() const { return m_charset; }
    const QString &fileName() const { return m_fileName; }

private:
    pugi::xml_document m_doc;
    QString m_fileName;
    bool m_bom = false; // written with a byte order mark (the file began with one)
    Charset m_charset = Charset::Utf8;
};

// Small helpers on nodes; names and texts are QStrings (UTF-8 inside).
namespace xml {

QString toQ(const char *s);
QByteArray toUtf8(const QString &s);

// The child element of that exact name; created (appended) when missing.
pugi::xml_node childNode(pugi::xml_node parent, const QString &name);
// The child element of that exact name, or a null node.
pugi::xml_node findChild(pugi::xml_node parent, const QString &name);

// The attribute's text, "" when the attribute is missing.
QString attr(pugi::xml_node node, const QString &name);
bool hasAttr(pugi::xml_node node, const QString &name);
// Sets the attribute: an existing one keeps its place, a new one is appended.
void setAttr(pugi::xml_node node, const QString &name, const QString &value);
void setAttr(pugi::xml_node node, const QString &name, int value);
void removeAttr(pugi::xml_node node, const QString &name);

// The node's text: for an element the text of its character data children,
// for a text node its value.
QString text(pugi::xml_node node);
// Replaces an element's children by one text node.
void setText(pugi::xml_node node, const QString &value);

// The element name without a namespace prefix.
QString localName(pugi::xml_node node);

// Reading on pugixml's UTF-8 text directly, for readers that go through many
// thousands of values (the database at start, fight files).

// The node's text: the value of a text node, or the character data of an
// element (the common single-text-child case without detours).
inline QString nodeText(pugi::xml_node n)
{
    if (n.type() != pugi::node_element)
        return QString::fromUtf8(n.value());
    const pugi::xml_node c = n.first_child();
    if (!c)
        return QString();
    if (!c.next_sibling() && (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata))
        return QString::fromUtf8(c.value());
    return text(n);
}

// Whether a node or attribute handle is empty. pugixml's handles are a
// pointer, and its own test is a call into the library, which adds up over
// the many thousand nodes of a large database.
template <typename Handle>
inline bool isNull(Handle h)
{
    static_assert(sizeof(Handle) == sizeof(void *));
    return std::bit_cast<const void *>(h) == nullptr;
}

// The UTF-8 text of an element that holds at most one text node ("" for an
// empty element), or null when it has other children.
inline const char *simpleText(pugi::xml_node n)
{
    const pugi::xml_node c = n.first_child();
    if (isNull(c))
        return "";
    if (!isNull(c.next_sibling()))
        return nullptr;
    const pugi::xml_node_type type = c.type();
    if (type == pugi::node_pcdata || type == pugi::node_cdata)
        return c.value();
    return nullptr;
}

// The attribute's text, "" when the attribute is missing.
inline QString attrText(pugi::xml_node n, const char *name)
{
    return QString::fromUtf8(n.attribute(name).value());
}

// Reads an optional "-" and at most nine decimal digits at p (no overflow
// possible), moving p past them; the number of digits read, 0 for none.
inline int readShortDecimal(const char *&p, int &value)
{
    const bool negative = *p == '-';
    if (negative)
        ++p;
    int digits = 0;
    int acc = 0;
    while (*p >= '0' && *p <= '9' && digits < 9) {
        acc = acc * 10 + (*p - '0');
        ++p;
        ++digits;
    }
    value = negative ? -acc : acc;
    return digits;
}

// The integer conversion of Windows (platform::strToInt) on UTF-8 text;
// plain decimal numbers are read without a detour through QString. Raises
// EConvertError.
inline int toInt(const char *s)
{
    const char *p = s;
    int value = 0;
    if (readShortDecimal(p, value) > 0 && *p == '\0')
        return value;
    return strToInt(QString::fromUtf8(s));
}

// Whether a text equals a literal, compared in place (the names compared
// here are short, and a library call per attribute would cost more).
template <size_t N>
inline bool equals(const char *s, const char (&lit)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (s[i] != lit[i])
            return false;
    return true;
}

// Whether the node name without namespace prefix equals want (which is
// lower case); with ignoreCase the letters A to Z of the name are lowered.
inline bool localNameIs(const char *name, const char *want, bool ignoreCase)
{
    auto same = [ignoreCase](const char *l, const char *w) {
        for (; *l && *w; ++l, ++w) {
            char c = *l;
            if (ignoreCase && c >= 'A' && c <= 'Z')
                c = char(c + 32);
            if (c != *w)
                return false;
        }
        return *l == '\0' && *w == '\0';
    };
    if (same(name, want))
        return true;
    const char *colon = std::strrchr(name, ':');
    return colon && same(colon + 1, want);
}

// setAttr with the name as UTF-8: an existing attribute keeps its place and
// gets the new text, a missing one is appended.
inline void setAttribute(pugi::xml_node n, const char *name, const QString &value)
{
    pugi::xml_attribute a = n.attribute(name);
    if (!a)
        a = n.append_attribute(name);
    a.set_value(value.toUtf8().constData());
}

inline void setAttribute(pugi::xml_node n, const char *name, int value)
{
    pugi::xml_attribute a = n.attribute(name);
    if (!a)
        a = n.append_attribute(name);
    a.set_value(value);
}

} // namespace xml
} // namespace platform
