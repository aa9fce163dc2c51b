#include "fighterdata.h"

#include "datafileio.h"
#include "platform/errors.h"

using namespace datafileio;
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

void TFighterData::loadFromXml()
{
    const pugi::xml_node n = fId;
    fName = attrText(n, "name");

    auto fail = [&](const QString &what, const platform::EConvertError &e) {
        return platform::EConvertError(
            QStringLiteral("Kämpfervorlage \"%1\", %2: %3").arg(fName, what, e.message()));
    };
    // Children other than asp and aktionen are reached by name, so a missing
    // one is created empty and then fails the conversion.
    auto childInt = [&](const char *name) {
        const pugi::xml_node c = xml::childNode(n, QLatin1String(name));
        try {
            return toInt(nodeText(c).toUtf8().constData());
        } catch (const platform::EConvertError &e) {
            throw fail(QStringLiteral("Element \"%1\"").arg(QLatin1String(name)), e);
        }
    };

    fLePMax = childInt("lep");
    fAuPMax = childInt("aup");
    fAsPMax = n.child("asp") ? childInt("asp") : 0;
    fLeP = fLePMax;
    fAuP = fAuPMax;
    fAsP = fAsPMax;

    const pugi::xml_node w = xml::childNode(n, QStringLiteral("weapon"));
    fWeapon.name = nodeText(w);
    fWeapon.tp = attrText(w, "tp");
    auto weaponInt = [&](const char *name) {
        try {
            return toInt(w.attribute(name).value());
        } catch (const platform::EConvertError &e) {
            throw fail(QStringLiteral("Attribut \"%1\" der Waffe").arg(QLatin1String(name)), e);
        }
    };
    fWeapon.at = weaponInt("at");
    fWeapon.pa = weaponInt("pa");

    fIni = childInt("ini");
    fRS = childInt("rs");
    fWS = childInt("ws");

    if (const pugi::xml_node a = n.child("aktionen")) {
        QList<int> list;
        try {
            parseIntList(list, nodeText(a));
        } catch (const platform::EConvertError &e) {
            throw fail(QStringLiteral("Element \"aktionen\""), e);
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
