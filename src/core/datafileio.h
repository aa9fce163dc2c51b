#pragma once

// Small helpers shared by the database's readers and writers. They work on
// pugixml's UTF-8 text directly, since the database reads many thousands of
// values at start.

#include "platform/errors.h"
#include "platform/xmldoc.h"

#include <QString>
#include <cstring>

namespace datafileio {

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
    return platform::xml::text(n);
}

inline QString attrText(pugi::xml_node n, const char *name)
{
    return QString::fromUtf8(n.attribute(name).value());
}

// The platform's integer conversion on UTF-8 text; plain decimal numbers are
// read without a detour through QString. Raises EConvertError.
inline int toInt(const char *s)
{
    const char *p = s;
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
    if (digits > 0 && *p == '\0')
        return negative ? -acc : acc;
    return platform::strToInt(QString::fromUtf8(s));
}

// Lower-cases the letters A to Z only, as the file formats compare names.
inline QString asciiLower(const QString &s)
{
    QString r = s;
    const qsizetype n = r.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c >= u'A' && c <= u'Z')
            r[i] = QChar(char16_t(c + 32));
    }
    return r;
}

// Removes blanks and control characters (everything up to U+0020) at both ends.
inline QString trimBlanks(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

// Whether the node name without namespace prefix equals want (which is
// lower case); with ignoreCase the letters A to Z of the name are lowered.
inline bool localNameIs(const char *name, const char *want, bool ignoreCase)
{
    const char *colon = std::strrchr(name, ':');
    const char *l = colon ? colon + 1 : name;
    if (!ignoreCase)
        return std::strcmp(l, want) == 0;
    for (; *l && *want; ++l, ++want) {
        char c = *l;
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
        if (c != *want)
            return false;
    }
    return *l == '\0' && *want == '\0';
}

// Sets an attribute in place (or appends it) from UTF-8 text.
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

} // namespace datafileio
