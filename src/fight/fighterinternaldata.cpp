/*
 * Writes a combatant's snapshot (life, stamina and astral points, weapon, initiative, the values
 * written as "rs" and "ws", eight wound zones, extra actions and status effects) into an XML node
 * and reads it back. Writing reuses existing child elements through getOrAddChild and overwrites
 * their text and attributes, but drops and rebuilds the "aktionen" and "statuslist" elements.
 * Reading goes through Reader, which throws EConvertError naming the combatant and the place. It
 * reads into a fresh copy that replaces the object only once everything has been read.
 * setActionArray and setStatusArray copy the panel's lists into the arrays that are written.
 */
#include "fight/fighterinternaldata.h"

#include "core/datafile.h"
#include "platform/errors.h"
#include "platform/xmldoc.h"

#include <algorithm>
#include <charconv>

using platform::xml::attrText;
using platform::xml::localNameIs;
using platform::xml::nodeText;
using platform::xml::setAttribute;
using platform::xml::simpleText;
using platform::xml::toInt;

namespace {

// A decimal number as UTF-8 text, without an allocation.
struct Decimal {
    // std::to_chars writes no terminator, so one byte is kept free and '\0' goes where the digits
    // end. Sixteen bytes hold any 32-bit int, for example -2147483648 (11 characters).
    explicit Decimal(int v) { *std::to_chars(buf, buf + sizeof buf - 1, v).ptr = '\0'; }
    char buf[16];
    operator const char *() const { return buf; }
};

void setInt(pugi::xml_node n, const char *name, int v)
{
    setAttribute(n, name, v);
}

// Every child goes first, elements included, so rewriting leaves one text node instead of adding a
// second value beside the old one.
void setText(pugi::xml_node n, const char *text)
{
    while (n.first_child())
        n.remove_child(n.first_child());
    n.append_child(pugi::node_pcdata).set_value(text);
}

// The UTF-8 temporary lives until the end of the full expression, so constData stays valid for the
// whole call.
void setText(pugi::xml_node n, const QString &text)
{
    setText(n, text.toUtf8().constData());
}

// An existing attribute is overwritten rather than appended again, so writing twice leaves one
// attribute.
void setFlag(pugi::xml_node n, const char *name, bool b)
{
    pugi::xml_attribute a = n.attribute(name);
    if (!a)
        a = n.append_attribute(name);
    a.set_value(b ? "1" : "0");
}

// Reads the numbers of one "fighterdata" element; every failure names the
// combatant and the place ("Element \"lep\"", "Element \"aktion\" Nr. 2").
class Reader {
public:
    explicit Reader(const QString &name) : m_name(name) {}

    // An element of the snapshot; nr counts actions and status effects from 1.
    struct Where {
        const char *element;
        int nr = 0;
        QString text() const
        {
            const QString e = QStringLiteral("Element \"%1\"").arg(QLatin1String(element));
            return nr > 0 ? e + QStringLiteral(" Nr. %1").arg(nr) : e;
        }
    };

    // A missing element throws, for example Kämpfer "X": Das Element "lep" fehlt.
    pugi::xml_node child(pugi::xml_node n, const char *name) const
    {
        const pugi::xml_node c = n.child(name);
        if (!c)
            fail(QStringLiteral(": Das Element \"%1\" fehlt.").arg(QLatin1String(name)));
        return c;
    }

    // When simpleText gives a pointer, toInt converts it directly; otherwise the node's whole text
    // goes through strToInt. A conversion error is thrown again with the place, as in Kämpfer "X",
    // Element "aktion" Nr. 2: followed by the original message.
    int text(pugi::xml_node n, Where where) const
    {
        const char *t = simpleText(n);
        try {
            return t ? toInt(t) : platform::strToInt(nodeText(n));
        } catch (const platform::EConvertError &e) {
            fail(QStringLiteral(", %1: %2").arg(where.text(), e.message()));
        }
    }

    // A missing attribute is an error, never a default of 0.
    int attr(pugi::xml_node n, const char *name, Where where) const
    {
        const pugi::xml_attribute a = n.attribute(name);
        if (!a)
            fail(QStringLiteral(", %1: Das Attribut \"%2\" fehlt.").arg(where.text(), QLatin1String(name)));
        try {
            return toInt(a.value());
        } catch (const platform::EConvertError &e) {
            fail(QStringLiteral(", %1, Attribut \"%2\": %3").arg(where.text(), QLatin1String(name), e.message()));
        }
    }

private:
    // Being noreturn lets text and attr end after their catch blocks without a return.
    [[noreturn]] void fail(const QString &what) const
    {
        throw platform::EConvertError(QStringLiteral("Kämpfer \"%1\"").arg(m_name) + what);
    }

    QString m_name;
};

} // namespace

// Only inimod and available are kept for each action, in list order.
void TFighterInternalData::setActionArray(const std::vector<std::unique_ptr<TAktion>> &list)
{
    ActionArray.clear();
    ActionArray.reserve(qsizetype(list.size()));
    for (const auto &a : list)
        ActionArray.append(TAktionInternal{.inimod = a->inimod, .available = a->available});
}

void TFighterInternalData::setStatusArray(const std::vector<TStatus> &list)
{
    StatusArray = QList<TStatus>(list.begin(), list.end());
}

// The wound attributes w0 to w7 and the single elements are updated in place, so other attributes
// on those elements and other children of the node stay.
void TFighterInternalData::WriteToXML(pugi::xml_node xmlnode) const
{
    setAttribute(xmlnode, "name", kname);

    auto points = [&](const char *name, int value, int max) {
        pugi::xml_node c = getOrAddChild(xmlnode, name);
        setText(c, Decimal(value));
        setInt(c, "max", max);
    };
    points("lep", LeP, LePMax);
    points("aup", AuP, AuPMax);
    points("asp", AsP, AsPMax);

    pugi::xml_node w = getOrAddChild(xmlnode, "weapon");
    setInt(w, "at", weapon.at);
    setInt(w, "pa", weapon.pa);
    setAttribute(w, "tp", weapon.tp);
    setText(w, weapon.name);

    pugi::xml_node ini = getOrAddChild(xmlnode, "ini");
    setInt(ini, "basis", IniBasis);
    setInt(ini, "dice", IniDice);
    setInt(ini, "mod", IniMod);

    setText(getOrAddChild(xmlnode, "rs"), Decimal(RS));
    setText(getOrAddChild(xmlnode, "ws"), Decimal(WS));

    pugi::xml_node wunden = getOrAddChild(xmlnode, "wunden");
    static const char *const kZoneAttrs[8] = {"w0", "w1", "w2", "w3", "w4", "w5", "w6", "w7"};
    for (size_t k = 0; k < 8; ++k)
        setInt(wunden, kZoneAttrs[k], Wunden[k]);

    // remove_child by name drops the first child of that name before a fresh list is appended at
    // the end of the node.
    xmlnode.remove_child("aktionen");
    pugi::xml_node aktionen = xmlnode.append_child("aktionen");
    for (const TAktionInternal &a : ActionArray) {
        pugi::xml_node c = aktionen.append_child("aktion");
        setFlag(c, "available", a.available);
        setText(c, Decimal(a.inimod));
    }

    xmlnode.remove_child("statuslist");
    pugi::xml_node statuslist = xmlnode.append_child("statuslist");
    for (const TStatus &s : StatusArray) {
        pugi::xml_node c = statuslist.append_child("status");
        setText(c, s.name);
        setInt(c, "aktionen", s.aktionen);
        setInt(c, "inimod", s.inimod);
        setInt(c, "atmod", s.atmod);
        setInt(c, "pamod", s.pamod);
        setFlag(c, "canfight", s.canfight);
        setAttribute(c, "msg", s.endmsg);
        setInt(c, "zfw", s.zfw);
        setInt(c, "zfp", s.zfp);
    }
}

// Number is carried over from this object because no element holds it.
void TFighterInternalData::ReadFromXML(pugi::xml_node xmlnode)
{
    // Read into a copy: a failure leaves this snapshot as it was.
    TFighterInternalData d;
    d.Number = Number;
    d.kname = attrText(xmlnode, "name");
    // The name comes from attrText without a check, and every later error message quotes it.
    const Reader r(d.kname);

    auto points = [&](const char *name, int &value, int &max) {
        const pugi::xml_node c = r.child(xmlnode, name);
        const Reader::Where where{name};
        value = r.text(c, where);
        max = r.attr(c, "max", where);
    };
    points("lep", d.LeP, d.LePMax);
    points("aup", d.AuP, d.AuPMax);
    points("asp", d.AsP, d.AsPMax);

    const pugi::xml_node w = r.child(xmlnode, "weapon");
    d.weapon.name = nodeText(w);
    d.weapon.tp = attrText(w, "tp");
    d.weapon.at = r.attr(w, "at", Reader::Where{"weapon"});
    d.weapon.pa = r.attr(w, "pa", Reader::Where{"weapon"});

    const pugi::xml_node ini = r.child(xmlnode, "ini");
    d.IniBasis = r.attr(ini, "basis", Reader::Where{"ini"});
    d.IniDice = r.attr(ini, "dice", Reader::Where{"ini"});
    d.IniMod = r.attr(ini, "mod", Reader::Where{"ini"});

    d.RS = r.text(r.child(xmlnode, "rs"), Reader::Where{"rs"});
    d.WS = r.text(r.child(xmlnode, "ws"), Reader::Where{"ws"});

    const pugi::xml_node wunden = r.child(xmlnode, "wunden");
    static const char *const kZoneAttrs[8] = {"w0", "w1", "w2", "w3", "w4", "w5", "w6", "w7"};
    for (size_t k = 0; k < 8; ++k)
        d.Wunden[k] = quint8(std::clamp(r.attr(wunden, kZoneAttrs[k], Reader::Where{"wunden"}), 0, 255));

    // An absent "aktionen" element yields a null node with no children, so the list simply stays
    // empty. n counts only matching elements, so skipped nodes do not shift the numbers in
    // messages.
    int n = 0;
    for (pugi::xml_node c = xmlnode.child("aktionen").first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || !localNameIs(c.name(), "aktion", true))
            continue;
        const Reader::Where where{"aktion", ++n};
        d.ActionArray.append(TAktionInternal{.inimod = r.text(c, where),
                                             .available = strToFlag(attrText(c, "available"))});
    }

    n = 0;
    for (pugi::xml_node c = xmlnode.child("statuslist").first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || !localNameIs(c.name(), "status", true))
            continue;
        TStatus s;
        s.name = nodeText(c);
        const Reader::Where where{"status", ++n};
        s.aktionen = r.attr(c, "aktionen", where);
        s.inimod = r.attr(c, "inimod", where);
        s.atmod = r.attr(c, "atmod", where);
        s.pamod = r.attr(c, "pamod", where);
        // These flags and texts are read without Reader, so a failure here carries no combatant or
        // element prefix.
        s.canfight = strToFlag(attrText(c, "canfight"));
        s.endmsg = attrText(c, "msg");
        s.zfw = r.attr(c, "zfw", where);
        s.zfp = r.attr(c, "zfp", where);
        d.StatusArray.append(std::move(s));
    }

    *this = std::move(d);
}

// Returns the first child with this name, or appends a new one at the end when none exists.
pugi::xml_node getOrAddChild(pugi::xml_node node, const char *name)
{
    pugi::xml_node c = node.child(name);
    if (!c)
        c = node.append_child(name);
    return c;
}
