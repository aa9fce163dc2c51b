#pragma once

// What the tests of the fight share: the fighter template they add.

#include "core/fighterdata.h"

#include <QList>
#include <QString>

namespace fighttest {

// Points beyond the usual LeP 30 / AuP 30 / no AsP.
struct Points {
    int aup = 30;
    int asp = 0;
};

// A template with a sabre (1W6+3, AT 12, PA 10), 30 LeP, RS 2, WS 7, the
// given INI and points, and one extra action per INI modifier in extra.
inline TFighterData tmpl(const QString &name, int ini = 10, QList<int> extra = {}, Points points = {})
{
    TFighterData d;
    d.setName(name);
    d.setLepMax(30);
    d.setLep(30);
    d.setAuPMax(points.aup);
    d.setAuP(points.aup);
    if (points.asp != 0) {
        d.setAsPMax(points.asp);
        d.setAsP(points.asp);
    }
    d.setWeapon(TFighterWeapon{.name = QStringLiteral("Säbel"), .tp = QStringLiteral("1W6+3"), .at = 12, .pa = 10});
    d.setIni(ini);
    d.setRS(2);
    d.setWs(7);
    for (int m : extra)
        d.addAction(m);
    return d;
}

} // namespace fighttest
