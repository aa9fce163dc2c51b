#include "core/datafile.h"
#include "summoning/dienste.h"
#include "summoning/values.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace {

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

TEST_P(KnowsService, FromTheListOrThroughTheServiceItCombines)
{
    TDemon demon;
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

    v.C1BasisAsP = std::numeric_limits<int>::max();
    v.C1BasisMod = 256;
    v.AsPglobalFac = 100000;
    EXPECT_EQ(serviceCost(v), std::numeric_limits<int>::max());
}

} // namespace
