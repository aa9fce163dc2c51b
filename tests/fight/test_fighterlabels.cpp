// What a combatant panel's labels, editors and menus show, from tables of
// hand-worked combatants.

#include "fight/combatant.h"
#include "fight/fighterlabels.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using fight::Combatant;
using fight::LabelText;

namespace {

// With the defaults (LeP 30, no wounds, no status) a row of the tables only names what differs,
// through designated initializers.
struct Setup {
    int lep = 30;
    std::vector<std::pair<int, int>> wounds = {}; // zone, count
    std::vector<TStatus> status = {};
};

// Number 3, a weapon with AT/PA 12, INI base 10, dice 4 and mod 2 give the unhurt lines "3:", "12
// / 12" and "16 (10)" (10 + 4 + 2). Wounds are set zone by zone before the status effects are
// added.
Combatant make(const Setup &s)
{
    Combatant c;
    c.setNumber(3);
    c.setKname(QStringLiteral("Alrik"));
    c.setLeP(s.lep);
    c.setLePMax(30);
    c.setWeapon(TFighterWeapon{.name = QStringLiteral("Säbel"), .tp = QStringLiteral("1W6+3"), .at = 12, .pa = 12});
    c.setIniBasis(10);
    c.setIniDice(4);
    c.setIniMod(2);
    for (auto [zone, count] : s.wounds)
        c.setWound(zone, count);
    for (const TStatus &st : s.status)
        c.AddStatus(st);
    return c;
}

// This makes a 3-action status that forbids fighting. It appears in hints as "Kampfunfähig: name"
// and in the status hint as "(3 Akt): kampfunfähig".
TStatus unableToFight(const char *name)
{
    TStatus s = makeStatus(QString::fromUtf8(name), 3);
    s.canfight = false;
    return s;
}

// Sets the INI, AT and PA modifiers. A 0 modifier is left out of the status hint and shows as "AT
// 0" or "PA 0" in the AT/PA hint.
TStatus withMods(const char *name, int aktionen, int ini, int at, int pa)
{
    TStatus s = makeStatus(QString::fromUtf8(name), aktionen);
    s.inimod = ini;
    s.atmod = at;
    s.pamod = pa;
    return s;
}

// ---------------------------------------------------------------------------
// Name line

struct NameCase {
    const char *what;
    Setup setup;
    // An empty state leaves the name line with no bracketed part.
    const char *state; // "" for none
    const char *hint;
};

std::ostream &operator<<(std::ostream &os, const NameCase &c)
{
    return os << c.what;
}

class NameLine : public ::testing::TestWithParam<NameCase> {};

// In the table, the bracketed state follows the last hint line. With head wounds and LeP 3, for
// example, the state is Bewusstlos although the LeP line comes first. Hint lines are joined with
// "\r\n". Arm states start at 3 wounds, "Kampfunfähig" covers LeP 1 to 5, and 0 and below count as
// dying.
TEST_P(NameLine, ShowsTheLastStateAndEveryConditionInTheHint)
{
    const NameCase &c = GetParam();
    const LabelText t = fight::nameLabel(make(c.setup));
    QString text = QStringLiteral("<b>3:</b> Alrik");
    // The state is tested as a C string, and its first character decides whether the bracketed
    // part is added.
    if (*c.state)
        text += QStringLiteral("   <I>(") + QString::fromUtf8(c.state) + QStringLiteral(")</I>");
    EXPECT_EQ(t.text, text);
    EXPECT_EQ(t.hint, QString::fromUtf8(c.hint));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, NameLine, ::testing::Values(
    NameCase{"healthy", {}, "", ""},
    NameCase{"two wounds in an arm are no state", {.wounds = {{4, 2}}}, "", ""},
    NameCase{"left arm", {.wounds = {{4, 3}}}, "l. Arm handlungsunfähig",
             "Linker Arm handlungsunfähig: 3Wunden am linken Arm "},
    NameCase{"right arm", {.wounds = {{5, 4}}}, "r. Arm handlungsunfähig",
             "Rechter Arm handlungsunfähig: 4Wunden am rechten Arm "},
    NameCase{"both arms", {.wounds = {{4, 3}, {5, 5}}}, "Arme handlungsunfähig",
             "Arme handlungsunfähig: 3Wunden am linken und 5 am rechten Arm "},
    NameCase{"a leg", {.wounds = {{7, 3}}}, "Kampfunfähig",
             "Kampfunfähig: 0Wunden am linken und 3 am rechten Bein "},
    NameCase{"LeP 5", {.lep = 5}, "Kampfunfähig", "Kampfunfähig: LeP unter 5 "},
    NameCase{"LeP 6", {.lep = 6}, "", ""},
    NameCase{"LeP 1", {.lep = 1}, "Kampfunfähig", "Kampfunfähig: LeP unter 5 "},
    NameCase{"dying at 0 has only the dying line", {.lep = 0}, "sterbend", "Sterbend: LeP unter 0 "},
    NameCase{"dying below 0", {.lep = -4}, "sterbend", "Sterbend: LeP unter 0 "},
    NameCase{"head and low LeP: head wins, LeP line first", {.lep = 3, .wounds = {{1, 3}}}, "Bewusstlos",
             "Kampfunfähig: LeP unter 5 \r\nBewusstlos: 3 am Kopf "},
    NameCase{"chest and belly", {.wounds = {{2, 3}, {3, 4}}}, "Bewusstlos",
             "Bewusstlos: 3 an der Brust \r\nBewusstlos: 4 am Bauch "},
    NameCase{"status effects that forbid fighting, in list order",
             {.status = {unableToFight("Paralysis"), makeStatus(QStringLiteral("Blitz"), 1), unableToFight("Bannbaladin")}},
             "Kampfunfähig", "Kampfunfähig: Bannbaladin\r\nKampfunfähig: Paralysis"},
    NameCase{"everything: arm, leg, status, head, dying",
             {.lep = -1, .wounds = {{1, 3}, {5, 3}, {6, 3}}, .status = {unableToFight("Schlaf")}},
             "sterbend",
             "Rechter Arm handlungsunfähig: 3Wunden am rechten Arm \r\n"
             "Kampfunfähig: 3Wunden am linken und 0 am rechten Bein \r\n"
             "Kampfunfähig: Schlaf\r\n"
             "Bewusstlos: 3 am Kopf \r\n"
             "Sterbend: LeP unter 0 "}));
// clang-format on

TEST(NameLine, EscapesTheNameButNotTheHint)
{
    // The name is HTML-escaped in the label: <, >, & and " become entities. The status name
    // reaches the hint unchanged.
    Combatant c = make({.status = {unableToFight("<Bann> & Co")}});
    c.setKname(QStringLiteral("<b>Ork</b> & \"Sohn\""));
    const LabelText t = fight::nameLabel(c);
    EXPECT_EQ(t.text, QStringLiteral("<b>3:</b> &lt;b&gt;Ork&lt;/b&gt; &amp; &quot;Sohn&quot;   <I>(Kampfunfähig)</I>"));
    EXPECT_EQ(t.hint, QStringLiteral("Kampfunfähig: <Bann> & Co"));
}

// ---------------------------------------------------------------------------
// AT/PA, weapon, INI, wounds

struct ValuesCase {
    const char *what;
    Setup setup;
    // These are the expected AT/PA label text and hint.
    const char *atPa;
    const char *atPaHint;
    // These are the expected INI label text and hint. A changed value adds a "Vorher" line with
    // the unmodified value.
    const char *ini;
    const char *iniHint;
};

std::ostream &operator<<(std::ostream &os, const ValuesCase &c)
{
    return os << c.what;
}

class ValueLines : public ::testing::TestWithParam<ValuesCase> {};

// The colour is passed without '#' and appears as "#BF0000" only where a wound or status changes a
// value. Traces: one chest wound gives 12 - 1 = 11 for AT and PA; one head wound gives base 10 - 2
// = 8 and INI 16 - 2 = 14; Axxeleratus gives 16 + 3 = 19 with the base unchanged.
TEST_P(ValueLines, HighlightWhatWoundsAndStatusEffectsChange)
{
    const ValuesCase &c = GetParam();
    const Combatant f = make(c.setup);
    EXPECT_EQ(fight::atPaLabel(f, QStringLiteral("BF0000")), (LabelText{QString::fromUtf8(c.atPa), QString::fromUtf8(c.atPaHint)}));
    EXPECT_EQ(fight::iniLabel(f, QStringLiteral("BF0000")), (LabelText{QString::fromUtf8(c.ini), QString::fromUtf8(c.iniHint)}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ValueLines, ::testing::Values(
    ValuesCase{"unhurt", {},
               "<B>AT/PA</B><IND x=\"40\">12 / 12", "AT: 12, PA: 12",
               "<b>INI</b><IND x=\"40\">16 (10)", "INI: 16, INI-Basis: 10"},
    ValuesCase{"a chest wound lowers AT and PA, not INI", {.wounds = {{2, 1}}},
               "<B>AT/PA</B><IND x=\"40\"><FONT color=\"#BF0000\">11 / 11</FONT>", "AT -1, PA -1\r\nVorher: AT: 12, PA: 12",
               "<b>INI</b><IND x=\"40\">16 (10)", "INI: 16, INI-Basis: 10"},
    ValuesCase{"a status effect on PA only", {.status = {withMods("Schildspalter", 2, 0, 0, -2)}},
               "<B>AT/PA</B><IND x=\"40\"><FONT color=\"#BF0000\">12 / 10</FONT>", "AT 0, PA -2\r\nVorher: AT: 12, PA: 12",
               "<b>INI</b><IND x=\"40\">16 (10)", "INI: 16, INI-Basis: 10"},
    ValuesCase{"a raise shows without plus sign", {.status = {withMods("Attributo", 2, 0, 3, 0)}},
               "<B>AT/PA</B><IND x=\"40\"><FONT color=\"#BF0000\">15 / 12</FONT>", "AT 3, PA 0\r\nVorher: AT: 12, PA: 12",
               "<b>INI</b><IND x=\"40\">16 (10)", "INI: 16, INI-Basis: 10"},
    ValuesCase{"a head wound lowers the INI base", {.wounds = {{1, 1}}},
               "<B>AT/PA</B><IND x=\"40\">12 / 12", "AT: 12, PA: 12",
               "<b>INI</b><IND x=\"40\"><FONT color=\"#BF0000\">14 (8)</FONT>", "INI: 14, INI-Basis: 8\r\nVorher: 16 (10)"},
    ValuesCase{"a status effect on INI", {.status = {withMods("Axxeleratus", 5, 3, 0, 0)}},
               "<B>AT/PA</B><IND x=\"40\">12 / 12", "AT: 12, PA: 12",
               "<b>INI</b><IND x=\"40\"><FONT color=\"#BF0000\">19 (10)</FONT>", "INI: 19, INI-Basis: 10\r\nVorher: 16 (10)"}));
// clang-format on

TEST(WeaponLine, EscapesTheWeaponInTheLabelOnly)
{
    // The TP and the name are escaped in the label only; the hint lists the name and then the TP,
    // unescaped.
    const LabelText t = fight::weaponLabel({.name = QStringLiteral("Kurz<schwert>"), .tp = QStringLiteral("1W6+2&"), .at = 1, .pa = 2});
    EXPECT_EQ(t.text, QStringLiteral("<b>TP</b> 1W6+2&amp;<IND x=\"60\"><FONT size=\"7\">(Kurz&lt;schwert&gt;)</FONT>"));
    EXPECT_EQ(t.hint, QStringLiteral("Kurz<schwert>\r\nTP: 1W6+2&"));
}

TEST(WoundsLine, ListsEachWoundedZoneWithItsPenalty)
{
    // Without wounds the label reads 0 and the hint is empty.
    EXPECT_EQ(fight::woundsLabel(make({})), (LabelText{QStringLiteral("<b>Wunden</b> 0"), QString()}));
    // Zone 0 counts in the total but has no line of its own.
    const LabelText t = fight::woundsLabel(make({.wounds = {{0, 1}, {6, 3}, {2, 1}, {1, 2}}}));
    // The total is 1 + 3 + 1 + 2 = 7. The hint lists zones by number (1 head, 2 chest, 6 left
    // leg), not in the order they were set.
    EXPECT_EQ(t.text, QStringLiteral("<b>Wunden</b> 7"));
    EXPECT_EQ(t.hint, QStringLiteral("7 Wunden: "
                                     "\r\n2: Kopf - MU,KL,IN,INI-Basis -4"
                                     "\r\n1: Brust - AT,PA,KO,KK -1"
                                     "\r\n3: l. Bein - Sturz, kampfunfähig, AT,PA,GE,INI-Basis -4, GS-2"));
}

TEST(PointsLine, ValueAndMaximumAtTheMark)
{
    // A negative value is printed as it is against the maximum.
    EXPECT_EQ(fight::pointsText(QStringLiteral("LeP"), -3, 30), QStringLiteral("<b>LeP</b><IND x=\"24\">-3/30"));
    EXPECT_EQ(fight::rsText(4), QStringLiteral("<b>RS</b> 4"));
    EXPECT_EQ(fight::wsText(7), QStringLiteral("<b>WS</b> 7"));
}

// ---------------------------------------------------------------------------
// Status line

TEST(StatusLine, NoEffects)
{
    EXPECT_EQ(fight::statusLabel({}), (LabelText{QStringLiteral("> -"), QStringLiteral("Keine Statuseffekte vorhanden ")}));
}

TEST(StatusLine, EffectsInOrderWithSmallCountsAndTheirModifiersInTheHint)
{
    // The label lists the effects as Attributo, Blitz, Zaubern, with names escaped and counts in
    // small type. In the hint, modifiers carry an explicit sign and "kampfunfähig" follows them.
    // Zero modifiers are left out, so Attributo and Zaubern show only their action counts.
    TStatus blitz = withMods("Blitz <dich>", 5, -2, 0, 1);
    blitz.canfight = false;
    const Combatant c = make({.status = {withMods("Zaubern", 10, 0, 0, 0), blitz, withMods("Attributo", 5, 0, 0, 0)}});
    const LabelText t = fight::statusLabel(c.statusList());
    EXPECT_EQ(t.text, QStringLiteral("> Attributo <FONT size=\"7\">5</FONT>, Blitz &lt;dich&gt; <FONT size=\"7\">5</FONT>, "
                                     "Zaubern <FONT size=\"7\">10</FONT>"));
    EXPECT_EQ(t.hint, QStringLiteral("Attributo (5 Akt) \r\n"
                                     "Blitz <dich> (5 Akt): INI -2, PA +1, kampfunfähig \r\n"
                                     "Zaubern (10 Akt) "));
    // A 0-action effect still gets its line, "X (0 Akt): AT +4".
    const LabelText all = fight::statusLabel({withMods("X", 0, 0, 4, 0), unableToFight("Y")});
    EXPECT_EQ(all.hint, QStringLiteral("X (0 Akt): AT +4 \r\nY (3 Akt): kampfunfähig "));
}

// ---------------------------------------------------------------------------
// Editor texts, menu captions, damage entries

TEST(PadNumber, LeadingZerosAndASignInFront)
{
    // The sign takes one of the places: -5 is "-5" in two places and "-05" in three. Values wider
    // than the places are written in full.
    const struct {
        int v;
        const char *two, *three;
    } cases[] = {{0, "00", "000"},   {7, "07", "007"},    {42, "42", "042"}, {123, "123", "123"},
                 {-5, "-5", "-05"}, {-12, "-12", "-12"}, {1000, "1000", "1000"}};
    for (const auto &c : cases) {
        EXPECT_EQ(fight::padNumber2(c.v), QLatin1String(c.two)) << c.v;
        EXPECT_EQ(fight::padNumber3(c.v), QLatin1String(c.three)) << c.v;
    }
}

// The fixed-position editors keep their masks for the usual values and give
// a wider value the places it needs, with the parse positions to match.
TEST(FixedEditors, UsualPlacesOrAsManyAsTheValueNeeds)
{
    using G = fight::FixedEditor::Group;
    // Each group is a start and a length in the text. The second group starts after the first
    // field and its separator: 1200\1500 needs four places, so the second group starts at 5. In
    // the INI text "-11 (09)", " (" pushes the second group to 5.
    const struct {
        fight::FixedEditor editor;
        const char *mask, *text;
        QList<G> groups;
    } cases[] = {
        {fight::pointsEditor(30, 30), "!999\\\\999;1;0", "030\\030", {{0, 3}, {4, 3}}},
        {fight::pointsEditor(-5, 30), "!999\\\\999;1;0", "-05\\030", {{0, 3}, {4, 3}}},
        {fight::pointsEditor(1200, 1500), "!9999\\\\9999;1;0", "1200\\1500", {{0, 4}, {5, 4}}},
        {fight::atPaEditor(12, 9), "!99:99;1;0", "12:09", {{0, 2}, {3, 2}}},
        {fight::atPaEditor(-12, 100), "!999:999;1;0", "-12:100", {{0, 3}, {4, 3}}},
        {fight::iniEditor(12, 10), "!99 (99);1;0", "12 (10)", {{0, 2}, {4, 2}}},
        {fight::iniEditor(-11, 9), "!999 (99);1;0", "-11 (09)", {{0, 3}, {5, 2}}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.editor.mask, QLatin1String(c.mask)) << c.text;
        EXPECT_EQ(c.editor.text, QLatin1String(c.text));
        EXPECT_EQ(c.editor.groups, c.groups) << c.text;
    }
}

// Values from -1 to -9 get an accelerator on the digit, and -10 does not. A positive value is
// written with "+". Status indexes 0 to 9 get the accelerator too. A literal & in a name is
// doubled so the menu does not take it as an accelerator.
TEST(MenuCaptions, ExtraActionsAndStatusEffects)
{
    EXPECT_EQ(fight::extraActionCaption(-3), QStringLiteral("INI - &3"));
    EXPECT_EQ(fight::extraActionCaption(-9), QStringLiteral("INI - &9"));
    EXPECT_EQ(fight::extraActionCaption(-10), QStringLiteral("INI - 10"));
    EXPECT_EQ(fight::extraActionCaption(2), QStringLiteral("INI + 2"));
    EXPECT_EQ(fight::statusMenuCaption(0, makeStatus(QStringLiteral("Blitz"), 3)), QStringLiteral("&0: Blitz (3)"));
    EXPECT_EQ(fight::statusMenuCaption(9, makeStatus(QStringLiteral("Blitz"), -1)), QStringLiteral("&9: Blitz (-1)"));
    EXPECT_EQ(fight::statusMenuCaption(10, makeStatus(QStringLiteral("Hieb & Stich"), 1)),
              QStringLiteral("10: Hieb && Stich (1)"));
}

// The letters s and a may appear anywhere and in any case: s alone gives SP, a alone gives TPA,
// both give SPA, and neither gives TP. The digits are kept in order, so "1s2" gives 12, and
// letters alone leave an empty number.
TEST(DamageEntry, LettersChooseTheKindAndLeaveTheNumber)
{
    const struct {
        const char *typed;
        const char *number;
        TtpKind kind;
    } cases[] = {
        {"7", "7", tpk_TP},   {"12a", "12", tpk_TPA}, {"s9", "9", tpk_SP},   {"5sa", "5", tpk_SPA},
        {"a5s", "5", tpk_SPA}, {"1s2", "12", tpk_SP},  {"sa", "", tpk_SPA},   {"", "", tpk_TP},
        {"5SA", "5", tpk_SPA}, // pasted upper case counts like lower case
    };
    for (const auto &c : cases) {
        const fight::DamageEntry e = fight::parseDamageEntry(QString::fromUtf8(c.typed));
        EXPECT_EQ(e.number, QLatin1String(c.number)) << c.typed;
        EXPECT_EQ(e.kind, c.kind) << c.typed;
    }
}

} // namespace
