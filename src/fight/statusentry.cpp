/*
 * Computes a status effect's duration in actions and its INI, AT and PA modifiers from the entered
 * ZfW and ZfP* by the linear rule of TStatusEntry, and holds the table of predefined effects the
 * dialog lists. Each get method works out its sum in long double and rounds it through
 * numbers::roundHalfAway. getAtMod and getPaMod mirror each other so that, with spreadAtPA, a
 * modifier given for only one side is split between both. CalcStatus gathers the four results and
 * the canfight flag into one StatusValues.
 */
#include "fight/statusentry.h"

#include "core/numbers.h"

namespace {

int rounded(long double x)
{
    return numbers::roundHalfAway(x);
}

} // namespace

bool TStatusEntry::needZfW() const
{
    // AT and PA have no ZfW coefficient, so only the actions and INI count here.
    return AktZfw != 0 || IniZfw != 0;
}

bool TStatusEntry::needZfP() const
{
    return AktZfP != 0 || IniZfP != 0 || AtZfP != 0 || PaZfP != 0;
}

bool TStatusEntry::entersAktionen() const
{
    return AktZfw == 0 && AktZfP == 0 && Akt == 0;
}

QString TStatusEntry::effectName() const
{
    return shortname.isEmpty() ? name : shortname;
}

int TStatusEntry::getAktionen(int zfw, int zfp) const
{
    // Worked: Corpofrigo with ZfP* 5 gives 5 x 2 = 10 actions; Blitz with ZfW 7 gives 7 x 0.5 =
    // 3.5, rounded away from zero to 4.
    return rounded(static_cast<long double>(zfw) * AktZfw + static_cast<long double>(zfp) * AktZfP + Akt);
}

int TStatusEntry::getIniMod(int zfw, int zfp) const
{
    return rounded(static_cast<long double>(zfw) * IniZfw + static_cast<long double>(zfp) * IniZfP + Ini);
}

int TStatusEntry::getAtMod(int, int zfp) const
{
    // When PA has neither coefficient nor constant, AT keeps the larger half of its own sum: Blitz
    // with ZfP* 7 gives a = -7 and AT -7 - (-3) = -4, while getPaMod gives PA -7 / 2 = -3.
    const int a = rounded(static_cast<long double>(zfp) * AtZfP + at);
    if (spreadAtPA) {
        if (PaZfP == 0 && pa == 0)
            return a - a / 2;
        if (AtZfP == 0 && at == 0)
            return rounded(static_cast<long double>(zfp) * PaZfP + pa) / 2;
    }
    return a;
}

int TStatusEntry::getPaMod(int, int zfp) const
{
    const int p = rounded(static_cast<long double>(zfp) * PaZfP + pa);
    if (spreadAtPA) {
        if (PaZfP == 0 && pa == 0)
            return rounded(static_cast<long double>(zfp) * AtZfP + at) / 2;
        if (AtZfP == 0 && at == 0)
            return p - p / 2;
    }
    return p;
}

// Each entry sets only the fields it needs; every other coefficient stays 0, canfight stays true
// and no message is preset, so "Am Boden" lasts 2 actions and changes nothing else. The "Zauber
// sprechen" entry's 7 and 12 pick out "<zaubername>": it begins after the seven characters of
// "Zauber " and is twelve characters long.
std::vector<TStatusEntry> BuildStatusList()
{
    // clang-format off
    return {
        {.name = QStringLiteral("Am Boden"), .shortname = QStringLiteral("am Boden"), .Akt = 2},
        {.name = QStringLiteral("Blitz dich find"), .shortname = QStringLiteral("Blitz"),
         .AktZfw = 0.5, .IniZfw = -1, .AtZfP = -1, .spreadAtPA = true},
        {.name = QStringLiteral("Böser Blick"), .shortname = QStringLiteral("Böser Blick"), .AktZfP = 40},
        {.name = QStringLiteral("Corpofesso Gliederschmerz"), .shortname = QStringLiteral("Corpofesso"), .AktZfP = 10},
        {.name = QStringLiteral("Corpofrigo Kälteschock"), .shortname = QStringLiteral("Corpofrigo"),
         .AktZfP = 2, .Ini = -4, .at = -4, .pa = -4},
        {.name = QStringLiteral("Dunkelheit"), .shortname = QStringLiteral("Dunkelheit"),
         .Akt = 200, .PaZfP = -0.5, .pa = -7, .spreadAtPA = true},
        {.name = QStringLiteral("Duplicatus Doppelbild"), .shortname = QStringLiteral("Duplicatus"), .AktZfP = 4},
        {.name = QStringLiteral("Höllenpein zerreiße dich"), .shortname = QStringLiteral("Höllenpein"),
         .AktZfP = 6, .canfight = false},
        {.name = QStringLiteral("Horriphobus Schreckgestalt"), .shortname = QStringLiteral("Horriphobus"), .AktZfP = 100},
        {.name = QStringLiteral("Karnifilo Raserei"), .shortname = QStringLiteral("Karnifilo"),
         .AktZfP = 10, .at = 5, .pa = -5},
        {.name = QStringLiteral("Paralysis starr wie Stein"), .shortname = QStringLiteral("Paralysis"),
         .AktZfP = 200, .canfight = false},
        {.name = QStringLiteral("Plumbumbarum schwerer Arm"), .shortname = QStringLiteral("Plumbumbarum"),
         .Akt = 10, .IniZfP = -1, .AtZfP = -1},
        {.name = QStringLiteral("Somnigravis (Ohnmacht)"), .shortname = QStringLiteral("Somnigravis"),
         .AktZfP = 2, .canfight = false},
        {.name = QStringLiteral("Umgefallen"), .shortname = QStringLiteral("am Boden"), .Akt = 2},
        // The duration is entered; the message's placeholder is selected so
        // that the spell's name is typed over it.
        {.name = QStringLiteral("Zauber sprechen"), .shortname = QStringLiteral("Zaubern"), .canfight = false,
         .msgText = QStringLiteral("Zauber <zaubername> fertig gezaubert!"), .msgSelStart = 7, .msgSelEnd = 12},
        {.name = QStringLiteral("Zwingtanz"), .shortname = QStringLiteral("Zwingtanz"), .AktZfP = 100, .canfight = false},
    };
    // clang-format on
}

namespace fight {

StatusValues CalcStatus(const TStatusEntry &entry, int zfw, int zfp)
{
    // canfight is taken from the entry unchanged and does not depend on ZfW or ZfP*; the AT and PA
    // getters ignore the zfw passed to them.
    return {.aktionen = entry.getAktionen(zfw, zfp),
            .inimod = entry.getIniMod(zfw, zfp),
            .atmod = entry.getAtMod(zfw, zfp),
            .pamod = entry.getPaMod(zfw, zfp),
            .canfight = entry.canfight};
}

} // namespace fight
