/*
 * Tests the service helpers the calculators use. It covers sorting part of a service list and
 * whether a demon knows a service directly or through a combined one. It also covers the base
 * duration texts and the held-in-range cost of a service's two channels. Last comes how the Dienst
 * section of a form shows and resets its rows for the chosen service, traced case by case through
 * a small table of rows.
 */
#include "core/datafile.h"
#include "summoning/dienste.h"
#include "summoning/formrules.h"
#include "summoning/values.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace {

// The sort compares raw UTF-16 code units, so Z (0x5A) precedes a (0x61), Ä (0xC4) follows every
// ASCII letter, and Z comes before Zorn as its prefix.
TEST(Dienste, SortedByUtf16CodeUnitsUpperBeforeLowerUmlautsLast)
{
    const char *names[] = {"Ärger", "beta", "Zorn", "Kopfschmerzen", "alpha", "Körperliche Hilfe", "Kampf", "Z"};
    TDienstArray list;
    for (const char *n : names) {
        list.push_back(std::make_unique<TDienst>());
        list.back()->setName(QString::fromUtf8(n));
    }
    // The first entry stays where it is: only 1 ... 7 are sorted.
    sortDienste(list, 1, int(list.size()) - 1);
    QStringList sorted;
    for (const auto &d : list)
        sorted << d->Name();
    EXPECT_EQ(sorted.join(u'|'),
              QString::fromUtf8("Ärger|Kampf|Kopfschmerzen|Körperliche Hilfe|Z|Zorn|alpha|beta"));
    // Sorting from index 0 moves Ärger to the end, since its first code unit lies above every
    // ASCII letter.
    sortDienste(list, 0, int(list.size()) - 1);
    EXPECT_EQ(list.back()->Name(), QString::fromUtf8("Ärger"));
}

struct KnowsCase {
    const char *service;
    const char *known; // the demon's services, joined by "|"
    bool expected;
};
std::ostream &operator<<(std::ostream &os, const KnowsCase &c)
{
    return os << c.service << " / " << c.known;
}

class KnowsService : public ::testing::TestWithParam<KnowsCase> {};

// The name matches ignoring case, umlauts included. Suchen und Stehlen counts as known through
// Diebstahl and Suchen und Spionage through Spionage, but Bewegung und Spionage does not through
// Spionage.
TEST_P(KnowsService, FromTheListOrThroughTheServiceItCombines)
{
    TDemon demon;
    // SkipEmptyParts keeps an empty known string from giving the demon one empty service.
    demon.Dienste() = QString::fromUtf8(GetParam().known).split(u'|', Qt::SkipEmptyParts);
    EXPECT_EQ(knowsService(demon, QString::fromUtf8(GetParam().service)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, KnowsService,
                         ::testing::Values(KnowsCase{"Kampf", "Kampf", true}, KnowsCase{"Kampf", "kAMPF", true},
                                           KnowsCase{"Kampf", "Wache", false},
                                           KnowsCase{"Suchen und Stehlen", "Diebstahl", true},
                                           KnowsCase{"suchen und stehlen", "Diebstahl", true},
                                           KnowsCase{"Suchen und Stehlen", "Suche", false},
                                           KnowsCase{"Suchen und Spionage", "Spionage", true},
                                           KnowsCase{"Bewegung und Spionage", "Spionage", false},
                                           KnowsCase{"Körperliche Hilfe", "KÖRPERLICHE HILFE", true}));

// Indexes 0 to 8 give a text that starts with a line break; anything outside gives an empty
// string. The captions have one entry per index, nine in all.
TEST(Dienste, BaseDurationTexts)
{
    EXPECT_EQ(basisdauerText(0), QStringLiteral("\r\nBasisdauer: 50 KR"));
    EXPECT_EQ(basisdauerText(5), QStringLiteral("\r\nBasisdauer: 1 Woche"));
    EXPECT_EQ(basisdauerText(8), QStringLiteral("\r\nBasisdauer: permanent"));
    EXPECT_EQ(basisdauerText(-1), QString());
    EXPECT_EQ(basisdauerText(9), QString());
    EXPECT_EQ(basisdauerCaptions().size(), 9);
    EXPECT_EQ(basisdauerCaptions().last(), QStringLiteral("perm."));
}

TEST(Dienste, ServiceCostOfBothChannelsHeldInRange)
{
    TValues v;
    v.C1BasisAsP = 5;
    v.C1BasisMod = 2;
    v.C1ConstAsP = 7;
    v.C2BasisAsP = 7;
    v.C2BasisMod = 0.5;
    v.C2ConstAsP = 27;
    v.AsPglobalFac = 0.9;
    EXPECT_EQ(serviceCost(v), 43); // (5 * 2 + 7 + 7 * 0.5 + 27) * 0.9 = 42.75

    // A cost far beyond int, here the maximum times 256 times 100000, is held at int's maximum
    // rather than wrapping.
    v.C1BasisAsP = std::numeric_limits<int>::max();
    v.C1BasisMod = 256;
    v.AsPglobalFac = 100000;
    EXPECT_EQ(serviceCost(v), std::numeric_limits<int>::max());
}

// ---------------------------------------------------------------------------
// The section "Dienst" as the chosen service shows it

struct ServiceRowsCase {
    const char *name;
    // The chosen service: "A" (rows tagged 0), "B" (rows tagged 1) or "A+B",
    // a service made of both; "" for none.
    const char *service;
    // A part's base time; -1 leaves the part untimed, so Dauer shows instead of Basiszeit.
    int basisA, basisB;
    // noGesinnung hides the Gesinnung row; showName1 and showName2 add a part's name in brackets
    // to its titled rows in the combined service.
    bool noGesinnung, showName1, showName2;
    const char *shown;    // per row "1" shown or "0" hidden, "2" shown in the second channel
    const char *titleExt; // the extensions of the titled rows of A and B, "|"-joined
    const char *owner;    // the title extension of "Basiszeit"
    // 0 with no service, -1 when untimed; with both parts timed, B's value here (3 of 1 and 3, 4
    // of 2 and 4).
    int baseTime;
};
std::ostream &operator<<(std::ostream &os, const ServiceRowsCase &c)
{
    return os << c.name;
}

class ServiceRows : public testing::TestWithParam<ServiceRowsCase> {};

// The rows: the choice (-3), "Gesinnung" (-2), "Basiszeit" and "Dauer" (-1),
// a titled row of A, a titled and an untitled row of B.
TEST_P(ServiceRows, FollowTheChosenServiceAndItsParts)
{
    const ServiceRowsCase &c = GetParam();
    const QList<form::RowDef> rows = {
        {.title = "Dienst", .tag = -3}, {.title = "Gesinnung", .tag = -2}, {.title = "Basiszeit", .tag = -1},
        {.title = "Dauer", .tag = -1},  {.title = "Art", .tag = 0},        {.title = "Dauer", .tag = 1},
        {.title = "", .tag = 1}};
    // serviceRows locates Basiszeit and Dauer among the seven rows, at 2 and 3.
    const form::ServiceRows section = form::serviceRows(rows, {.rowCount = 7});
    ASSERT_EQ(section.basiszeit, 2);
    ASSERT_EQ(section.dauer, 3);
    TDienst a, b, both;
    a.setNum(0);
    a.setName1(QStringLiteral("A"));
    a.setBasis(c.basisA);
    a.setNoGesinnung(c.noGesinnung);
    b.setNum(1);
    b.setName(QStringLiteral("B"));
    b.setName1(QStringLiteral("B"));
    b.setBasis(c.basisB);
    // both is A with B as its second part, so B's rows show in the second channel.
    both.setNum(0);
    both.setName1(QStringLiteral("A"));
    both.setBasis(c.basisA);
    both.setSecond(&b);
    both.setShowName1(c.showName1);
    both.setShowName2(c.showName2);
    const QString chosen = QString::fromUtf8(c.service);
    const TDienst *d = chosen == u"A" ? &a : chosen == u"B" ? &b : chosen == u"A+B" ? &both : nullptr;

    // WithBaseTime traced: choice 1, Gesinnung 1, Basiszeit 1 because A is timed, Dauer 0, A's row
    // 1 and B's two rows 0, giving 1110100.
    QList<form::RowView> out(rows.size());
    summoning::showServiceRows(section, d, out);
    QString shown;
    for (const form::RowView &o : out)
        shown += !o.visible ? u'0' : o.channel2 ? u'2' : u'1';
    EXPECT_EQ(shown, QString::fromUtf8(c.shown));
    // Row 6 has no title, so it adds no extension: a part's name goes only to titled rows.
    EXPECT_EQ(out[4].titleExt + u'|' + out[5].titleExt + out[6].titleExt, QString::fromUtf8(c.titleExt));
    // In these cases the owner is set just when one part of the combined service is timed and that
    // part's name is shown, as in OnlyTheFirstPartTimed.
    EXPECT_EQ(summoning::baseTimeOwner(d), QString::fromUtf8(c.owner));
    EXPECT_EQ(summoning::baseTime(d), c.baseTime);

    // Choosing the service starts the rows afresh, "Basiszeit" at its base time.
    QList<int> states(rows.size(), 5);
    // The choice row keeps its 5. Gesinnung and the last part row go back to 0, and Basiszeit
    // starts at the base time when the service is timed.
    summoning::chooseService(section, d, states);
    EXPECT_EQ(states[0], 5);
    EXPECT_EQ(states[1], 0);
    EXPECT_EQ(states[2], summoning::timed(d) ? c.baseTime : 0);
    EXPECT_EQ(states[6], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceRows,
    ::testing::Values(
        ServiceRowsCase{"NoService", "", -1, -1, false, false, false, "1101000", "|", "", 0},
        ServiceRowsCase{"WithoutBaseTime", "A", -1, -1, false, false, false, "1101100", "|", "", -1},
        ServiceRowsCase{"WithBaseTime", "A", 2, -1, false, false, false, "1110100", "|", "", 2},
        ServiceRowsCase{"WithoutGesinnung", "A", 2, -1, true, false, false, "1010100", "|", "", 2},
        ServiceRowsCase{"TheOtherService", "B", -1, 3, false, false, false, "1110011", "|", "", 3},
        ServiceRowsCase{"BothPartsUnnamed", "A+B", 1, 3, false, false, false, "1110122", "|", "", 3},
        ServiceRowsCase{"BothPartsNamed", "A+B", -1, -1, false, true, true, "1101122", " (A)| (B)", "", -1},
        ServiceRowsCase{"OnlyTheFirstPartTimed", "A+B", 2, -1, false, true, false, "1110122", " (A)|", "\r\n(A)", 2},
        ServiceRowsCase{"OnlyTheSecondPartTimed", "A+B", -1, 4, false, false, true, "1110122", "| (B)", "\r\n(B)", 4},
        ServiceRowsCase{"BothTimedNamesNoOwner", "A+B", 2, 4, false, true, true, "1110122", " (A)| (B)", "", 4}),
    [](const ::testing::TestParamInfo<ServiceRowsCase> &info) { return std::string(info.param.name); });

} // namespace
