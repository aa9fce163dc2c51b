#include "fighterdata.h"

#include "platform/errors.h"
#include "platform/xmldoc.h"

using platform::trimBlanks;
using platform::xml::attrText;
using platform::xml::equals;
using platform::xml::isNull;
using platform::xml::nodeText;
using platform::xml::simpleText;
using platform::xml::toInt;
namespace xml = platform::xml;

const QList<int> &TFighterData::AdditionalActions() const
{
    static const QList<int> none;
    return fadditionalActions ? *fadditionalActions : none;
}

void TFighterData::addAction(int inimod)
{
    if (!fadditionalActions)
        fadditionalActions.emplace();
    fadditionalActions->append(inimod);
}

namespace {

// The numbers of an `aktionen` text written as the program writes it
// ("2,-3": numbers of up to nine digits, commas, nothing else), read on the
// UTF-8 text into an empty list; false, with the list left empty, for any
// other text, which parseIntList reads.
bool readPlainIntList(QList<int> &list, const char *text)
{
    const char *p = text;
    if (!*p)
        return false;
    for (;;) {
        int value = 0;
        if (platform::xml::readShortDecimal(p, value) == 0 || (*p != ',' && *p != '\0')) {
            list.clear();
            return false;
        }
        list.append(value);
        if (*p == '\0')
            return true;
        ++p;
    }
}

} // namespace

void TFighterData::loadFromXml()
{
    pugi::xml_node n = fId;
    fName = attrText(n, "name");

    // The children in one pass; the first of a name counts.
    pugi::xml_node lep, aup, asp, weapon, ini, rs, ws, aktionen;
    for (pugi::xml_node c = n.first_child(); !isNull(c); c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        const char *cn = c.name();
        pugi::xml_node *slot = nullptr;
        switch (cn[0]) {
        case 'l': slot = equals(cn, "lep") ? &lep : nullptr; break;
        case 'a':
            slot = equals(cn, "aup") ? &aup : equals(cn, "asp") ? &asp : equals(cn, "aktionen") ? &aktionen : nullptr;
            break;
        case 'w': slot = equals(cn, "weapon") ? &weapon : equals(cn, "ws") ? &ws : nullptr; break;
        case 'i': slot = equals(cn, "ini") ? &ini : nullptr; break;
        case 'r': slot = equals(cn, "rs") ? &rs : nullptr; break;
        default: break;
        }
        if (slot && isNull(*slot))
            *slot = c;
    }

    auto fail = [&](const QString &what, const platform::EConvertError &e) {
        return platform::EConvertError(
            QStringLiteral("Kämpfervorlage \"%1\", %2: %3").arg(fName, what, e.message()));
    };
    // Children other than asp and aktionen are reached by name, so a missing
    // one is created empty and then fails the conversion.
    auto childInt = [&](pugi::xml_node &c, const char *name) {
        if (isNull(c))
            c = n.append_child(name);
        try {
            const char *text = simpleText(c);
            return text ? toInt(text) : toInt(nodeText(c).toUtf8().constData());
        } catch (const platform::EConvertError &e) {
            throw fail(QStringLiteral("Element \"%1\"").arg(QLatin1String(name)), e);
        }
    };

    fLePMax = childInt(lep, "lep");
    fAuPMax = childInt(aup, "aup");
    fAsPMax = isNull(asp) ? 0 : childInt(asp, "asp");
    fLeP = fLePMax;
    fAuP = fAuPMax;
    fAsP = fAsPMax;

    if (isNull(weapon))
        weapon = n.append_child("weapon");
    fWeapon.name = nodeText(weapon);
    // The weapon's attributes in one pass; the first of a name counts.
    const char *tp = nullptr, *at = nullptr, *pa = nullptr;
    for (pugi::xml_attribute a = weapon.first_attribute(); !isNull(a); a = a.next_attribute()) {
        const char *an = a.name();
        const char **slot = equals(an, "tp") ? &tp : equals(an, "at") ? &at : equals(an, "pa") ? &pa : nullptr;
        if (slot && !*slot)
            *slot = a.value();
    }
    fWeapon.tp = QString::fromUtf8(tp ? tp : "");
    auto weaponInt = [&](const char *value, const char *name) {
        try {
            return toInt(value ? value : "");
        } catch (const platform::EConvertError &e) {
            throw fail(QStringLiteral("Attribut \"%1\" der Waffe").arg(QLatin1String(name)), e);
        }
    };
    fWeapon.at = weaponInt(at, "at");
    fWeapon.pa = weaponInt(pa, "pa");

    fIni = childInt(ini, "ini");
    fRS = childInt(rs, "rs");
    fWS = childInt(ws, "ws");

    if (!isNull(aktionen)) {
        QList<int> list;
        const char *text = simpleText(aktionen);
        if (!text || !readPlainIntList(list, text)) {
            try {
                parseIntList(list, nodeText(aktionen));
            } catch (const platform::EConvertError &e) {
                throw fail(QStringLiteral("Element \"aktionen\""), e);
            }
        }
        fadditionalActions = std::move(list);
    }
}

void parseIntList(QList<int> &list, const QString &text)
{
    // Entries end at a comma or at a blank or control character; blanks
    // around entries are skipped; ",," and a comma at the end give an empty
    // entry, which is no number.
    const qsizetype n = text.size();
    auto isBlank = [&](qsizetype i) { return i < n && text.at(i).unicode() >= 1 && text.at(i).unicode() <= 32; };
    QStringList entries;
    qsizetype p = 0;
    while (isBlank(p))
        ++p;
    while (p < n && text.at(p).unicode() != 0) {
        const qsizetype start = p;
        while (p < n && text.at(p).unicode() > 32 && text.at(p) != u',')
            ++p;
        entries.append(text.mid(start, p - start));
        while (isBlank(p))
            ++p;
        if (p < n && text.at(p) == u',') {
            if (p + 1 >= n || text.at(p + 1).unicode() == 0)
                entries.append(QString());
            do
                ++p;
            while (isBlank(p));
        }
    }
    for (const QString &e : std::as_const(entries))
        list.append(platform::strToInt(trimBlanks(e)));
}

QString joinIntList(const QList<int> &list)
{
    QString s;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            s += u',';
        s += QString::number(list.at(i));
    }
    return s;
}

pugi::xml_node findOrAddChild(pugi::xml_node parent, const QString &name)
{
    return xml::childNode(parent, name);
}
