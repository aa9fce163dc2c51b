// The summoning tab for elementals, driven as a user would: controls found by
// their names, set with keys and clicks, the rows and the result panel read
// from their labels.
#include "components/buttonlines.h"
#include "components/combobox.h"
#include "components/htmlabel.h"
#include "components/keycodes.h"
#include "components/spinedit.h"
#include "components/trackbar.h"
#include "core/numbers.h"
#include "platform/balloonhint.h"
#include "platform/hints.h"
#include "platform/styles.h"
#include "summoning/frameherbeirufung.h"
#include "summoningtestsupport.h"
#include "widgettestsupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

using numbers::signedText;

// Builds the HTML a result-panel line is expected to hold: the caption, an indent to x=80, then
// the value in bold. For example, line("Dienst", "11 / 15 AsP") gives "Dienst<IND x=\"80\"><B>11 /
// 15 AsP</B>", which the tests compare whole against HTMLText().
QString line(const char *caption, const QString &value)
{
    return QString::fromUtf8(caption) + QStringLiteral("<IND x=\"80\"><B>") + value + QStringLiteral("</B>");
}

// The tab, shown and active.
class Tab {
public:
    // Each test gets a fresh frame from its fixture. The frame is owned by the unique_ptr and goes
    // with the Tab, so no row state carries from one test into the next.
    Tab()
    {
        frame = std::make_unique<TframeHerbeirufung>();
        // A fixed size gives every test the same page and viewport, which the checks on scrolling,
        // layout and controls being in view depend on.
        frame->resize(900, 640);
        frame->show();
        // Focus, key clicks and the balloon's showing depend on the frame being the active window.
        // The balloon case "AnotherWindowActive" checks what happens when it stops being active.
        QApplication::setActiveWindow(frame.get());
        // No waiting for the balloon in tests.
        balloon()->setDelay(0);
    }

    // Finds a child by its exact object name. On a miss it records a non-fatal failure naming the
    // widget and returns null. The default QWidget serves callers that only need visibility, focus
    // or geometry.
    template <class T = QWidget>
    T *w(const char *name) const
    {
        // The lookup is recursive over all descendants, so the name alone must pick the control,
        // wherever it sits inside the scroll box or a group box.
        T *found = frame->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            ADD_FAILURE() << "no widget " << name;
        return found;
    }
    // The label's raw HTML, which the tests compare against line() or against the text of another
    // label.
    QString html(const char *name) const { return w<THTMLabel>(name)->HTMLText(); }
    // A modifier row as it reads: "H|K".
    QString row(int r) const
    {
        // Row r is read from two labels named by number. For example, r = 4 reads "labelH4" and
        // "labelK4", which at the start give "+0|+1". The byte arrays are kept in locals so that
        // the constData() pointers passed to w() stay valid.
        const QByteArray h = QStringLiteral("labelH%1").arg(r).toLatin1();
        const QByteArray k = QStringLiteral("labelK%1").arg(r).toLatin1();
        // Joins the H and K texts with '|', the form that RowCase::shown and the start test
        // compare against.
        return w<QLabel>(h.constData())->text() + u'|' + w<QLabel>(k.constData())->text();
    }
    // The balloon that error tips are raised in. Its Showing(), Title(), Description() and
    // Anchor() are what the balloon tests read.
    platform::TBalloonHint *balloon() const { return w<platform::TBalloonHint>("BalloonHint1"); }
    // The "Dienst" line of the result panel: the cost of the service against the AsP the being
    // provides.
    QString cost() const { return html("HTMLabel22"); }

    // The user's doings.
    void pick(const char *list, int index) const
    {
        // Clicks the button at that index through the test support, as a user would. Choosing a
        // button is what changes the being or the clothing rows.
        auto *l = w<TButtonLines>(list);
        summoningtest::pickButton(l, index);
        // A fatal assertion in a helper only returns from the helper. The failure is still
        // recorded, but the test goes on with whatever state the click left.
        ASSERT_EQ(l->selectedIndex(), index);
    }
    // The three setters go through the control itself (slider, tick, typing), so the frame sees
    // the same change signals as from a user.
    void slide(const char *name, int position) const { summoningtest::slideTo(w<TTrackBar>(name), position); }
    void tick(const char *name) const { summoningtest::tick(w<QCheckBox>(name)); }
    void type(const char *name, int value) const { summoningtest::typeInto(w<TSpinEdit>(name), value); }
    // Types the text over the spin edit's contents and leaves it with Tab.
    void typeAndLeave(const char *name, const char *text) const
    {
        // Used where the value only counts once the edit is left. The case "NoSpiritIsHeldAtOne"
        // types "0" here and expects row 1 to read "+0|+0".
        auto *s = w<TSpinEdit>(name);
        s->setFocus(Qt::OtherFocusReason);
        // Ctrl+A selects the edit's contents, so the typed text replaces the old value instead of
        // being added to it.
        QTest::keyClick(s, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(s, QString::fromLatin1(text));
        // Tab moves the focus out of the edit, which is the moment the typed text is taken.
        QTest::keyClick(s, Qt::Key_Tab);
    }
    // Opens the service list and clicks the service.
    void service(const QString &name) const { summoningtest::chooseItem(w<TComboBox>("ComboBox1"), name); }

    // Owns the tab under test. Every helper above reads or drives its children through it.
    std::unique_ptr<TframeHerbeirufung> frame;
};

// gtest builds a new fixture object for each test, so each test starts from the frame's own
// defaults.
class Herbeirufung : public ::testing::Test {
protected:
    Tab tab;
};

// ---------------------------------------------------------------------------
// Start

TEST_F(Herbeirufung, StartsWithOneElementargeistAndTheBanOfTheElement)
{
    EXPECT_EQ(tab.w<QLabel>("Label51")->text(), QStringLiteral("Elementarer Diener"));
    // The spell line shows the attributes and the AsP for one elementary servant. Two servants
    // show 20 and a Dschinn shows 30, as the tests below check.
    EXPECT_EQ(tab.html("HTMLabel19"), QStringLiteral("(MU/KL/CH)<IND x=\"80\">12 AsP"));
    // The sum of the Herbeirufung column at the start. Only row 0, the being, adds to it (+4).
    EXPECT_EQ(tab.html("HTMLabel20"), line("Herbeirufung", QStringLiteral("+4")));
    // The object name is matched as written, with its lowercase letters, by the exact-name lookup
    // in w().
    EXPECT_EQ(tab.html("Htmlabel21"), line("Kontrolle", QStringLiteral("+3")));
    // The default service "Bann des Elements" costs 11 of the 15 AsP that the servant provides, so
    // the label is not marked.
    EXPECT_EQ(tab.cost(), line("Dienst", QStringLiteral("11 / 15 AsP")));
    EXPECT_EQ(tab.html("HTMLabel23"), line("Benötigt", QStringLiteral("0 ZfP*")));
    EXPECT_EQ(tab.w<TComboBox>("ComboBox1")->currentText(), QStringLiteral("Bann des Elements"));
    // The duration slider starts at 1 for this service. That is where row 4's "+0|+1" comes from.
    EXPECT_EQ(tab.w<TTrackBar>("TrackBar9")->value(), 1);
    EXPECT_EQ(tab.w<TButtonLines>("ButtonLines1")->selectedCaption(), QStringLiteral("Elementargeist"));
    EXPECT_TRUE(tab.w<TSpinEdit>("SpinEdit1")->isEnabled());
    // Wesen() is the index of the chosen being. Picking button 1 of ButtonLines1 makes it 1, as
    // the being tests show.
    EXPECT_EQ(tab.frame->Wesen(), 0);
    // Walks every modifier row. The only rows that read non-zero are row 0 (the being, +4|+2) and
    // row 4 (the duration, +0|+1). The panel sums are therefore H +4 and K 2 + 1 = +3.
    for (int r = 0; r < herbeirufung::row::Count; ++r)
        EXPECT_EQ(tab.row(r), r == 0 ? QStringLiteral("+4|+2") : r == 4 ? QStringLiteral("+0|+1") : QStringLiteral("+0|+0"))
            << r;
    // No balloon at the start: the default service raises no error.
    EXPECT_FALSE(tab.balloon()->Showing());
}

// Every text of the tab: titles, tick captions at their places, hints, the
// service list and the result panel.
TEST_F(Herbeirufung, ShowsTheTextsOfItsRowsAndPanel)
{
    // Compares every visible text of the tab with the stored snapshot of that name. Any changed
    // title, caption or hint shows up as a difference from it.
    testsupport::expectSnapshot(QStringLiteral("herbeirufung_start"), testsupport::visibleTexts(tab.frame.get()));
    // The rows of one kind share their captions.
    EXPECT_EQ(tab.html("HTMLabel2"), tab.html("HTMLabel10"));
    EXPECT_EQ(tab.html("HTMLabel3"), tab.html("HTMLabel4"));
    EXPECT_EQ(tab.html("HTMLabel3"), tab.html("HTMLabel5"));
}

// ---------------------------------------------------------------------------
// HerbeirufungRows

struct RowCase {
    // Shown by operator<< when a case fails.
    const char *name;
    // The user's doing for the case, applied to the fresh tab before anything is read.
    std::function<void(Tab &)> act;
    // The index of the modifier row that the case reads with Tab::row().
    int row;
    const char *shown; // "H|K"
    // The expected panel sums after the doing, starting from H +4 and K +3.
    int sumH, sumK;    // the panel's sums
};
// Lets gtest print a case by its name in failure messages instead of its bytes. No name generator
// is given for these rows, so this is where the names appear.
std::ostream &operator<<(std::ostream &os, const RowCase &c)
{
    return os << c.name;
}

// Gives each case its own fresh tab through the Herbeirufung fixture.
class HerbeirufungRows : public Herbeirufung, public ::testing::WithParamInterface<RowCase> {};

// Every case starts from an Elementargeist with "Bann des Elements" for 1 SR:
// Herbeirufung +4, Kontrolle +2 +1.
TEST_P(HerbeirufungRows, ShowTheirModifiersAndTheSums)
{
    const RowCase &c = GetParam();
    // Acts first, then reads, so each case sees only its own change on top of the defaults.
    c.act(tab);
    // The row as shown, with both columns.
    EXPECT_EQ(tab.row(c.row), QString::fromLatin1(c.shown));
    EXPECT_EQ(tab.html("HTMLabel20"), line("Herbeirufung", signedText(c.sumH)));
    // Only the start is compared, because the Kontrolle label can carry a "(2x)" marker after the
    // sum when more than one spirit is summoned, as in the case "TwoSpirits".
    EXPECT_TRUE(tab.html("Htmlabel21").startsWith(line("Kontrolle", signedText(c.sumK))));
}

// The sums follow from the row and the defaults. For example, "TrueName5" adds -5|-2, so H = 4 - 5
// = -1 and K = 3 - 2 = 1. "Bound" sets the duration to -1 and takes away its +1, so K = 2.
// "ZfpForAspIsNoModifier" moves a slider and changes no row at all.
INSTANTIATE_TEST_SUITE_P(
    Controls, HerbeirufungRows,
    ::testing::Values(
        RowCase{"Dschinn", [](Tab &t) { t.pick("ButtonLines1", 1); }, 0, "+8|+4", 8, 5},
        RowCase{"ElementarerMeister", [](Tab &t) { t.pick("ButtonLines1", 2); }, 0, "+12|+8", 12, 9},
        RowCase{"TwoSpirits", [](Tab &t) { t.type("SpinEdit1", 2); }, 1, "+2|+0", 6, 3},
        RowCase{"NoSpiritIsHeldAtOne", [](Tab &t) { t.typeAndLeave("SpinEdit1", "0"); }, 1, "+0|+0", 4, 3},
        RowCase{"TrueName5", [](Tab &t) { t.slide("TrackBar1", 5); }, 2, "-5|-2", -1, 1},
        RowCase{"Alignment", [](Tab &t) { t.slide("TrackBar11", -3); }, 3, "+0|-3", 4, 0},
        RowCase{"ADay", [](Tab &t) { t.slide("TrackBar9", 4); }, 4, "+0|+4", 4, 6},
        RowCase{"Bound", [](Tab &t) { t.slide("TrackBar9", -1); }, 4, "+0|+0", 4, 2},
        RowCase{"HigherPayment", [](Tab &t) { t.slide("TrackBar16", 3); }, 5, "+0|-3", 4, 0},
        RowCase{"ZfpForControl", [](Tab &t) { t.slide("TrackBar17", 7); }, 6, "+0|-7", 4, -4},
        RowCase{"ZfpForAspIsNoModifier", [](Tab &t) { t.slide("TrackBar18", 24); }, 6, "+0|+0", 4, 3},
        RowCase{"Affinity", [](Tab &t) { t.tick("CheckBox4"); }, 7, "+0|-3", 4, 0},
        RowCase{"MatchingElement",
                [](Tab &t) {
                    // Both boxes are ticked before row 8 reads -4|-4. The sums drop to 0 and 3 - 4
                    // = -1.
                    t.tick("CheckBox5");
                    t.tick("CheckBox6");
                },
                8, "-4|-4", 0, -1},
        RowCase{"OpposedElement",
                [](Tab &t) {
                    // Both boxes ticked give row 9 +8|+4, so the sums are 4 + 8 = 12 and 3 + 4 =
                    // 7.
                    t.tick("CheckBox7");
                    t.tick("CheckBox8");
                },
                9, "+8|+4", 12, 7},
        RowCase{"DemonicKnowledge", [](Tab &t) { t.tick("CheckBox10"); }, 10, "+2|+4", 6, 7},
        RowCase{"PactAndVeiledAura",
                [](Tab &t) {
                    // The two ticks together give row 11 +6|+10, so the sums are 10 and 13.
                    t.tick("CheckBox11");
                    t.tick("CheckBox12");
                },
                11, "+6|+10", 10, 13},
        RowCase{"WeakPresence", [](Tab &t) { t.slide("TrackBar7", 10); }, 12, "+0|+10", 4, 13},
        RowCase{"Stigma", [](Tab &t) { t.slide("TrackBar8", 2); }, 13, "+0|+2", 4, 5},
        RowCase{"NoblestMaterial", [](Tab &t) { t.slide("TrackBar4", 3); }, 14, "-6|+0", -2, 3},
        RowCase{"NoblestMaterialTenfold",
                [](Tab &t) {
                    // With CheckBox1 also ticked, row 14 reads -5 instead of -6. Row 15 adds its
                    // own -2 (see "TenfoldAmount"), so H = 4 - 5 - 2 = -3.
                    t.slide("TrackBar4", 3);
                    t.tick("CheckBox1");
                },
                14, "-5|+0", -3, 3},
        RowCase{"TenfoldAmount", [](Tab &t) { t.tick("CheckBox1"); }, 15, "-2|+0", 2, 3},
        RowCase{"Clothing", [](Tab &t) { t.pick("ButtonLines2", 2); }, 16, "-2|-2", 2, 1},
        RowCase{"GiftForTheSummoning", [](Tab &t) { t.slide("TrackBar5", -7); }, 17, "-7|+0", -3, 3},
        RowCase{"GiftForTheControl", [](Tab &t) { t.slide("TrackBar6", 2); }, 18, "+0|+2", 4, 5},
        RowCase{"RecentDemon", [](Tab &t) { t.tick("CheckBox2"); }, 19, "+0|+4", 4, 7},
        RowCase{"BloodMagic", [](Tab &t) { t.tick("CheckBox3"); }, 20, "+0|+12", 4, 15},
        RowCase{"StarsMinus2", [](Tab &t) { t.slide("TrackBar2", -2); }, 21, "-2|-1", 2, 2},
        RowCase{"Stars7", [](Tab &t) { t.slide("TrackBar2", 7); }, 21, "+7|+2", 11, 5},
        RowCase{"PlaceMinus7", [](Tab &t) { t.slide("TrackBar3", -7); }, 22, "-7|-2", -3, 1}));

TEST_F(Herbeirufung, SeveralSpiritsCostMoreAndEachNeedsItsOwnControl)
{
    // The hint for a single spirit is kept, so that the hint for two can be checked as exactly
    // this text plus one more line.
    const QString single = platform::hint(tab.w("Htmlabel21"));
    tab.type("SpinEdit1", 2);
    // Two servants raise the spell's cost from 12 to 20 AsP.
    EXPECT_EQ(tab.html("HTMLabel19"), QStringLiteral("(MU/KL/CH)<IND x=\"80\">20 AsP"));
    // The Kontrolle sum itself stays +3. What changes is the italic "(2x)" appended at indent 115.
    EXPECT_EQ(tab.html("Htmlabel21"),
              line("Kontrolle", QStringLiteral("+3")) + QStringLiteral("<IND x=\"115\"><I>(2x)</I>"));
    EXPECT_EQ(platform::hint(tab.w("Htmlabel21")),
              single + QStringLiteral("\r\nFür jeden Elementar muss eine eigene, unabhängige Kontrollprobe "
                                      "gewürfelt werden "));
    // Going back to one spirit takes the cost back to 12 and drops the marker again.
    tab.type("SpinEdit1", 1);
    EXPECT_EQ(tab.html("HTMLabel19"), QStringLiteral("(MU/KL/CH)<IND x=\"80\">12 AsP"));
    EXPECT_EQ(tab.html("Htmlabel21"), line("Kontrolle", QStringLiteral("+3")));
}

TEST_F(Herbeirufung, TheRollHintsSayHowMuchHarderOrEasier)
{
    tab.slide("TrackBar1", 4); // Herbeirufung +4 - 4, Kontrolle +3 - 1
    // With H at +4 - 4 = 0, the hint still uses the "erschwert" wording, with 0.
    EXPECT_EQ(platform::hint(tab.w("HTMLabel20")),
              QStringLiteral("Die Herbeirufungsprobe (=Zauberprobe) ist um 0 erschwert \r\n"
                             "Bei einem Misslingen der Probe erscheint kein Wesen "));
    // Kontrolle becomes 3 - 1 - 5 = -3, which the hint gives as 3 "erleichtert".
    tab.slide("TrackBar17", 5);
    EXPECT_EQ(platform::hint(tab.w("Htmlabel21")),
              QStringLiteral("Die Kontrollprobe (Probe mit W20 auf Kontrollwert) ist um 3 erleichtert \r\n"
                             "Bei einem Misslingen kann der Rufer nach Meisterentscheid versuchen, den Elementar noch "
                             "umzustimmen \r\nSollte dies nicht funktionieren werden die AsP vom Wunschvolumen "
                             "abgezogen, sind noch AsP übrig, so kann ein neuer Befehl gegeben werden "));
    // Only TrackBar17 is set at this point, and it alone asks for 15 ZfP*.
    EXPECT_EQ(tab.html("HTMLabel23"), line("Benötigt", QStringLiteral("15 ZfP*")));
    tab.slide("TrackBar18", 24);
    tab.slide("TrackBar19", 5);
    // With the two further sliders the total needed rises to 54 ZfP*. The hint opens with the same
    // count.
    EXPECT_EQ(tab.html("HTMLabel23"), line("Benötigt", QStringLiteral("54 ZfP*")));
    EXPECT_TRUE(platform::hint(tab.w("HTMLabel23")).startsWith(QStringLiteral("Es wurden Verbesserungen für 54 ZfP* "
                                                                              "gewählt \r\n")));
}

// ---------------------------------------------------------------------------
// Beings

TEST_F(Herbeirufung, AnotherBeingResetsTheSummonerButKeepsTheService)
{
    // Sets rows on both sides first (count, tick, sliders, clothing, then a service with its own
    // spin and alignment), so the being change below can be seen keeping one side and resetting
    // the other.
    tab.type("SpinEdit1", 3);
    tab.tick("CheckBox11");
    tab.slide("TrackBar3", 5);
    tab.slide("TrackBar18", 4);
    tab.pick("ButtonLines2", 1);
    tab.service(QStringLiteral("Kampf"));
    tab.type("SpinEdit2", 2);
    tab.slide("TrackBar11", 3);

    // Picking the Dschinn is a change of being, which resets the summoner's rows.
    tab.pick("ButtonLines1", 1);
    EXPECT_EQ(tab.frame->Wesen(), 1);
    EXPECT_EQ(tab.w<QLabel>("Label51")->text(), QStringLiteral("Dschinnenruf"));
    EXPECT_EQ(platform::hint(tab.w("Label51")),
              QStringLiteral("Zauber: Dschinnenruf \r\nZauberdauer: 6SR\r\nMaterial: 1/2 Stein des Elements "
                             "(Manifesto: 24ZfP*) "));
    // The spell line carries the same hint as the spell's title.
    EXPECT_EQ(platform::hint(tab.w("HTMLabel19")), platform::hint(tab.w("Label51")));
    EXPECT_EQ(tab.html("HTMLabel19"), QStringLiteral("(MU/KL/CH)<IND x=\"80\">30 AsP"));
    // For a Dschinn the count is held at 1 and disabled. The arrow-key test below checks that the
    // focus then passes it by.
    EXPECT_EQ(tab.w<TSpinEdit>("SpinEdit1")->value(), 1);
    EXPECT_FALSE(tab.w<TSpinEdit>("SpinEdit1")->isEnabled());
    EXPECT_FALSE(tab.w<QCheckBox>("CheckBox11")->isChecked());
    EXPECT_EQ(tab.w<TTrackBar>("TrackBar3")->value(), 0);
    EXPECT_EQ(tab.w<TTrackBar>("TrackBar18")->value(), 0);
    EXPECT_EQ(tab.w<TButtonLines>("ButtonLines2")->selectedIndex(), 0);
    // The service keeps its settings: 26 x 2 for 50 KR, +3 for the alignment.
    EXPECT_EQ(tab.w<TComboBox>("ComboBox1")->currentText(), QStringLiteral("Kampf"));
    EXPECT_EQ(tab.w<TSpinEdit>("SpinEdit2")->value(), 2);
    EXPECT_EQ(tab.w<TTrackBar>("TrackBar11")->value(), 3);
    // Row 0 now reads the Dschinn's +8|+4. The Kontrolle sum of +7 is the Dschinn's +4 plus the
    // alignment's +3, because Kampf starts its duration at 0.
    EXPECT_EQ(tab.row(0), QStringLiteral("+8|+4"));
    EXPECT_EQ(tab.html("HTMLabel20"), line("Herbeirufung", QStringLiteral("+8")));
    EXPECT_EQ(tab.html("Htmlabel21"), line("Kontrolle", QStringLiteral("+7")));
    // Two opponents at 26 each make 52 against the Dschinn's 30 AsP.
    EXPECT_EQ(tab.cost(), line("Dienst", QStringLiteral("52 / 30 AsP")));

    // Back to the servant, the count is enabled again.
    tab.pick("ButtonLines1", 0);
    EXPECT_EQ(tab.w<QLabel>("Label51")->text(), QStringLiteral("Elementarer Diener"));
    EXPECT_TRUE(tab.w<TSpinEdit>("SpinEdit1")->isEnabled());
}

TEST_F(Herbeirufung, TheSameBeingAgainResetsNothing)
{
    tab.tick("CheckBox4");
    // Picking the button already chosen is no change of being, so the tick on CheckBox4 stays.
    tab.pick("ButtonLines1", 0);
    EXPECT_TRUE(tab.w<QCheckBox>("CheckBox4")->isChecked());
}

// Home selects a list's category; the list selects its first button again.
TEST_F(Herbeirufung, AButtonListAlwaysHoldsAButton)
{
    // The master is picked first, so that the reset to index 0 below is a real change. The tick on
    // CheckBox3 makes the reset visible.
    tab.pick("ButtonLines1", 2);
    tab.tick("CheckBox3");
    auto *beings = tab.w<TButtonLines>("ButtonLines1");
    beings->setFocus();
    QTest::keyClick(beings, Qt::Key_Home);
    // Home moves the selection off the category again straight away. The list then holds its first
    // button and the being is back at 0.
    EXPECT_FALSE(beings->categorySelected());
    EXPECT_EQ(beings->selectedIndex(), 0);
    EXPECT_EQ(tab.frame->Wesen(), 0);
    // Going back to the first being is a change of being, so the summoner's tick is cleared.
    EXPECT_FALSE(tab.w<QCheckBox>("CheckBox3")->isChecked());

    tab.pick("ButtonLines2", 2);
    auto *clothes = tab.w<TButtonLines>("ButtonLines2");
    clothes->setFocus();
    QTest::keyClick(clothes, Qt::Key_Home);
    EXPECT_EQ(clothes->selectedIndex(), 0);
    // The clothing row's -2|-2 from button 2 goes with it.
    EXPECT_EQ(tab.row(16), QStringLiteral("+0|+0"));
}

// ---------------------------------------------------------------------------
// The service label

struct MarkCase {
    const char *name;
    std::function<void(Tab &)> act;
    const char *cost;
    // Whether the cost label is expected in the marked colours.
    bool red;
    // The full hint of the cost label, which differs between an affordable, a too costly and an
    // impossible service.
    const char *hint;
};
std::ostream &operator<<(std::ostream &os, const MarkCase &c)
{
    return os << c.name;
}

class HerbeirufungMark : public Herbeirufung, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(HerbeirufungMark, TurnsRedWhenTheServiceCostsTooMuchOrCannotBeRendered)
{
    const MarkCase &c = GetParam();
    // Acts on the fresh tab, then checks the label's text, its hint and its colours together.
    c.act(tab);
    auto *label = tab.w<THTMLabel>("HTMLabel22");
    EXPECT_EQ(tab.cost(), line("Dienst", QString::fromUtf8(c.cost)));
    EXPECT_EQ(platform::hint(label), QString::fromUtf8(c.hint));
    // A marked label is opaque with its own background. An unmarked one is transparent.
    EXPECT_EQ(label->Transparent(), !c.red);
    if (c.red) {
        EXPECT_EQ(label->Color(), QColor(255, 0, 0));
        EXPECT_EQ(label->FontColor(), QColor(255, 255, 255));
    } else {
        // Unmarked, it takes the same font colour as the "Benötigt" label next to it, which none
        // of the cases mark.
        EXPECT_EQ(label->FontColor(), tab.w<THTMLabel>("HTMLabel23")->FontColor());
    }
}

// Chooses "Heilung" and types the LeP into the number row. At 1 AsP per LeP, the cost equals the
// LeP typed.
const auto healing = [](Tab &t, int lep) {
    t.service(QStringLiteral("Heilung"));
    t.type("SpinEdit2", lep);
};

// The marking follows cost against volume. For example, 16 against 15 is 1 AsP too much.
// "CounselByASpirit" is marked even at 4 of 15, because a servant cannot do the service at all. In
// "TheLargestCost", 66553344 - 15 = 66553329.
INSTANTIATE_TEST_SUITE_P(
    Cases, HerbeirufungMark,
    ::testing::Values(
        MarkCase{"VolumeEqualToTheCost", [](Tab &t) { healing(t, 15); }, "15 / 15 AsP", false,
                 "Das Wesen stellt aktuell 15 AsP zur Verfügung \r\nDer gewählte Wunsch kostet 15 AsP"},
        MarkCase{"OneAspShort", [](Tab &t) { healing(t, 16); }, "16 / 15 AsP", true,
                 "Der gewählte Wunsch kostet 1 Asp zu viel! "},
        MarkCase{"ShortAndBackAgain",
                 [](Tab &t) {
                     // TrackBar18 at 24 lowers the volume from 40 to 39, leaving 40 LeP one AsP
                     // short.
                     healing(t, 40);
                     t.slide("TrackBar18", 24);
                 },
                 "40 / 39 AsP", true, "Der gewählte Wunsch kostet 1 Asp zu viel! "},
        MarkCase{"ZfpForTheVolumeMakeItAffordable",
                 [](Tab &t) {
                     healing(t, 40);
                     t.slide("TrackBar18", 24);
                     // One step of TrackBar19 takes the cost from 40 down to 36, below the 39
                     // available.
                     t.slide("TrackBar19", 1);
                 },
                 "36 / 39 AsP", false,
                 "Das Wesen stellt aktuell 39 AsP zur Verfügung \r\nDer gewählte Wunsch kostet 36 AsP"},
        MarkCase{"CounselByASpirit", [](Tab &t) { t.service(QStringLiteral("Beratung")); }, "4 / 15 AsP", true,
                 "Der Dienst Beratung ist Elementaren Dienern nicht möglich! \r\nNur Dschinne und Elementare "
                 "Meister können diesen Dienst ausführen "},
        MarkCase{"CounselByADschinn",
                 [](Tab &t) {
                     // With a Dschinn picked first, the counsel is possible and costs 4 of 30 AsP.
                     t.pick("ButtonLines1", 1);
                     t.service(QStringLiteral("Beratung"));
                 },
                 "4 / 30 AsP", false,
                 "Das Wesen stellt aktuell 30 AsP zur Verfügung \r\nDer gewählte Wunsch kostet 4 AsP"},
        MarkCase{"TheLargestCost",
                 [](Tab &t) {
                     t.service(QStringLiteral("Kampf"));
                     // TrackBar10 at its 8 together with the largest count gives the largest cost
                     // the table reaches.
                     t.slide("TrackBar10", 8);
                     t.type("SpinEdit2", 9999);
                 },
                 "66553344 / 15 AsP", true, "Der gewählte Wunsch kostet 66553329 Asp zu viel! "}));

TEST_F(Herbeirufung, TheRedLabelStaysRedWhenTheStyleChanges)
{
    // The counsel marks the label, which then has to survive the restyle.
    tab.service(QStringLiteral("Beratung"));
    tab.frame->RefreshStyle();
    // After RefreshStyle the marked label still has the white text.
    EXPECT_EQ(tab.w<THTMLabel>("HTMLabel22")->FontColor(), QColor(255, 255, 255));
    // The unmarked label takes the style's normal label colour.
    EXPECT_EQ(tab.w<THTMLabel>("HTMLabel23")->FontColor(),
              platform::StyleServices().GetStyleFontColor(platform::sfTextLabelNormal));
}

// ---------------------------------------------------------------------------
// HerbeirufungServices

TEST_F(Herbeirufung, CounselByASpiritRaisesTheBalloonAtTheServiceList)
{
    platform::TBalloonHint *b = tab.balloon();
    tab.service(QStringLiteral("Beratung"));
    // The servant cannot do the counsel, so choosing it raises the error balloon.
    ASSERT_TRUE(b->Showing());
    EXPECT_EQ(b->Title(), QStringLiteral("Fehler"));
    EXPECT_EQ(b->Description(), QStringLiteral("Der Dienst Beratung ist nur Dschinnen und elementaren Meistern möglich!"));
    auto *combo = tab.w<TComboBox>("ComboBox1");
    // The balloon is anchored at the bottom-right corner of the service list, in global
    // coordinates.
    EXPECT_EQ(b->Anchor(), combo->mapToGlobal(QPoint(combo->width(), combo->height())));

    // Another service takes the balloon away.
    tab.service(QStringLiteral("Warte"));
    EXPECT_FALSE(b->Showing());

    // With a Dschinn, the same counsel raises nothing.
    tab.pick("ButtonLines1", 1);
    tab.service(QStringLiteral("Beratung"));
    EXPECT_FALSE(b->Showing());

    // Back to a spirit while the counsel stays chosen.
    tab.pick("ButtonLines1", 0);
    // The check runs again on a change of being, not only on a change of service.
    EXPECT_TRUE(b->Showing());

    // A hidden tab shows no balloon.
    tab.frame->hide();
    // Hiding the frame takes the balloon down with it.
    EXPECT_FALSE(b->Showing());
}

// The balloon points at the service list and must not stay behind over other
// rows: it goes when the page scrolls, the window is resized or the window
// loses the focus.
struct BalloonCase {
    const char *name;
    // Does one of the things after which the balloon no longer points at the list.
    std::function<void(Tab &)> act;
};
std::ostream &operator<<(std::ostream &os, const BalloonCase &c)
{
    return os << c.name;
}

class HerbeirufungBalloon : public Herbeirufung, public ::testing::WithParamInterface<BalloonCase> {};

TEST_P(HerbeirufungBalloon, GoesWhenItNoLongerPointsAtTheList)
{
    tab.service(QStringLiteral("Beratung"));
    ASSERT_TRUE(tab.balloon()->Showing());
    // Acts while the balloon is up, then expects it gone.
    GetParam().act(tab);
    EXPECT_FALSE(tab.balloon()->Showing());
    // Chosen again, the counsel raises it again, at the list where it stands now.
    tab.service(QStringLiteral("Warte"));
    tab.service(QStringLiteral("Beratung"));
    EXPECT_TRUE(tab.balloon()->Showing());
    auto *combo = tab.w<TComboBox>("ComboBox1");
    // The anchor is taken from where the list stands now. After a scroll, move or resize, that is
    // a different global point.
    EXPECT_EQ(tab.balloon()->Anchor(), combo->mapToGlobal(QPoint(combo->width(), combo->height())));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HerbeirufungBalloon,
    ::testing::Values(
        BalloonCase{"WheelOverThePage",
                    [](Tab &t) { summoningtest::turnWheel(t.w<QScrollArea>("ScrollBox1")->viewport(), -120); }},
        BalloonCase{"ClickOnTheScrollBar",
                    [](Tab &t) {
                        // Clicks 30 pixels above the bar's lower end, which pages the view down.
                        QScrollBar *bar = t.w<QScrollArea>("ScrollBox1")->verticalScrollBar();
                        // The scroll bar shows once the window has laid itself out.
                        QApplication::processEvents();
                        testsupport::clickThroughWindow(bar, QPoint(bar->width() / 2, bar->height() - 30));
                        // The case only proves something if the page really scrolled.
                        ASSERT_GT(bar->value(), 0);
                    }},
        BalloonCase{"WindowResized", [](Tab &t) { t.frame->window()->resize(800, 560); }},
        BalloonCase{"WindowMoved", [](Tab &t) { t.frame->window()->move(t.frame->window()->pos() + QPoint(40, 30)); }},
        BalloonCase{"AnotherWindowActive",
                    [](Tab &t) {
                        // A second top-level window, shown and made active. It lives only until
                        // the lambda returns.
                        QWidget other;
                        other.show();
                        QApplication::setActiveWindow(&other);
                        ASSERT_FALSE(t.frame->isActiveWindow());
                        // Back in the window, the keys work as before.
                        QApplication::setActiveWindow(t.frame.get());
                        t.w("ComboBox1")->setFocus();
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                        // Down on the list moves the focus on instead of changing the service,
                        // which shows the arrow handling still works after the window came back.
                        EXPECT_NE(QApplication::focusWidget(), t.w("ComboBox1"));
                    }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Herbeirufung, ChoosingTheChosenServiceAgainKeepsItsRowsButChecksTheBalloon)
{
    tab.service(QStringLiteral("Beratung"));
    // Both sliders are set away from their starts, so that keeping the rows can be seen.
    tab.slide("TrackBar12", 3);
    tab.slide("TrackBar10", 3);
    // The balloon is hidden by hand, so that only the repeated choice can raise it again.
    tab.balloon()->HideHint();
    const QString cost = tab.cost();

    tab.service(QStringLiteral("Beratung"));
    // The same service chosen again runs the balloon check once more.
    EXPECT_TRUE(tab.balloon()->Showing());
    // The rows keep their values and the cost stays the same.
    EXPECT_EQ(tab.w<TTrackBar>("TrackBar12")->value(), 3);
    EXPECT_EQ(tab.w<TTrackBar>("TrackBar10")->value(), 3);
    EXPECT_EQ(tab.cost(), cost);
}

TEST_F(Herbeirufung, AnotherServiceStartsItsRowsAfresh)
{
    tab.service(QStringLiteral("Kampf"));
    // Another service resets the shared number row, here from 4 back to 1.
    tab.type("SpinEdit2", 4);
    tab.service(QStringLiteral("Schutz"));
    EXPECT_EQ(tab.w<TSpinEdit>("SpinEdit2")->value(), 1);
    tab.service(QStringLiteral("Bann des Elements"));
    // Ticking the zone for "Bann des Elements" makes the service cost 19 instead of 11, as that
    // service's hint says.
    tab.tick("CheckBox13");
    EXPECT_EQ(tab.cost(), line("Dienst", QStringLiteral("19 / 15 AsP")));
    tab.service(QStringLiteral("Transport"));
    // "Transport" shows the same check box, but it starts unticked and the cost is Transport's own
    // 15.
    EXPECT_FALSE(tab.w<QCheckBox>("CheckBox13")->isChecked());
    EXPECT_EQ(tab.cost(), line("Dienst", QStringLiteral("15 / 15 AsP")));
}

struct ServiceCase {
    const char *name;
    // The expected starting value of TrackBar10. -1 means the base-time row is hidden.
    int basiszeit; // -1: no row
    // The duration slider's (TrackBar9) starting value for the service.
    int dauer;
    // Whether Label27 is shown.
    bool sonderdienst;
    // Anchors not listed must be hidden, with every widget of their row.
    QStringList rows; // the anchors of the optional rows shown, top to bottom
    // Only the number before the '/' of the cost line.
    const char *cost; // with every row at its start
};
std::ostream &operator<<(std::ostream &os, const ServiceCase &c)
{
    return os << c.name;
}

class HerbeirufungServices : public Herbeirufung, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(HerbeirufungServices, ShowTheirRowsOneBelowTheOtherAndTheirStartingCost)
{
    const ServiceCase &c = GetParam();
    // From a service with every other row, so that each row must move.
    tab.service(QStringLiteral("Elementare Manifestation"));
    tab.service(QString::fromUtf8(c.name));
    // Each service sets its own duration when chosen.
    EXPECT_EQ(tab.w<TTrackBar>("TrackBar9")->value(), c.dauer);
    EXPECT_EQ(tab.w<QLabel>("Label27")->isVisible(), c.sonderdienst);
    // A hidden base-time row also decides where the optional rows start, further below.
    EXPECT_EQ(tab.w<TTrackBar>("TrackBar10")->isVisible(), c.basiszeit >= 0);
    if (c.basiszeit >= 0) {
        EXPECT_EQ(tab.w<TTrackBar>("TrackBar10")->value(), c.basiszeit);
    }
    // Takes the text after the first "<B>", then the part before the '/', trimmed. For example,
    // "Dienst<IND x=\"80\"><B>11 / 15 AsP</B>" gives "11".
    EXPECT_EQ(tab.cost().section(QStringLiteral("<B>"), 1).section(u'/', 0, 0).trimmed(), QString::fromUtf8(c.cost));
    // Every service puts a hint on the list.
    EXPECT_EQ(platform::hint(tab.w("ComboBox1")).isEmpty(), false);

    // anchor is the widget whose top is checked and whose name in ServiceCase::rows marks the row
    // as shown. lowest is the widget whose bottom places the next row. widgets are all the widgets
    // that show and hide with the row.
    struct Row {
        const char *anchor, *lowest;
        QStringList widgets;
    };
    // In their order on the page, top to bottom.
    const QList<Row> rows{
        {"CheckBox13", "CheckBox13", {"Label30", "CheckBox13"}},
        {"HTMLabel11", "HTMLabel12", {"Label32", "TrackBar12", "HTMLabel11", "HTMLabel12"}},
        {"TrackBar14", "HTMLabel13", {"Label41", "TrackBar14", "HTMLabel13"}},
        {"Label39", "Label33", {"Label40", "TrackBar13", "Label33", "Label36", "Label39"}},
        {"TrackBar15", "HTMLabel14", {"Label42", "TrackBar15", "HTMLabel14"}},
        {"SpinEdit2", "SpinEdit2", {"Label43", "SpinEdit2", "Label44"}},
        {"ButtonLines3", "ButtonLines3", {"Label45", "ButtonLines3"}},
        {"ButtonLines4", "ButtonLines4", {"Label46", "ButtonLines4"}},
    };
    auto *group = tab.w<QGroupBox>("GroupBox1");
    // Each row stands 30 pixels below the lowest control of the row above
    // (at first the fixed rows) and reaches into no other row.
    QWidget *above = c.basiszeit >= 0 ? tab.w("HTMLabel9") : tab.w("HTMLabel8");
    // QRect::bottom() is the last pixel row, so +1 is the first free row. If HTMLabel8's bottom()
    // were 99, the first shown anchor would have to stand at y = 130.
    int lowest = above->geometry().bottom() + 1;
    // Tracks the lowest pixel of every widget placed so far, which can lie below lowest.
    int bottom = lowest;
    for (const Row &r : rows) {
        const bool shown = c.rows.contains(QString::fromLatin1(r.anchor));
        // All of a row's widgets show and hide together.
        for (const QString &name : r.widgets)
            EXPECT_EQ(tab.w(name.toLatin1().constData())->isVisible(), shown) << name.toStdString();
        // A hidden row takes no space, so lowest and bottom carry over to the next shown row.
        if (!shown)
            continue;
        // The anchor stands exactly 30 pixels below the designated widget of the row above.
        EXPECT_EQ(tab.w(r.anchor)->y(), lowest + 30) << r.anchor;
        int rowBottom = bottom;
        for (const QString &name : r.widgets) {
            QWidget *w = tab.w(name.toLatin1().constData());
            // No widget may start above the bottom of anything placed before it, so no two rows
            // overlap.
            EXPECT_GE(w->y(), bottom) << name.toStdString();
            rowBottom = std::max(rowBottom, w->geometry().bottom() + 1);
        }
        // The next row is placed from this row's designated widget, while overlap is checked
        // against the whole row.
        lowest = tab.w(r.lowest)->geometry().bottom() + 1;
        bottom = rowBottom;
    }
    // The last row must end at least 8 pixels above the bottom of the group box.
    EXPECT_LE(bottom, group->height() - 8) << "inside its group box";
}

// The cases are named by their index, because the service names hold spaces and umlauts, which
// gtest does not allow in test names. The trailing space in "Besondere Fähigkeiten einsetzen " is
// part of the text matched in the list.
INSTANTIATE_TEST_SUITE_P(
    All, HerbeirufungServices,
    ::testing::Values(
        ServiceCase{"Bann des Elements", 1, 1, false, {"CheckBox13"}, "11"},
        ServiceCase{"Beratung", 2, 2, false, {"HTMLabel11"}, "4"},
        ServiceCase{"Besondere Fähigkeiten einsetzen ", 1, 1, false, {"CheckBox13"}, "11"},
        ServiceCase{"Bewegung", -1, 2, false, {"SpinEdit2"}, "1"},
        ServiceCase{"Bindung", 5, 0, false, {}, "2"},
        ServiceCase{"Elementare Manifestation", 2, 0, false, {"TrackBar14", "Label39"}, "3"},
        ServiceCase{"Elementare Reinheit ändern", 4, 0, false, {"TrackBar14", "TrackBar15"}, "1"},
        ServiceCase{"Heilung", -1, 1, false, {"SpinEdit2"}, "1"},
        ServiceCase{"Kampf", 0, 0, true, {"SpinEdit2"}, "26"},
        ServiceCase{"Kampf gegen Dämonen", 0, 0, false, {"SpinEdit2"}, "13"},
        ServiceCase{"Kontrolle über das Element", 1, 1, false, {"ButtonLines3"}, "5"},
        ServiceCase{"Körperliche Hilfe", 1, 1, false, {}, "7"},
        ServiceCase{"Schutz", 0, 0, false, {"SpinEdit2"}, "8"},
        ServiceCase{"Suche (Hausregel)", -1, 2, false, {"ButtonLines3", "ButtonLines4"}, "11"},
        ServiceCase{"Transport", -1, 1, false, {"CheckBox13", "SpinEdit2"}, "15"},
        ServiceCase{"Transport durchs Element", -1, 1, false, {"CheckBox13", "SpinEdit2"}, "15"},
        ServiceCase{"Wache (Hausregel)", 4, 4, false, {}, "15"},
        ServiceCase{"Warte", 2, 2, true, {}, "2"},
        ServiceCase{"Zauber", -1, 0, false, {"SpinEdit2"}, "1"},
        ServiceCase{"Zurückschicken", -1, 0, false, {}, "1"}),
    [](const ::testing::TestParamInfo<ServiceCase> &info) { return std::to_string(info.index); });

struct CaptionCase {
    const char *service;
    // The row's title, the caption beside its control and the hint that title and control share.
    const char *title, *caption, *hint; // of the check box or number row
};
std::ostream &operator<<(std::ostream &os, const CaptionCase &c)
{
    return os << c.service;
}

class HerbeirufungSharedRows : public Herbeirufung, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(HerbeirufungSharedRows, TakeTheTitlesAndHintsOfTheService)
{
    const CaptionCase &c = GetParam();
    tab.service(QString::fromUtf8(c.service));
    // Services with the zone check box use that row. The others use the number row, and the labels
    // read are chosen to match.
    const bool zone = tab.w("CheckBox13")->isVisible();
    QLabel *title = tab.w<QLabel>(zone ? "Label30" : "Label43");
    QWidget *control = zone ? tab.w("CheckBox13") : tab.w("SpinEdit2");
    EXPECT_EQ(title->text(), QString::fromUtf8(c.title));
    EXPECT_EQ(zone ? tab.w<QCheckBox>("CheckBox13")->text() : tab.w<QLabel>("Label44")->text(),
              QString::fromUtf8(c.caption));
    // Title and control carry the same hint.
    EXPECT_EQ(platform::hint(title), QString::fromUtf8(c.hint));
    EXPECT_EQ(platform::hint(control), QString::fromUtf8(c.hint));
}

// Without a name generator the cases are numbered. operator<< prints their service in messages.
INSTANTIATE_TEST_SUITE_P(
    Cases, HerbeirufungSharedRows,
    ::testing::Values(
        CaptionCase{"Bann des Elements", "Zone", "bewegliche Zone",
                    "Soll die Zone nach ihrer Entstehung beweglich sein, so kostet der Dienst 19 Asp "},
        CaptionCase{"Besondere Fähigkeiten einsetzen ", "Aufrechthalten", "Fähigkeit wird aufrechterhalten",
                    "Muss die Fähigkeit aufrechterhalten werden, so kostet der Dienst 23 Asp "},
        CaptionCase{"Bewegung", "Strecke", "x GS Meilen", "Bewegung kostet 1 Asp pro GS Meilen "},
        CaptionCase{"Heilung", "Heilung", "Lep", "Heilung kostet 1 Asp pro Lep "},
        CaptionCase{"Kampf gegen Dämonen", "Gegner", "Gegner", "Kampf gegen Dämonen kostet 13 AsP pro Gegner "},
        CaptionCase{"Schutz", "Angreifer", "Angreifer", "Schutz kostet 2 + 6*Angreifer AsP "},
        CaptionCase{"Zauber", "Zauber", "AsP", "Der Dienst Zauber kostet die AsP des Zaubers "}));

TEST_F(Herbeirufung, TheButtonRowTakesTheButtonsOfTheService)
{
    auto *list = tab.w<TButtonLines>("ButtonLines3");
    // Captions and hints are read from the list's first category, where the service's buttons are.
    auto caption = [list](int i) { return list->Categories()[0]->Items()[i]->Caption(); };
    auto hint = [list](int i) { return list->Categories()[0]->Items()[i]->Hint(); };

    tab.service(QStringLiteral("Kontrolle über das Element"));
    EXPECT_EQ(tab.w<QLabel>("Label45")->text(), QStringLiteral("Stärke"));
    // The buttons take the captions and hints of the chosen service.
    EXPECT_EQ(caption(2), QStringLiteral("schwer"));
    EXPECT_EQ(hint(0), QStringLiteral("Leicht, 5 AsP: frische Brise, Pflanze um einige Tage reifen lassen "));
    tab.pick("ButtonLines3", 2);
    // Button 2 of "Kontrolle über das Element" raises the cost from 5 to 23.
    EXPECT_EQ(tab.cost(), line("Dienst", QStringLiteral("23 / 15 AsP")));

    tab.service(QStringLiteral("Suche (Hausregel)"));
    EXPECT_EQ(tab.w<QLabel>("Label45")->text(), QStringLiteral("Suchbereich"));
    EXPECT_EQ(caption(2), QStringLiteral("kethmorweit"));
    EXPECT_EQ(hint(1), QStringLiteral("etwa 8 Rechtmeilen (15 AsP)"));
    // A new service starts the shared list again at its first button.
    EXPECT_EQ(list->selectedIndex(), 0);
    tab.pick("ButtonLines3", 1);
    tab.pick("ButtonLines4", 1);
    // Button 1 in both lists makes 32.
    EXPECT_EQ(tab.cost(), line("Dienst", QStringLiteral("32 / 15 AsP")));
}

// ---------------------------------------------------------------------------
// Keys, wheel and mouse

TEST_F(Herbeirufung, UpAndDownMoveTheFocusAndChangeNoValue)
{
    auto *count = tab.w<TSpinEdit>("SpinEdit1");
    auto *name = tab.w<TTrackBar>("TrackBar1");
    auto *combo = tab.w<TComboBox>("ComboBox1");
    auto *beings = tab.w<TButtonLines>("ButtonLines1");
    beings->setFocus();
    // Always presses on the widget that has the focus now, so each press follows the focus where
    // it went.
    auto press = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };

    // The order runs beings, count, TrackBar1, the service list, TrackBar11.
    press(Qt::Key_Down);
    EXPECT_TRUE(count->hasFocus());
    press(Qt::Key_Down);
    EXPECT_TRUE(name->hasFocus());
    press(Qt::Key_Down);
    EXPECT_TRUE(combo->hasFocus());
    press(Qt::Key_Down);
    EXPECT_TRUE(tab.w("TrackBar11")->hasFocus());
    press(Qt::Key_Up);
    EXPECT_TRUE(combo->hasFocus());
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_TRUE(beings->hasFocus());
    // Round from the first control to the last.
    press(Qt::Key_Up);
    // Up from the first control wraps round to the last one, TrackBar3.
    EXPECT_TRUE(tab.w("TrackBar3")->hasFocus());
    // None of the presses stepped the spin edit, slider, list or being they passed through.
    EXPECT_EQ(count->value(), 1);
    EXPECT_EQ(name->value(), 0);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(tab.frame->Wesen(), 0);

    // A disabled count is passed by.
    tab.pick("ButtonLines1", 1);
    beings->setFocus();
    // With the Dschinn picked, the disabled count is skipped and Down goes straight to TrackBar1.
    press(Qt::Key_Down);
    EXPECT_TRUE(name->hasFocus());

    // The focus travels into view.
    auto *scroll = tab.w<QScrollArea>("ScrollBox1");
    // Starts from the top of the page.
    scroll->verticalScrollBar()->setValue(0);
    tab.w("TrackBar2")->setFocus();
    press(Qt::Key_Down);
    QWidget *place = tab.w("TrackBar3");
    EXPECT_TRUE(place->hasFocus());
    const QRect seen(place->mapTo(scroll->viewport(), QPoint(0, 0)), place->size());
    // The focused control lies wholly inside the viewport.
    EXPECT_TRUE(scroll->viewport()->rect().contains(seen));

    // A hidden tab leaves the arrow keys alone.
    tab.frame->hide();
    QTest::keyClick(name, Qt::Key_Down);
    // On the hidden tab, Down reaches the slider itself and steps it from 0 to 1.
    EXPECT_EQ(name->value(), 1);
}

TEST_F(Herbeirufung, RightAndLeftChangeTheServiceAndSpaceOpensTheList)
{
    auto *combo = tab.w<TComboBox>("ComboBox1");
    combo->setFocus();
    // On the list, Right chooses the next service. That service, "Beratung", raises the balloon
    // and sets its duration of 2.
    QTest::keyClick(combo, Qt::Key_Right);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Beratung"));
    EXPECT_TRUE(tab.balloon()->Showing());
    EXPECT_EQ(tab.w<TTrackBar>("TrackBar9")->value(), 2);
    QTest::keyClick(combo, Qt::Key_Right);
    QTest::keyClick(combo, Qt::Key_Left);
    QTest::keyClick(combo, Qt::Key_Left);
    // Left twice after one Right goes back to the first service and takes the balloon away, while
    // the focus stays on the list.
    EXPECT_EQ(combo->currentText(), QStringLiteral("Bann des Elements"));
    EXPECT_FALSE(tab.balloon()->Showing());
    EXPECT_TRUE(combo->hasFocus());

    // Elsewhere Right and Left keep their own meaning.
    auto *stars = tab.w<TTrackBar>("TrackBar2");
    stars->setFocus();
    QTest::keyClick(stars, Qt::Key_Right);
    // On a slider, Right keeps its usual meaning and steps the value.
    EXPECT_EQ(stars->value(), 1);

    QTest::keyClick(combo, Qt::Key_Space);
    ASSERT_TRUE(combo->view()->isVisible());
    // The popup is closed so that it does not outlive the test.
    combo->hidePopup();
}

TEST_F(Herbeirufung, TheGroupLettersLeadToTheirFirstControlInView)
{
    auto *scroll = tab.w<QScrollArea>("ScrollBox1");
    tab.w("ButtonLines1")->setFocus();
    // The Alt letter jumps to the first control of its group and scrolls that control into view.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
    QWidget *stars = tab.w("TrackBar2");
    ASSERT_TRUE(stars->hasFocus());
    EXPECT_TRUE(scroll->viewport()->rect().contains(QRect(stars->mapTo(scroll->viewport(), QPoint(0, 0)), stars->size())));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    // The other letter goes back to the being list, with the page scrolled to the top.
    EXPECT_TRUE(tab.w("ButtonLines1")->hasFocus());
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0); // with the group's title
}

TEST_F(Herbeirufung, KeysThatReachTheFrameMoveTheFocusToo)
{
    tab.w("SpinEdit1")->setFocus();
    int key = kKeyFocusNext;
    // A focus code handed over from outside moves the focus like a key press. Setting the key to 0
    // marks it as taken.
    tab.frame->externalKeydown(nullptr, key, Qt::NoModifier);
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(tab.w("TrackBar1")->hasFocus());
    key = Qt::Key_F5;
    tab.frame->externalKeydown(nullptr, key, Qt::NoModifier);
    // Other keys are left as they came, for the main window to handle.
    EXPECT_EQ(key, Qt::Key_F5);

    tab.frame->switchedTo();
    // Switching to the tab puts the focus on its first control, the being list.
    EXPECT_TRUE(tab.w("ButtonLines1")->hasFocus());
}

// In the main window the tab has neighbours that take the focus (the tab
// strip): Up and Down go round the tab's own controls and never out to them.
TEST(HerbeirufungInTheWindow, UpAndDownGoRoundTheTabsOwnControls)
{
    // The tab inside a main window with a tab strip that also takes the focus.
    summoningtest::TabInAWindow<TframeHerbeirufung> w;
    auto *frame = w.frame;
    auto *strip = w.strip;
    auto press = w.press;
    QWidget *first = frame->findChild<QWidget *>(QStringLiteral("ButtonLines1"));
    QWidget *last = frame->findChild<QWidget *>(QStringLiteral("TrackBar3"));

    frame->switchedTo();
    ASSERT_TRUE(first->hasFocus());
    // Up from the first control wraps to the last one instead of leaving the tab for the strip.
    press(Qt::Key_Up);
    EXPECT_TRUE(last->hasFocus());
    press(Qt::Key_Down);
    EXPECT_TRUE(first->hasFocus());

    strip->setFocus();
    int key = kKeyFocusPrev;
    // With the focus on the strip, the previous-focus code enters the tab at its last control, and
    // the next-focus code enters it at its first.
    frame->externalKeydown(&w.window, key, Qt::NoModifier);
    EXPECT_TRUE(last->hasFocus());
    strip->setFocus();
    key = kKeyFocusNext;
    frame->externalKeydown(&w.window, key, Qt::NoModifier);
    EXPECT_TRUE(first->hasFocus());
}

// Clicks and hovers go through the window, where the user sees the controls.
TEST_F(Herbeirufung, ClicksAndHoversThroughTheWindow)
{
    // The window must be exposed before events can be sent through its handle.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.frame.get()));
    QWindow *window = tab.frame->windowHandle();
    // Maps a point in a widget to the frame, which is the top-level widget and so gives the
    // window's coordinates.
    auto at = [&](QWidget *w, QPoint p) { return w->mapTo(tab.frame.get(), p); };

    auto *beings = tab.w<TButtonLines>("ButtonLines1");
    // The centre of the Dschinn's button, moved from the list's client area into widget
    // coordinates.
    const QPoint dschinn = beings->GetButtonRect(beings->Categories()[0]->Items()[1]).center() + beings->ClientOrigin();
    QTest::mouseMove(window, at(beings, dschinn));
    // Hovering alone marks the button as hot.
    EXPECT_EQ(beings->hotCaption(), QStringLiteral("Dschinn"));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at(beings, dschinn));
    EXPECT_EQ(tab.frame->Wesen(), 1);

    auto *pact = tab.w<QCheckBox>("CheckBox11");
    // Scrolls the check box into view first, so that the click through the window lands on it.
    tab.w<QScrollArea>("ScrollBox1")->ensureWidgetVisible(pact);
    // Clicks 8 pixels in from the left, at mid height.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at(pact, QPoint(8, pact->height() / 2)));
    EXPECT_TRUE(pact->isChecked());
    // With the Dschinn chosen, row 11 reads +6|+9.
    EXPECT_EQ(tab.row(11), QStringLiteral("+6|+9"));
}

} // namespace
