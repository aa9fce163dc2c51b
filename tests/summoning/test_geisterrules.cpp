// The spirit tab's rules without a window: hand-worked summonings, the price
// of every service, and which rows a service shows.

#include "geisterpanelcases.h"
#include "rulestestsupport.h"
#include "summoning/dienste.h"
#include "summoning/dienstetables.h"
#include "summoning/geisterrules.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>

using namespace geister;
using namespace Qt::StringLiterals;

namespace {

// The service list and what the user chose, as the tab keeps them.
class World {
public:
    World() { service("Alptraum"); }

    const TDienst *find(const char *name) const { return rulestest::findService(dienste, name); }
    // The row of a section with that title (n: the n-th of that title).
    static int row(const char *section, const char *title, int n = 0)
    {
        return rulestest::findRow(tab().sections(), tab().rows(), section, title, n);
    }

    void service(const char *name) { chooseService(in, find(name)); }
    void set(const char *section, const char *title, int state, int n = 0)
    {
        in.states[row(section, title, n)] = state;
    }
    Result compute() const { return geister::compute(in); }
    // What a row shows beside its control: "first|second".
    QString shows(int row) const { return rulestest::shows(compute().rows[row]); }

    TDienstArray dienste = tab().makeDienste();
    Input in;
};

using geistercases::SummaryCase;

class SpiritSummary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(SpiritSummary, SumsTheRollsAndWeighsTheCostAgainstTheSpirit)
{
    const SummaryCase &c = GetParam();
    World w;
    for (const geistercases::Step &s : c.steps) {
        if (s.service)
            w.service(s.service);
        else
            w.set(s.section, s.title, s.state, s.n);
    }
    const Result r = w.compute();
    EXPECT_EQ(r.values.bProbe, c.b);
    EXPECT_EQ(r.values.kProbe, c.k);
    EXPECT_EQ(r.cost, c.cost);
    EXPECT_EQ(r.available, c.available);
    EXPECT_EQ(r.values.zfp, c.zfp);
    EXPECT_EQ(r.zuTeuer, c.cost > c.available);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpiritSummary, ::testing::ValuesIn(geistercases::summaryCases()),
                         [](const ::testing::TestParamInfo<SummaryCase> &info) { return std::string(info.param.name); });

struct RowCase {
    const char *section;
    const char *title;
    int state;
    const char *shows;
};

std::ostream &operator<<(std::ostream &os, const RowCase &c)
{
    return os << c.title << '=' << c.state;
}

class SpiritRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(SpiritRow, ShowsItsOwnResult)
{
    const RowCase &c = GetParam();
    World w;
    w.set(c.section, c.title, c.state);
    EXPECT_EQ(w.shows(World::row(c.section, c.title)), QString::fromUtf8(c.shows));
}

// The true name and the node strength round by thirds and halves, away from zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpiritRow,
    ::testing::Values(RowCase{"Geist", "Wahrer Name", 0, "+0|+0"}, RowCase{"Geist", "Wahrer Name", 1, "-1|+0"},
                      RowCase{"Geist", "Wahrer Name", 2, "-2|-1"}, RowCase{"Geist", "Wahrer Name", 4, "-4|-1"},
                      RowCase{"Geist", "Wahrer Name", 5, "-5|-2"}, RowCase{"Geist", "Wahrer Name", 7, "-7|-2"},
                      RowCase{"Äußere Einflüsse", "Kraftlinien", 1, "-1|+0"},
                      RowCase{"Äußere Einflüsse", "Kraftlinien", 3, "-2|+0"},
                      RowCase{"Äußere Einflüsse", "Zeit (Sterne)", -3, "-3|-1"},
                      RowCase{"Äußere Einflüsse", "Zeit (Sterne)", -2, "-2|-1"},
                      RowCase{"Äußere Einflüsse", "Zeit (Sterne)", -1, "-1|+0"},
                      RowCase{"Äußere Einflüsse", "Zeit (Sterne)", 7, "+7|+2"},
                      RowCase{"Modifikationen", "höhere Kosten", 2, "0|-2"},
                      RowCase{"Modifikationen", "ZfP* => Kontrolle", 3, "0|-3"},
                      RowCase{"Modifikationen", "ZfP* => Asp", 6, "+6 Asp|"},
                      RowCase{"Modifikationen", "ZfP* => Kosten", 4, "-40% Asp|"},
                      RowCase{"Dienst", "Sonderdienst", 1, "Asp x2|"}, RowCase{"Dienst", "Sonderdienst", 0, "|"},
                      RowCase{"Dienst", "Art", 1, "13 Asp|"}));

// The service row and the base time row: what they show for each kind of service.
TEST(SpiritServiceRows, NameTheFixedAndTheTimedCosts)
{
    struct Case {
        const char *service;
        int basiszeit; // -1: the service's own
        const char *dienst;
        const char *basis;
    };
    for (const Case &c : std::initializer_list<Case>{
             {"Besessenheit und Spionage", -1, "7 Asp|", "19 Asp|+2"},
             {"Verführung und Vernichtung", -1, "7+27 Asp|", "(not computed)"},
             {"Suchen und Vernichten", -1, "27 Asp|", "(not computed)"},
             {"Alptraum", -1, "|", "(not computed)"},
             {"Beratung", -1, "|", "Asp x1|+2"},
             {"Beratung", 4, "|", "Asp x4|+4"},
             {"Beratung", 0, "|", "Asp /4|+0"},
             {"Bewegung und Beratung", 8, "|", "Asp x64|+4"},
             {"Kontrolle über Wesen", 3, "7 Asp|", "28 Asp|+3"},
         }) {
        SCOPED_TRACE(c.service);
        World w;
        w.service(c.service);
        if (c.basiszeit >= 0)
            w.in[row::Basiszeit] = c.basiszeit;
        EXPECT_EQ(w.shows(tab().rowIndex(row::Dienst)), QString::fromUtf8(c.dienst));
        EXPECT_EQ(w.shows(tab().rowIndex(row::Basiszeit)), QString::fromUtf8(c.basis));
    }
}

TEST(SpiritServiceRows, ShowTheRowsOfBothPartsWithTheirNames)
{
    World w;
    w.service("Verführung und Wahnsinn");
    Result r = w.compute();
    const int verfuehrung = World::row("Dienst", "Dauer", 1);
    const int wahnsinn = World::row("Dienst", "Dauer", 2);
    EXPECT_FALSE(r.rows[tab().rowIndex(row::Basiszeit)].visible);
    EXPECT_TRUE(r.rows[tab().rowIndex(row::Dauer)].visible);
    EXPECT_EQ(r.rows[verfuehrung].titleExt, u" (Verführung)"_s);
    EXPECT_FALSE(r.rows[verfuehrung].channel2);
    EXPECT_EQ(r.rows[wahnsinn].titleExt, u" (Wahnsinn)"_s);
    EXPECT_TRUE(r.rows[wahnsinn].channel2);
    // The days row has no title; a permanent madness switches it off.
    EXPECT_TRUE(r.rows[tab().rowIndex(row::WahnsinnTage)].visible);
    EXPECT_TRUE(r.rows[tab().rowIndex(row::WahnsinnTage)].enabled);
    w.in[row::WahnsinnPermanent] = 1;
    r = w.compute();
    EXPECT_FALSE(r.rows[tab().rowIndex(row::WahnsinnTage)].enabled);
    EXPECT_FALSE(r.rows[tab().rowIndex(row::WahnsinnTage)].computed);

    // The base time of the second part names it when only it has one.
    w.service("Suchen und Stehlen");
    r = w.compute();
    EXPECT_TRUE(r.rows[tab().rowIndex(row::Basiszeit)].visible);
    EXPECT_FALSE(r.rows[tab().rowIndex(row::Dauer)].visible);
    EXPECT_EQ(r.rows[tab().rowIndex(row::Basiszeit)].state, 2);
    EXPECT_EQ(r.rows[tab().rowIndex(row::Basiszeit)].titleExt, u"\r\n(Diebstahl)"_s);
    EXPECT_EQ(r.rows[World::row("Dienst", "Suchbereich")].titleExt, QString());
}

// A row switched off goes back to its default: its greyed field shows that,
// and switched on again the row starts from there.
TEST(SpiritRowSwitches, ASwitchedOffRowIsBackAtItsDefault)
{
    struct Case {
        const char *service;
        int permanent, unticked; // the cost with "Permanente Wirkung", and unticked again
    };
    for (const Case &c : {Case{"Wahnsinn", 69, 7}, Case{"Verführung und Wahnsinn", 7 + 4 + 69, 7 + 4 + 7}}) {
        SCOPED_TRACE(c.service);
        World w;
        w.service(c.service);
        w.in[row::WahnsinnTage] = 5;
        w.in[row::WahnsinnPermanent] = 1;
        Result r = w.compute();
        EXPECT_FALSE(r.rows[tab().rowIndex(row::WahnsinnTage)].enabled);
        EXPECT_EQ(r.rows[tab().rowIndex(row::WahnsinnTage)].state, 1);
        EXPECT_EQ(r.cost, c.permanent);

        // The tab reads back the states the rows were left in.
        for (int i = 0; i < r.rows.size(); ++i)
            w.in.states[i] = r.rows[i].state;
        w.in[row::WahnsinnPermanent] = 0;
        r = w.compute();
        EXPECT_TRUE(r.rows[tab().rowIndex(row::WahnsinnTage)].enabled);
        EXPECT_EQ(r.rows[tab().rowIndex(row::WahnsinnTage)].state, 1);
        EXPECT_EQ(r.cost, c.unticked);
        EXPECT_EQ(r.available, 30);
        EXPECT_FALSE(r.zuTeuer);
    }
}

// Whatever the rows hold, under every service: each row switched off is at
// its default.
TEST(SpiritRowSwitches, EveryRowSwitchedOffIsAtItsDefault)
{
    World w;
    for (const auto &d : w.dienste) {
        SCOPED_TRACE(d->Name().toStdString());
        w.in.dienst = d.get();
        w.in.states = rulestest::statesOffDefault(tab().rows());
        rulestest::expectSwitchedOffRowsAtTheirDefault(tab().rows(), w.compute().rows);
    }
}

TEST(SpiritServiceChoice, StartsTheServiceRowsAfreshButKeepsTheSpecialService)
{
    World w;
    w.set("Dienst", "Sonderdienst", 1);
    w.set("Dienst", "Gesinnung", 5);
    w.set("Dienst", "Dauer", 3);
    w.set("Geist", "Beschwörung", 4);
    w.service("Besessenheit und Spionage");
    EXPECT_EQ(w.in[row::Sonderdienst], 1);
    EXPECT_EQ(w.in[row::Gesinnung], 0);
    EXPECT_EQ(w.in[row::Dauer], 1);
    EXPECT_EQ(w.in[row::Basiszeit], 2); // the longer of 1 Stunde and 1SR
    EXPECT_EQ(w.in[row::Beschwoerung], 4);
}

TEST(SpiritCatalogue, ListsThe33ServicesByNameAndTheOwnOneLast)
{
    const TDienstArray list = tab().makeDienste();
    ASSERT_EQ(list.size(), 34u);
    EXPECT_EQ(list.front()->Name(), u"Alptraum"_s);
    EXPECT_EQ(list.back()->Name(), summoning::kOwnService);
    for (std::size_t i = 1; i + 1 < list.size(); ++i)
        EXPECT_LT(QString::compare(list[i - 1]->Name(), list[i]->Name()), 0) << i;
    // Base durations end the hints of timed services.
    for (const auto &d : list) {
        if (d->Basis() >= 0) {
            EXPECT_TRUE(d->Hint().endsWith(basisdauerText(d->Basis()))) << d->Name().toStdString();
        }
    }
}

// Every service, chosen at its own base time: its rows and no others are
// shown, and every shown row computes.
TEST(SpiritCatalogue, EveryServiceShowsItsOwnRows)
{
    World w;
    const form::Section &sec = tab().sections()[tab().serviceSection()];
    std::set<int> tagsShown;
    for (const auto &d : w.dienste) {
        SCOPED_TRACE(d->Name().toStdString());
        chooseService(w.in, d.get());
        const Result r = w.compute();
        for (int i = sec.firstRow; i < sec.firstRow + sec.rowCount; ++i) {
            const int t = tab().rows()[i].tag;
            if (t < 0)
                continue;
            const bool own = t == d->Num() || (d->Second() && t == d->Second()->Num());
            EXPECT_EQ(r.rows[i].visible, own) << i;
            if (own)
                tagsShown.insert(t);
        }
        EXPECT_GE(r.cost, 0);
        EXPECT_LE(r.values.kProbe, 4);
    }
    // No row belongs to no service.
    for (int i = sec.firstRow; i < sec.firstRow + sec.rowCount; ++i) {
        if (tab().rows()[i].tag >= 0) {
            EXPECT_TRUE(tagsShown.count(tab().rows()[i].tag)) << i;
        }
    }
}

} // namespace
