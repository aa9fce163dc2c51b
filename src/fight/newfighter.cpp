/*
 * Turns the "Neuer Kämpfer" panel's values into a TFighterData template and back, and keeps the
 * extra-action list sorted highest first. buildFighter checks the fields and parses AT:PA with
 * parseAtPa before filling the template. valuesOf runs the other way: it writes the AT:PA text
 * with atPaText and refills the action list through addMainAction, so the template's actions come
 * back sorted, without duplicates and without 0.
 */
#include "fight/newfighter.h"

#include <algorithm>

namespace fight {

namespace {

// Two places of the AT:PA text as a number: blanks around the digits are
// allowed, nothing else.
bool readHalf(const QString &text, int from, int &value)
{
    // mid takes at most two places, and a text shorter than from gives an empty half and so false;
    // with "8 :12" the first half "8 " trims to "8" and the second is "12".
    const QString half = text.mid(from, 2).trimmed();
    if (half.isEmpty())
        return false;
    for (QChar c : half)
        if (c < u'0' || c > u'9')
            return false;
    value = half.toInt();
    return true;
}

} // namespace

bool parseAtPa(const QString &text, int &at, int &pa)
{
    int a = 0;
    int p = 0;
    if (!readHalf(text, 0, a) || !readHalf(text, 3, p))
        return false;
    // at and pa are written only when both halves read, so a failed parse leaves the caller's
    // values as they were.
    at = a;
    pa = p;
    return true;
}

QString atPaText(int at, int pa)
{
    // clamp keeps the result at two places: 123 becomes "99", -5 becomes "00", and 8 becomes "08".
    auto two = [](int v) { return QString::number(std::clamp(v, 0, 99)).rightJustified(2, u'0'); };
    return two(at) + u':' + two(pa);
}

BuiltFighter buildFighter(const NewFighterValues &v)
{
    if (v.name.isEmpty())
        return {nullptr, QStringLiteral("Name ist leer!")};
    if (v.weapon.isEmpty())
        return {nullptr, QStringLiteral("Waffe ist leer!")};
    int at = 0;
    int pa = 0;
    if (!parseAtPa(v.atPa, at, pa))
        return {nullptr, QStringLiteral("AT/PA ausfüllen!")};

    auto f = std::make_unique<TFighterData>();
    f->setName(v.name);
    f->setLepMax(v.lep);
    f->setAuPMax(v.aup);
    f->setAsPMax(v.asp);
    f->setLep(v.lep);
    f->setAuP(v.aup);
    f->setAsP(v.asp);
    f->setWeapon(TFighterWeapon{.name = v.weapon, .tp = v.tp, .at = at, .pa = pa});
    f->setIni(v.ini);
    f->setRS(v.rs);
    f->setWs(v.ws);
    for (int a : v.actions)
        f->addAction(a);
    return {std::move(f), QString()};
}

void addMainAction(QList<int> &list, int v)
{
    if (v == 0)
        return;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i] == v)
            return;
        // Worked: adding -6 to {3, -4, -8} passes 3 and -4, stops at -8 and inserts before it,
        // giving {3, -4, -6, -8}.
        if (list[i] < v) {
            list.insert(i, v);
            return;
        }
    }
    list.append(v);
}

bool removeMainAction(QList<int> &list, int v)
{
    return list.removeOne(v);
}

QString actionCaption(int inimod)
{
    if (inimod > 0)
        return QStringLiteral("INI + ") + QString::number(inimod);
    // Negating through long long keeps the smallest int from overflowing; inimod 0 also lands here
    // and gives "INI - &0".
    const QString amount = QString::number(-static_cast<long long>(inimod));
    return inimod >= -9 ? QStringLiteral("INI - &") + amount : QStringLiteral("INI - ") + amount;
}

QList<ActionMenuItem> actionMenuItems(const QList<int> &list)
{
    QList<ActionMenuItem> items = {
        {.caption = QStringLiteral("INI - &4"), .tag = -4, .checked = list.contains(-4), .fixed = true},
        {.caption = QStringLiteral("INI - &8"), .tag = -8, .checked = list.contains(-8), .fixed = true},
    };
    for (int v : list)
        if (v != 0 && v != -4 && v != -8)
            items.append({.caption = actionCaption(v), .tag = v, .checked = true, .fixed = false});
    return items;
}

NewFighterValues valuesOf(const TFighterData &d)
{
    NewFighterValues v;
    v.name = d.Name();
    v.lep = d.LepMax();
    v.aup = d.AuPMax();
    v.asp = d.AsPMax();
    v.weapon = d.weapon().name;
    v.tp = d.weapon().tp;
    v.atPa = atPaText(d.weapon().at, d.weapon().pa);
    v.ini = d.ini();
    v.rs = d.RS();
    v.ws = d.Ws();
    for (int a : d.AdditionalActions())
        addMainAction(v.actions, a);
    return v;
}

int indexOfName(const QStringList &names, const QString &name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace fight
