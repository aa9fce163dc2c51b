#pragma once

// Small helpers shared by the database's readers and writers. They work on
// pugixml's UTF-8 text directly, since the database reads many thousands of
// values at start.

#include "platform/errors.h"
#include "platform/xmldoc.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstring>
#include <vector>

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

// The UTF-8 text of an element that holds at most one text node ("" for an
// empty element), or null when it has other children.
inline const char *simpleText(pugi::xml_node n)
{
    const pugi::xml_node c = n.first_child();
    if (!c)
        return "";
    if (!c.next_sibling() && (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata))
        return c.value();
    return nullptr;
}

// Gives equal texts one QString (domains and service names repeat a lot),
// which saves an allocation and a conversion per text. Every text is kept
// for the rest of the run and handed out as raw data over that copy, so
// copies of it cost no reference counting. Main thread only.
class TextPool {
public:
    static TextPool &instance()
    {
        // Never destroyed: strings handed out must stay valid until exit.
        static TextPool *pool = new TextPool;
        return *pool;
    }

    QString get(const char *utf8)
    {
        const size_t len = std::strlen(utf8);
        const quint64 h = hashOf(utf8, len);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = size_t(h) & mask;; i = (i + 1) & mask) {
            Slot &slot = m_slots[i];
            if (!slot.used) {
                slot.used = true;
                slot.hash = h;
                slot.len = len;
                slot.key = QByteArray(utf8, qsizetype(len));
                std::memcpy(slot.head, utf8, len < sizeof slot.head ? len : sizeof slot.head);
                slot.text = QString::fromUtf8(slot.key);
                const QString raw = QString::fromRawData(slot.text.constData(), slot.text.size());
                if (++m_count * 2 > m_slots.size())
                    grow();
                return raw;
            }
            if (slot.hash == h && slot.len == len && matches(slot, utf8, len))
                return QString::fromRawData(slot.text.constData(), slot.text.size());
        }
    }

private:
    TextPool() : m_slots(256) {}

    // Length, first and last eight bytes: enough to tell the texts apart in
    // nearly all cases; equal hashes are compared in full.
    static quint64 hashOf(const char *p, size_t len)
    {
        quint64 a = 0;
        quint64 b = 0;
        std::memcpy(&a, p, len < 8 ? len : 8);
        if (len > 8)
            std::memcpy(&b, p + len - 8, 8);
        quint64 h = (a ^ (quint64(len) << 56)) * 0x9E3779B97F4A7C15ull;
        h ^= b * 0xC2B2AE3D27D4EB4Full;
        return h ^ (h >> 29);
    }

    struct Slot {
        bool used = false;
        quint64 hash = 0;
        size_t len = 0;
        char head[24] = {}; // the first bytes, compared without leaving the slot
        QByteArray key;
        QString text; // never changed: the raw copies point into it
    };

    static bool matches(const Slot &slot, const char *utf8, size_t len)
    {
        if (len <= sizeof slot.head)
            return std::memcmp(slot.head, utf8, len) == 0;
        return std::memcmp(slot.key.constData(), utf8, len) == 0;
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (Slot &s : old) {
            if (!s.used)
                continue;
            size_t i = size_t(s.hash) & mask;
            while (m_slots[i].used)
                i = (i + 1) & mask;
            m_slots[i] = std::move(s); // moves the QString, not its characters
        }
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

inline QString attrText(pugi::xml_node n, const char *name)
{
    return QString::fromUtf8(n.attribute(name).value());
}

// The integer conversion of Windows on UTF-8 text; plain decimal numbers are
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

// A name as the file formats match names: the letters A to Z without regard
// to case, every other character exactly. A key for QHash.
struct FoldedName {
    QString s;
};

inline char16_t foldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

inline bool operator==(const FoldedName &a, const FoldedName &b)
{
    const qsizetype n = a.s.size();
    if (n != b.s.size())
        return false;
    const char16_t *p = reinterpret_cast<const char16_t *>(a.s.utf16());
    const char16_t *q = reinterpret_cast<const char16_t *>(b.s.utf16());
    for (qsizetype i = 0; i < n; ++i)
        if (foldAscii(p[i]) != foldAscii(q[i]))
            return false;
    return true;
}

inline size_t qHash(const FoldedName &k, size_t seed = 0)
{
    size_t h = seed ^ 1469598103934665603ull;
    const char16_t *p = reinterpret_cast<const char16_t *>(k.s.utf16());
    for (qsizetype i = 0, n = k.s.size(); i < n; ++i)
        h = (h ^ foldAscii(p[i])) * 1099511628211ull;
    return h;
}

// Sorts a list by name, comparing UTF-16 code units; entries of equal name
// end in no particular order. The names are copied into one block as the
// list is built (while they are fresh in the cache), with their first eight
// code units packed into two integers, so most comparisons are two integer
// comparisons on memory that lies together.
class NameOrder {
public:
    void reserve(size_t n)
    {
        m_keys.reserve(n);
        m_text.reserve(n * 16);
    }

    // The name of the entry at index, which is either the end of the list
    // so far (a new entry) or an entry whose name changes.
    void set(qsizetype index, const QString &name)
    {
        const qsizetype len = name.size();
        const char16_t *u = reinterpret_cast<const char16_t *>(name.utf16());
        quint64 h[2] = {0, 0};
        for (qsizetype k = 0; k < 8 && k < len; ++k)
            h[k / 4] |= quint64(u[k]) << (48 - 16 * (k % 4));
        const Key key{h[0], h[1], qint32(m_text.size()), qint32(len), qint32(index)};
        m_text.insert(m_text.end(), u, u + len);
        if (size_t(index) < m_keys.size())
            m_keys[size_t(index)] = key;
        else
            m_keys.push_back(key);
    }

    // Puts the entries of the list (which has one entry per name set) in
    // the order of their names.
    template <typename List>
    void apply(List &list)
    {
        const qsizetype n = qsizetype(m_keys.size());
        if (n < 2)
            return;
        std::sort(m_keys.begin(), m_keys.end(), [this](const Key &a, const Key &b) { return compare(a, b) < 0; });
        List sorted;
        sorted.reserve(n);
        for (const Key &k : m_keys)
            sorted.push_back(std::move(list[k.index]));
        list = std::move(sorted);
    }

private:
    struct Key {
        quint64 head0; // code units 0 to 3, the first in the top bits; 0 beyond the end
        quint64 head1; // code units 4 to 7
        qint32 off;
        qint32 len;
        qint32 index;
    };

    int compare(const Key &a, const Key &b) const
    {
        if (a.head0 != b.head0)
            return a.head0 < b.head0 ? -1 : 1;
        if (a.head1 != b.head1)
            return a.head1 < b.head1 ? -1 : 1;
        const char16_t *p = m_text.data() + a.off;
        const char16_t *q = m_text.data() + b.off;
        const qint32 m = qMin(a.len, b.len);
        for (qint32 i = 0; i < m; ++i)
            if (p[i] != q[i])
                return p[i] < q[i] ? -1 : 1;
        return a.len < b.len ? -1 : (a.len > b.len ? 1 : 0);
    }

    std::vector<Key> m_keys;
    std::vector<char16_t> m_text;
};

template <typename List, typename NameOf>
void sortByName(List &list, NameOf nameOf)
{
    NameOrder order;
    const qsizetype n = qsizetype(list.size());
    order.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i)
        order.set(i, nameOf(list[i]));
    order.apply(list);
}

} // namespace datafileio
