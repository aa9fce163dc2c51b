#include "datafile.h"

#include "platform/errors.h"
#include "platform/fileio.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

using platform::trimBlanks;
using platform::xml::attrText;
using platform::xml::equals;
using platform::xml::isNull;
using platform::xml::localNameIs;
using platform::xml::nodeText;
using platform::xml::simpleText;
using platform::xml::setAttribute;
using platform::xml::toInt;
namespace xml = platform::xml;

namespace core {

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
// keep the order of the list. The first twelve code units of each name are
// packed into three integers as the list is built (while the name is fresh
// in the cache), so most names are told apart by those integers alone; the
// rest of a name is read from the list.
class NameOrder {
public:
    void reserve(size_t n) { m_keys.reserve(n); }

    // The name of the entry at index, which is either the end of the list
    // so far (a new entry) or an entry whose name changes.
    void set(qsizetype index, const QString &name)
    {
        const qsizetype len = name.size();
        const char16_t *u = reinterpret_cast<const char16_t *>(name.utf16());
        Key key{{0, 0, 0}, qint32(index)};
        for (qsizetype k = 0; k < kHeadUnits && k < len; ++k)
            key.head[k / 4] |= quint64(u[k]) << (48 - 16 * (k % 4));
        if (size_t(index) < m_keys.size())
            m_keys[size_t(index)] = key;
        else
            m_keys.push_back(key);
    }

    // Puts the entries of the list (which has one entry per name set, the
    // name nameOf gives for it) in the order of their names.
    template <typename List, typename NameOf>
    void apply(List &list, NameOf nameOf)
    {
        const qsizetype n = qsizetype(m_keys.size());
        if (n < 2)
            return;
        // First by the packed code units alone, which tells most names
        // apart; then each run of names that share them by the rest.
        sortByHeads();
        for (auto i = m_keys.begin(); i != m_keys.end();) {
            auto j = i + 1;
            while (j != m_keys.end() && j->head == i->head)
                ++j;
            if (j - i > 1)
                std::sort(i, j, [&](const Key &a, const Key &b) {
                    const int c = compareRest(nameOf(list[a.index]), nameOf(list[b.index]));
                    return c < 0 || (c == 0 && a.index < b.index);
                });
            i = j;
        }
        List sorted;
        sorted.reserve(n);
        for (const Key &k : m_keys)
            sorted.push_back(std::move(list[k.index]));
        list = std::move(sorted);
    }

private:
    static constexpr int kHeadWords = 3;
    static constexpr int kHeadUnits = 4 * kHeadWords;

    struct Key {
        // The first code units, four to a word, the first in the top bits;
        // 0 beyond the end of the name.
        std::array<quint64, kHeadWords> head;
        qint32 index;
    };

    // Orders the keys by their packed code units, keeping the order of equal
    // ones: a radix sort on their bytes, the least significant first. A byte
    // that is the same in every key (the high byte of a Latin letter, the
    // bytes beyond the shorter names) takes no pass. Unlike a comparison
    // sort it does not branch on the names, whose order the processor cannot
    // guess.
    void sortByHeads()
    {
        const size_t n = m_keys.size();
        // The bytes that differ between keys, least significant first.
        std::array<quint64, kHeadWords> any{};
        std::array<quint64, kHeadWords> all;
        all.fill(~quint64(0));
        for (const Key &k : m_keys) {
            for (int w = 0; w < kHeadWords; ++w) {
                any[w] |= k.head[w];
                all[w] &= k.head[w];
            }
        }
        struct Digit {
            int word;
            int shift;
        };
        QVarLengthArray<Digit, 8 * kHeadWords> digits;
        for (int w = kHeadWords - 1; w >= 0; --w)
            for (int shift = 0; shift < 64; shift += 8)
                if (((any[w] ^ all[w]) >> shift) & 0xff)
                    digits.append(Digit{w, shift});

        std::vector<std::array<quint32, 256>> counts(size_t(digits.size()));
        for (const Key &k : m_keys)
            for (qsizetype d = 0; d < digits.size(); ++d)
                ++counts[size_t(d)][(k.head[digits[d].word] >> digits[d].shift) & 0xff];
        std::vector<Key> other(n);
        for (qsizetype d = 0; d < digits.size(); ++d) {
            const std::array<quint32, 256> &count = counts[size_t(d)];
            std::array<quint32, 256> next;
            quint32 sum = 0;
            for (size_t v = 0; v < 256; ++v) {
                next[v] = sum;
                sum += count[v];
            }
            const int word = digits[d].word;
            const int shift = digits[d].shift;
            for (const Key &k : m_keys)
                other[next[(k.head[word] >> shift) & 0xff]++] = k;
            m_keys.swap(other);
        }
    }

    // Compares two names whose packed code units are equal.
    static int compareRest(const QString &a, const QString &b)
    {
        const qsizetype m = qMin(a.size(), b.size());
        for (qsizetype i = kHeadUnits; i < m; ++i)
            if (a[i] != b[i])
                return a[i] < b[i] ? -1 : 1;
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    }

    std::vector<Key> m_keys;
};

template <typename List, typename NameOf>
void sortByName(List &list, NameOf nameOf)
{
    NameOrder order;
    const qsizetype n = qsizetype(list.size());
    order.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i)
        order.set(i, nameOf(list[i]));
    order.apply(list, nameOf);
}

} // namespace core

using core::FoldedName;
using core::NameOrder;
using core::sortByName;

// ---------------------------------------------------------------------------
// Unit routines

bool strToFlag(const QString &s)
{
    return s != u"0";
}

QString flagToStr(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

void setNodeValue(pugi::xml_node node, const QString &name, const QString &value)
{
    xml::setAttr(node, name, value);
}

void setNodeValue(pugi::xml_node node, const QString &name, int value)
{
    xml::setAttr(node, name, value);
}

namespace {

QString joinedServices(const QStringList &list)
{
    QString s;
    for (const QString &d : list) {
        s += d;
        s += QStringLiteral("\r\n");
    }
    return trimBlanks(s);
}

} // namespace

// Texts that many demons share (domains, service names, whole service
// lists), read once during one load: equal texts become one shared QString
// and equal service lists one shared QStringList, which saves a conversion
// and an allocation per demon and the memory of many copies.
//
// A text is found by its length and its first and last eight bytes, which
// for the short texts of a database (up to sixteen bytes) are the whole text,
// so that neither a hash over every byte nor a comparison of the bytes is
// needed. A list is found by the same of each of its texts, without looking
// up the texts one by one.
class TDemon::SharedTexts {
public:
    QString text(const char *utf8)
    {
        const Window w = windowOf(utf8);
        return m_texts[textIndex(utf8, w, hashOf(w))].text;
    }

    // The list of those texts (UTF-8), one shared list per sequence.
    QStringList list(const char *const *utf8, qsizetype count)
    {
        QVarLengthArray<Window, 16> windows(count);
        quint64 h = quint64(count);
        for (qsizetype i = 0; i < count; ++i) {
            windows[i] = windowOf(utf8[i]);
            h = (h ^ hashOf(windows[i])) * kMul;
        }
        for (size_t slot = h >> m_listShift;; slot = (slot + 1) & (m_listSlots.size() - 1)) {
            const quint32 at = m_listSlots[slot];
            if (at == kEmpty)
                return addList(slot, h, utf8, windows.constData(), count);
            const List &l = m_lists[at];
            if (l.hash == h && l.ids.size() == size_t(count) && sameTexts(l.ids, utf8, windows.constData()))
                return l.list;
        }
    }

private:
    static constexpr quint32 kEmpty = ~quint32(0);
    static constexpr quint64 kMul = 0x9E3779B97F4A7C15ull;

    // What a text is found by: its length, its first eight bytes and its
    // last eight (0 for a text of up to eight bytes). A shorter text gives
    // windows that overlap: with the length they still cover every byte,
    // and none beyond the text is read. A longer text adds a hash of all its
    // bytes, so that many texts that differ only in their middle do not all
    // land on one slot.
    struct Window {
        quint64 head = 0;
        quint64 tail = 0;
        size_t len = 0;
        size_t whole = 0;
    };
    struct Text {
        quint64 hash;
        Window window;
        QByteArray whole; // only for a text longer than sixteen bytes
        QString text;
    };
    struct List {
        quint64 hash;
        std::vector<quint32> ids;
        QStringList list;
    };

    static quint64 load8(const char *p)
    {
        quint64 v;
        std::memcpy(&v, p, 8);
        return v;
    }

    static quint32 load4(const char *p)
    {
        quint32 v;
        std::memcpy(&v, p, 4);
        return v;
    }

    static Window windowOf(const char *p)
    {
        Window w;
        w.len = std::strlen(p);
        if (w.len >= 8) {
            w.head = load8(p);
            if (w.len > 8)
                w.tail = load8(p + w.len - 8);
            if (w.len > 16)
                w.whole = qHashBits(p, w.len);
        } else if (w.len >= 4) {
            w.head = load4(p) | (quint64(load4(p + w.len - 4)) << 32);
        } else if (w.len > 0) {
            w.head = quint64(uchar(p[0])) | (quint64(uchar(p[w.len / 2])) << 8) | (quint64(uchar(p[w.len - 1])) << 16);
        }
        return w;
    }

    // The tables take a slot from the top bits of a hash.
    static quint64 hashOf(const Window &w)
    {
        return (w.head ^ quint64(w.len)) * kMul + (w.tail ^ quint64(w.whole)) * 0xC2B2AE3D27D4EB4Full;
    }

    bool sameText(const Text &t, const char *p, const Window &w) const
    {
        return t.window.head == w.head && t.window.tail == w.tail && t.window.len == w.len
               && (w.len <= 16 || std::memcmp(t.whole.constData(), p, w.len) == 0);
    }

    bool sameTexts(const std::vector<quint32> &ids, const char *const *utf8, const Window *windows) const
    {
        for (size_t i = 0; i < ids.size(); ++i)
            if (!sameText(m_texts[ids[i]], utf8[i], windows[i]))
                return false;
        return true;
    }

    // The number of the text in m_texts, added when it is new.
    quint32 textIndex(const char *p, const Window &w, quint64 h)
    {
        for (size_t slot = h >> m_textShift;; slot = (slot + 1) & (m_textSlots.size() - 1)) {
            const quint32 at = m_textSlots[slot];
            if (at == kEmpty) {
                m_textSlots[slot] = quint32(m_texts.size());
                m_texts.push_back(Text{h, w, w.len > 16 ? QByteArray(p, qsizetype(w.len)) : QByteArray(),
                                       QString::fromUtf8(p, qsizetype(w.len))});
                if (m_texts.size() * 4 > m_textSlots.size())
                    rehash(m_textSlots, m_textShift, m_texts);
                return quint32(m_texts.size() - 1);
            }
            if (m_texts[at].hash == h && sameText(m_texts[at], p, w))
                return at;
        }
    }

    QStringList addList(size_t slot, quint64 h, const char *const *utf8, const Window *windows, qsizetype count)
    {
        List l{h, std::vector<quint32>(size_t(count)), QStringList()};
        l.list.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            l.ids[size_t(i)] = textIndex(utf8[i], windows[i], hashOf(windows[i]));
            l.list.append(m_texts[l.ids[size_t(i)]].text);
        }
        m_listSlots[slot] = quint32(m_lists.size());
        m_lists.push_back(std::move(l));
        if (m_lists.size() * 4 > m_listSlots.size())
            rehash(m_listSlots, m_listShift, m_lists);
        return m_lists.back().list;
    }

    // Doubles the table, which is kept at most a quarter full, so that an
    // entry is nearly always found at its first slot.
    template <typename Entry>
    static void rehash(std::vector<quint32> &table, int &shift, const std::vector<Entry> &entries)
    {
        table.assign(table.size() * 2, kEmpty);
        --shift;
        const size_t mask = table.size() - 1;
        for (size_t i = 0; i < entries.size(); ++i) {
            size_t slot = entries[i].hash >> shift;
            while (table[slot] != kEmpty)
                slot = (slot + 1) & mask;
            table[slot] = quint32(i);
        }
    }

    std::vector<Text> m_texts;
    std::vector<quint32> m_textSlots = std::vector<quint32>(64, kEmpty);
    int m_textShift = 64 - 6;
    std::vector<List> m_lists;
    std::vector<quint32> m_listSlots = std::vector<quint32>(64, kEmpty);
    int m_listShift = 64 - 6;
};

void sortWeapons(TWeaponDataArray &list)
{
    sortByName(list, [](const TWeaponData &w) -> const QString & { return w.name; });
}

void sortDemons(TDemonArray &list)
{
    // An emptied entry sorts as an empty name.
    static const QString none;
    sortByName(list, [](const std::unique_ptr<TDemon> &d) -> const QString & { return d ? d->Name() : none; });
}

// ---------------------------------------------------------------------------
// TDemon

namespace {

bool isDienstNode(pugi::xml_node c)
{
    return c.type() == pugi::node_element && localNameIs(c.name(), "dienst", false);
}

} // namespace

TDemon::TDemon() = default;

TDemon::~TDemon() = default;

core::DemonPointer::DemonPointer(TDemon *demon)
{
    if (!demon)
        return;
    if (!demon->m_self)
        demon->m_self = std::shared_ptr<TDemon>(demon, [](TDemon *) {});
    m_demon = demon->m_self;
}

std::unique_ptr<TDemon> TDemon::CreateFromNode(pugi::xml_node n)
{
    return readNode(n, nullptr);
}

std::unique_ptr<TDemon> TDemon::readNode(pugi::xml_node n, SharedTexts *shared)
{
    // One pass over the attributes; the first of a name counts.
    const char *name = nullptr, *title = nullptr, *horns = nullptr, *bs = nullptr, *hs = nullptr, *domain = nullptr,
               *rudel = nullptr, *kosten = nullptr;
    for (pugi::xml_attribute a = n.first_attribute(); !isNull(a); a = a.next_attribute()) {
        const char *an = a.name();
        const char **slot = nullptr;
        switch (an[0]) {
        case 'n': slot = equals(an, "name") ? &name : nullptr; break;
        case 't': slot = equals(an, "title") ? &title : nullptr; break;
        case 'h': slot = equals(an, "horns") ? &horns : (equals(an, "hs") ? &hs : nullptr); break;
        case 'b': slot = equals(an, "bs") ? &bs : (equals(an, "basiskosten") ? &kosten : nullptr); break;
        case 'd': slot = equals(an, "domain") ? &domain : nullptr; break;
        case 'r': slot = equals(an, "rudel") ? &rudel : nullptr; break;
        default: break;
        }
        if (slot && !*slot)
            *slot = a.value();
    }

    auto d = std::make_unique<TDemon>();
    d->fNode = n;
    d->fName = QString::fromUtf8(name ? name : "");
    d->fTitle = QString::fromUtf8(title ? title : "");
    const char *number = "horns";
    try {
        d->fHorns = toInt(horns ? horns : "");
        number = "bs";
        d->fBS = toInt(bs ? bs : "");
        number = "hs";
        d->fHS = toInt(hs ? hs : "");
        number = "basiskosten";
        d->fKosten = toInt(kosten ? kosten : "");
    } catch (const platform::EConvertError &e) {
        throw platform::EConvertError(
            QStringLiteral("Dämon \"%1\", Attribut \"%2\": %3").arg(d->fName, QLatin1String(number), e.message()));
    }
    d->fDomain = shared ? shared->text(domain ? domain : "") : QString::fromUtf8(domain ? domain : "");
    d->fRudel = rudel && std::strcmp(rudel, "0") != 0;
    // The services as UTF-8 first: a list of plain texts is then looked up
    // whole among the lists read before.
    QVarLengthArray<const char *, 16> texts;
    bool plain = true;
    for (pugi::xml_node c = n.first_child(); !isNull(c); c = c.next_sibling()) {
        if (!isDienstNode(c))
            continue;
        const char *text = simpleText(c);
        plain = plain && text;
        texts.append(text);
    }
    if (texts.isEmpty())
        return d;
    if (plain && shared) {
        d->fDienste = shared->list(texts.constData(), texts.size());
        return d;
    }
    d->fDienste.reserve(texts.size());
    qsizetype i = 0;
    for (pugi::xml_node c = n.first_child(); !isNull(c); c = c.next_sibling()) {
        if (!isDienstNode(c))
            continue;
        const char *text = texts[i++];
        d->fDienste.append(text ? (shared ? shared->text(text) : QString::fromUtf8(text)) : nodeText(c));
    }
    return d;
}

std::unique_ptr<TDemon> TDemon::clone() const
{
    auto d = std::make_unique<TDemon>();
    d->copyFrom(*this);
    return d;
}

void TDemon::copyFrom(const TDemon &d)
{
    fName = d.fName;
    fTitle = d.fTitle;
    fDomain = d.fDomain;
    fHorns = d.fHorns;
    fBS = d.fBS;
    fHS = d.fHS;
    fRudel = d.fRudel;
    fKosten = d.fKosten;
    fDienste = d.fDienste;
}

std::unique_ptr<TDemon> TDemon::makeEditable(std::unique_ptr<TDemon> demon)
{
    if (!demon || demon->fUserEdited)
        return demon;
    std::unique_ptr<TDemon> c = demon->clone();
    c->fUserEdited = true;
    c->fOriginal = std::move(demon);
    return c;
}

bool TDemon::knowDienst(const QString &dienst) const
{
    return fDienste.contains(dienst, Qt::CaseInsensitive);
}

void TDemon::deleteFromFile()
{
    if (fNode) {
        pugi::xml_node parent = fNode.parent();
        parent.remove_child(fNode);
        // pugixml frees a removed node: never keep a handle to it.
        fNode = pugi::xml_node();
    }
}

bool TDemon::equalsOriginal() const
{
    const TDemon *o = fOriginal.get();
    if (!o)
        return false;
    return fName == o->fName && fTitle == o->fTitle && fDomain == o->fDomain && fHorns == o->fHorns && fBS == o->fBS
           && fHS == o->fHS && fRudel == o->fRudel && fKosten == o->fKosten
           && joinedServices(fDienste) == joinedServices(o->fDienste);
}

void TDemon::writeToNode() const
{
    pugi::xml_node n = fNode;
    setAttribute(n, "name", fName);
    setAttribute(n, "title", fTitle);
    setAttribute(n, "horns", fHorns);
    setAttribute(n, "bs", fBS);
    setAttribute(n, "hs", fHS);
    setAttribute(n, "basiskosten", fKosten);
    setAttribute(n, "domain", fDomain);
    if (fRudel)
        setAttribute(n, "rudel", QStringLiteral("1"));
    else
        n.remove_attribute("rudel");
    n.remove_children();
    for (const QString &d : fDienste)
        if (!trimBlanks(d).isEmpty())
            n.append_child("dienst").append_child(pugi::node_pcdata).set_value(d.toUtf8().constData());
}

// ---------------------------------------------------------------------------
// TDatafile

TDatafile::TDatafile(platform::XmlDocument *doc, platform::XmlDocument *userdoc)
    : xml(doc),
      userxml(userdoc),
      fxmlfile(platform::paths::programDir() + QStringLiteral("database.xml")),
      fxmlUserfile(platform::paths::userDataDir() + QStringLiteral("data.xml"))
{
}

TDatafile::~TDatafile() = default;

namespace {

QString shown(const QString &fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

const QString &demonName(const std::unique_ptr<TDemon> &d)
{
    return d->Name();
}

bool isDemonNode(pugi::xml_node n)
{
    return n.type() == pugi::node_element && localNameIs(n.name(), "demon", true);
}

// Whether a shipped database holds a demon or a weapon, where the loader
// looks for them.
bool holdsDemonsOrWeapons(const pugi::xml_node root)
{
    if (root.child("internal").child("weapons").first_child())
        return true;
    for (pugi::xml_node n : root.child("demons").children())
        if (isDemonNode(n))
            return true;
    return false;
}

// Raises the error again, of the same kind, with its message changed.
[[noreturn]] void rethrowAs(const platform::Exception &e, const QString &message)
{
    if (dynamic_cast<const platform::EXmlError *>(&e))
        throw platform::EXmlError(message);
    if (dynamic_cast<const platform::EConvertError *>(&e))
        throw platform::EConvertError(message);
    throw platform::EInOutError(message);
}

} // namespace

void TDatafile::createEmptyDatabase()
{
    pugi::xml_node root = xml->createDocument(QStringLiteral("root"), QStringLiteral("utf-8"));
    root.append_attribute("version") = "1.0";
    root.append_child("internal").append_child("weapons");
}

void TDatafile::loadUserFile()
{
    if (!QFileInfo::exists(fxmlUserfile)) {
        // The first start: the per-user folder (and any folder above it that
        // a fresh account lacks) and the file made from the template. The copy
        // is written whole or not at all, so a full disk leaves no cut file
        // that would stand in the template's place at the next start.
        platform::fileio::makeFolder(QFileInfo(fxmlUserfile).absolutePath());
        if (!QFileInfo::exists(fdefaultUserFile))
            throw platform::EInOutError(
                QStringLiteral("Die Vorlage \"%1\" wurde nicht gefunden; aus ihr wird die Datei \"%2\" angelegt.")
                    .arg(shown(fdefaultUserFile), shown(fxmlUserfile)));
        try {
            platform::fileio::writeAtomic(fxmlUserfile, platform::fileio::readAll(fdefaultUserFile));
        } catch (const platform::EInOutError &e) {
            throw platform::EInOutError(QStringLiteral("Die Vorlage \"%1\" kann nicht nach \"%2\" kopiert werden: %3")
                                            .arg(shown(fdefaultUserFile), shown(fxmlUserfile), e.message()));
        }
    }
    // A template's weapon name may be made of blanks alone: its element keeps them.
    userxml->loadFromFile(fxmlUserfile, platform::XmlDocument::BlankText::KeepAlone);
}

void TDatafile::Load()
{
    // What an earlier load held points into documents that are read anew.
    fweaponlist.clear();
    fFighterlist.clear();
    fdemonlist.clear();
    m_userFileLoaded = false;
    m_warnings.clear();

    if (QFileInfo::exists(fxmlfile)) {
        xml->loadFromFile(fxmlfile);
        // Something else in the database's place (a fight saved over it) is
        // no database: the user is told what the file lacks, and the lists
        // stay empty.
        if (!holdsDemonsOrWeapons(xml->documentElement()))
            m_warnings.append(core::DatafileWarning{
                QStringLiteral("Datenbank"),
                QStringLiteral("Die Datei \"%1\" enthält weder Dämonen noch Waffen.").arg(shown(fxmlfile))});
    } else {
        m_warnings.append(core::DatafileWarning{
            QStringLiteral("Datenbank"),
            QStringLiteral("Datenbank wurde nicht gefunden (%1). \r\nGesucht wurde \"%2\".")
                .arg(QFileInfo(fxmlfile).fileName(), shown(fxmlfile))});
        createEmptyDatabase();
    }

    try {
        loadUserFile();
        TWeaponDataArray weapons = getWeapons();
        sortWeapons(weapons);
        TFighterDataArray fighters = getFighters();
        TDemonArray demons = getDemons(); // sorted by name
        fweaponlist = std::move(weapons);
        fFighterlist = std::move(fighters);
        fdemonlist = std::move(demons);
    } catch (const platform::Exception &e) {
        // Only the user's part is missing: the shipped demons and weapons are
        // offered. (A fault of the shipped file shows here again and is raised
        // as its own.)
        keepShippedPart();
        QString message = e.message();
        if (dynamic_cast<const platform::EConvertError *>(&e))
            message = QStringLiteral("Die Datei \"%1\" enthält einen ungültigen Wert: %2").arg(shown(fxmlUserfile), message);
        if (!message.endsWith(u'.'))
            message += u'.';
        rethrowAs(e, message
                         + QStringLiteral("\r\nDie eigenen Dämonen, Waffen und Kämpfervorlagen fehlen deshalb; "
                                          "Änderungen daran werden nicht gespeichert."));
    }
    m_userFileLoaded = true;
}

void TDatafile::keepShippedPart()
{
    fFighterlist.clear();
    fdemonlist.clear();
    fweaponlist.clear();
    appendWeapons(fweaponlist, xml);
    sortWeapons(fweaponlist);
    TDemonArray demons;
    NameOrder order;
    TDemon::SharedTexts shared;
    try {
        readShippedDemons(demons, order, shared);
    } catch (const platform::EConvertError &e) {
        throw platform::EConvertError(
            QStringLiteral("Die Datei \"%1\" enthält einen ungültigen Wert: %2").arg(shown(fxmlfile), e.message()));
    }
    order.apply(demons, demonName);
    fdemonlist = std::move(demons);
}

void TDatafile::appendWeapons(TWeaponDataArray &list, platform::XmlDocument *doc)
{
    pugi::xml_node internal = xml::childNode(doc->documentElement(), QStringLiteral("internal"));
    pugi::xml_node weapons = xml::childNode(internal, QStringLiteral("weapons"));
    for (pugi::xml_node w = weapons.first_child(); w; w = w.next_sibling()) {
        // Blanks alone as all that `weapons` holds are no weapon.
        if (w.type() == pugi::node_pcdata && trimBlanks(QString::fromUtf8(w.value())).isEmpty())
            continue;
        list.append(TWeaponData{nodeText(w), attrText(w, "tp")});
    }
}

TWeaponDataArray TDatafile::getWeapons()
{
    TWeaponDataArray list;
    appendWeapons(list, xml);
    appendWeapons(list, userxml);
    return list;
}

void TDatafile::readShippedDemons(TDemonArray &list, NameOrder &order, TDemon::SharedTexts &shared)
{
    pugi::xml_node root = xml->documentElement();
    pugi::xml_node demons = root.child("demons");
    if (!demons) {
        root.append_child("demons");
        return;
    }
    // No counting walk ahead of the reading: a walk over nodes that are no
    // longer in the cache costs more than letting the lists grow.
    for (pugi::xml_node n = demons.first_child(); !isNull(n); n = n.next_sibling()) {
        if (isDemonNode(n)) {
            list.push_back(TDemon::readNode(n, &shared));
            order.set(qsizetype(list.size()) - 1, list.back()->Name());
        }
    }
}

void TDatafile::mergeUserDemons(TDemonArray &list, NameOrder &order, TDemon::SharedTexts &shared)
{
    pugi::xml_node root = userxml->documentElement();
    pugi::xml_node demons = root.child("demons");
    pugi::xml_node first = demons.first_child();
    while (first && !isDemonNode(first))
        first = first.next_sibling();
    if (!demons)
        root.append_child("demons");
    if (!first)
        return;

    // The first demon of each name (letters A to Z without regard to case),
    // as a search from the start of the list finds it.
    QHash<FoldedName, qsizetype> firstOfName;
    firstOfName.reserve(qsizetype(list.size()));
    for (qsizetype i = qsizetype(list.size()) - 1; i >= 0; --i)
        firstOfName.insert(FoldedName{list[size_t(i)]->Name()}, i);

    for (pugi::xml_node n = first; !isNull(n); n = n.next_sibling()) {
        if (!isDemonNode(n))
            continue;
        std::unique_ptr<TDemon> d = TDemon::readNode(n, &shared);
        d->fUserEdited = true;
        const FoldedName key{d->Name()};
        const auto it = firstOfName.constFind(key);
        if (it != firstOfName.constEnd()) {
            order.set(it.value(), d->Name());
            std::unique_ptr<TDemon> &slot = list[size_t(it.value())];
            d->fOriginal = std::move(slot);
            slot = std::move(d);
        } else {
            order.set(qsizetype(list.size()), d->Name());
            firstOfName.insert(key, qsizetype(list.size()));
            list.push_back(std::move(d));
        }
    }
}

TDemonArray TDatafile::getDemons()
{
    TDemonArray list;
    NameOrder order;
    TDemon::SharedTexts shared;
    readShippedDemons(list, order, shared);
    mergeUserDemons(list, order, shared);
    order.apply(list, demonName);
    return list;
}

TFighterDataArray TDatafile::getFighters()
{
    TFighterDataArray list;
    pugi::xml_node root = userxml->documentElement();
    pugi::xml_node fighters = root.child("fighters");
    if (!fighters) {
        root.append_child("fighters");
        return list;
    }
    for (pugi::xml_node n = fighters.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element || !localNameIs(n.name(), "fighter", true))
            continue;
        auto f = std::make_unique<TFighterData>();
        f->setId(n);
        f->loadFromXml();
        list.push_back(std::move(f));
    }
    return list;
}

void TDatafile::Save()
{
    if (!m_userFileLoaded)
        throw platform::EInOutError(
            QStringLiteral("Die Benutzerdatei \"%1\" konnte nicht geladen werden und wird deshalb nicht "
                           "überschrieben. Die Änderungen wurden nicht gespeichert.")
                .arg(shown(fxmlUserfile)));

    platform::fileio::makeFolder(QFileInfo(fxmlUserfile).absolutePath());

    const pugi::xml_node userDoc = userxml->doc();
    for (std::unique_ptr<TDemon> &slot : fdemonlist) {
        TDemon *d = slot.get();
        // A demon equal to its original gives its place back. The original
        // may be a user demon itself (two user demons of one name), which is
        // then dealt with in the same save, so that one save leaves a file
        // that the next save does not change.
        while (d && d->fUserEdited && d->equalsOriginal()) {
            d->deleteFromFile();
            std::unique_ptr<TDemon> original = std::move(d->fOriginal);
            slot = std::move(original); // frees the demon
            d = slot.get();
        }
        if (!d || !d->fUserEdited)
            continue;
        // A demon without an element in the per-user document gets a new one.
        if (!d->fNode || d->fNode.root() != userDoc) {
            pugi::xml_node demons = xml::childNode(userxml->documentElement(), QStringLiteral("demons"));
            d->fNode = demons.append_child("demon");
        }
        d->writeToNode();
    }

    userxml->saveToFile(fxmlUserfile);
}

void TDatafile::setDemonLength(int l)
{
    fdemonlist.resize(size_t(qMax(0, l)));
}

void TDatafile::addFighter(std::unique_ptr<TFighterData> f)
{
    if (!f)
        return;
    pugi::xml_node fighters = xml::childNode(userxml->documentElement(), QStringLiteral("fighters"));
    f->setId(fighters.append_child("fighter"));
    updateFighter(f.get());
    fFighterlist.push_back(std::move(f));
}

void TDatafile::updateFighter(TFighterData *f)
{
    if (!f)
        return;
    pugi::xml_node n = f->Id();
    if (!n)
        return;
    setAttribute(n, "name", f->Name());
    auto setChild = [&](const QString &name, int value) {
        xml::setText(findOrAddChild(n, name), QString::number(value));
    };
    setChild(QStringLiteral("lep"), f->LepMax());
    setChild(QStringLiteral("aup"), f->AuPMax());
    if (f->AsPMax() > 0)
        setChild(QStringLiteral("asp"), f->AsPMax());
    else if (pugi::xml_node asp = n.child("asp"))
        n.remove_child(asp);
    const pugi::xml_node weapon = findOrAddChild(n, QStringLiteral("weapon"));
    setAttribute(weapon, "at", f->weapon().at);
    setAttribute(weapon, "pa", f->weapon().pa);
    setAttribute(weapon, "tp", f->weapon().tp);
    xml::setText(weapon, f->weapon().name);
    setChild(QStringLiteral("ini"), f->ini());
    setChild(QStringLiteral("rs"), f->RS());
    setChild(QStringLiteral("ws"), f->Ws());
    if (f->hasAdditionalActions() && !f->AdditionalActions().isEmpty())
        xml::setText(findOrAddChild(n, QStringLiteral("aktionen")), joinIntList(f->AdditionalActions()));
    else if (pugi::xml_node a = n.child("aktionen"))
        n.remove_child(a);
}

void TDatafile::updateFighter(std::unique_ptr<TFighterData> f, int pos)
{
    if (!f || pos < 0 || size_t(pos) >= fFighterlist.size())
        return;
    std::unique_ptr<TFighterData> &slot = fFighterlist[size_t(pos)];
    if (slot.get() == f.get()) {
        // The same object: just write it.
        (void)f.release();
    } else {
        f->setId(slot->Id());
        slot = std::move(f);
    }
    updateFighter(slot.get());
}

void TDatafile::deleteFighter(int pos)
{
    if (pos < 0 || size_t(pos) >= fFighterlist.size())
        return;
    std::unique_ptr<TFighterData> f = std::move(fFighterlist[size_t(pos)]);
    fFighterlist.erase(fFighterlist.begin() + pos);
    if (pugi::xml_node n = f->Id())
        n.parent().remove_child(n);
}
