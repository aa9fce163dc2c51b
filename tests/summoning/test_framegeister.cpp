// The spirit tab driven as a user would: rows found by their section and
// title, chosen with keys and clicks, the result panel read by the labels'
// names.

#include "components/buttonlines.h"
#include "components/combobox.h"
#include "components/htmlabel.h"
#include "components/keycodes.h"
#include "components/spinedit.h"
#include "components/trackbar.h"
#include "core/numbers.h"
#include "platform/hints.h"
#include "summoning/framegeister.h"
#include "geisterpanelcases.h"
#include "summoningtestsupport.h"
#include "widgettestsupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

class Tab {
public:
    Tab()
    {
        frame = std::make_unique<TframeGeister>();
        frame->resize(900, 600);
        frame->show();
        QApplication::setActiveWindow(frame.get());
    }

    // The row of a section with that title (n: the n-th of that title).
    TSectionObj *row(const char *section, const char *title, int n = 0) const
    {
        return summoningtest::findRow(frame->Container(), QString::fromUtf8(section), QString::fromUtf8(title), n);
    }
    QString html(const char *label) const { return label_(label)->HTMLText(); }
    THTMLabel *label_(const char *label) const { return frame->findChild<THTMLabel *>(QString::fromLatin1(label)); }
    TComboBox *services() const { return frame->findChild<TComboBox *>(QStringLiteral("diensteCombo")); }

    // Opens the service list and clicks the item.
    void service(const char *name) const { summoningtest::chooseItem(services(), QString::fromUtf8(name)); }
    void type(TSectionObj *row, int value) const { summoningtest::typeInto(row->spin(), value); }
    void slide(TSectionObj *row, int position) const { summoningtest::slideTo(row->Trackbar(), position); }
    void tick(TSectionObj *row) const { summoningtest::tick(row->Checkbox()); }
    static QString results(TSectionObj *row) { return summoningtest::results(row); }
    // The summary as one line: Herbeirufung, Kontrolle, Dienst, Benötigt.
    QString summary() const
    {
        return html("HTMLabel3") + u'#' + html("HTMLabel4") + u'#' + html("HTMLabel6") + u'#' + html("HTMLabel9");
    }

    std::unique_ptr<TframeGeister> frame;
};

QString line(const char *caption, const QString &value)
{
    return QString::fromUtf8(caption) + QStringLiteral("<IND x=\"90\"><B>") + value + QStringLiteral("</B>");
}

QString summary(int b, int k, int cost, int available, int zfp)
{
    return line("Herbeirufung", numbers::signedText(b)) + u'#' + line("Kontrolle", numbers::signedText(k)) + u'#' +
           line("Dienst", QStringLiteral("%1 / %2 Asp").arg(cost).arg(available)) + u'#' +
           line("Benötigt", QString::number(zfp) + QStringLiteral(" ZfP*"));
}

class Geister : public ::testing::Test {
protected:
    Tab tab;
    TSectionObj *row(const char *section, const char *title, int n = 0) const { return tab.row(section, title, n); }
};

TEST_F(Geister, StartsWithTheNightmareAndTheSpiritsThirtyAsp)
{
    EXPECT_EQ(tab.services()->currentText(), QStringLiteral("Alptraum"));
    EXPECT_EQ(tab.services()->count(), 34);
    EXPECT_EQ(tab.summary(), summary(0, 1, 7, 30, 0));
    EXPECT_TRUE(tab.label_("HTMLabel6")->Transparent());
    EXPECT_FALSE(row("Dienst", "Basiszeit")->Visible());
    EXPECT_TRUE(row("Dienst", "Dauer")->Visible());
    EXPECT_EQ(row("Dienst", "Dauer")->Trackbar()->value(), 1);
    EXPECT_EQ(Tab::results(row("Dienst", "Dauer")), QStringLiteral("+0|+1"));
    EXPECT_TRUE(row("Dienst", "Art")->Visible());
    EXPECT_FALSE(row("Dienst", "Gegner")->Visible());
}

// Every text of the tab: titles, captions, hints, the service list and the
// result panel, at the start and with a combined service whose rows carry
// the names of its parts.
TEST_F(Geister, ShowsTheTextsOfItsRowsAndPanel)
{
    testsupport::expectSnapshot(QStringLiteral("geister_start"), testsupport::visibleTexts(tab.frame.get()));
    tab.service("Verführung und Wahnsinn");
    testsupport::expectSnapshot(QStringLiteral("geister_combined"), testsupport::visibleTexts(tab.frame.get()));
}

using geistercases::SummaryCase;

class GeisterPanel : public Geister, public ::testing::WithParamInterface<SummaryCase> {};

// The rules compute every case (test_geisterrules.cpp); these are shown
// through the tab, each row put into its state through its own control.
TEST_P(GeisterPanel, ShowsTheRollsTheCostAndTheZfP)
{
    const SummaryCase &c = GetParam();
    for (const geistercases::Step &s : c.steps) {
        if (s.service) {
            tab.service(s.service);
            continue;
        }
        summoningtest::setRow(row(s.section, s.title, s.n), s.state);
    }
    EXPECT_EQ(tab.summary(), summary(c.b, c.k, c.cost, c.available, c.zfp));
}

INSTANTIATE_TEST_SUITE_P(Cases, GeisterPanel, ::testing::ValuesIn(geistercases::windowCases()),
                         [](const ::testing::TestParamInfo<SummaryCase> &info) { return std::string(info.param.name); });

struct ServiceCase {
    const char *name;
    const char *basiszeit; // the row's result at the service's base time; nullptr: the row is hidden
    int kontrolle;         // from the base time, or from "Dauer" at 1SR
    int cost;
    const char *basisdauer; // the last line of the service's hint; nullptr: none
};
std::ostream &operator<<(std::ostream &os, const ServiceCase &c)
{
    return os << c.name;
}

class GeisterServices : public Geister, public ::testing::WithParamInterface<ServiceCase> {};

// Every service of the list, chosen in the list with every row at its start:
// its base time with what it adds, its cost, and its base duration at the end
// of its hint.
TEST_P(GeisterServices, ShowTheirBaseTimeCostAndBaseDuration)
{
    const ServiceCase &c = GetParam();
    // From a service with a base time, so that each must set its own.
    tab.service("Wache");
    tab.service(c.name);
    TSectionObj *basiszeit = row("Dienst", "Basiszeit");
    EXPECT_EQ(basiszeit->Visible(), c.basiszeit != nullptr);
    EXPECT_EQ(row("Dienst", "Dauer")->Visible(), c.basiszeit == nullptr);
    if (c.basiszeit) {
        EXPECT_EQ(Tab::results(basiszeit), QString::fromUtf8(c.basiszeit));
    }
    EXPECT_EQ(tab.summary(), summary(0, c.kontrolle, c.cost, 30, 0));
    const QString hint = platform::hint(tab.services());
    if (c.basisdauer) {
        EXPECT_TRUE(hint.endsWith(QStringLiteral("\r\nBasisdauer: ") + QString::fromUtf8(c.basisdauer)))
            << hint.toStdString();
    } else {
        EXPECT_FALSE(hint.contains(QStringLiteral("Basisdauer"))) << hint.toStdString();
    }
}

// In the order of the list; timed services at their own base time, the
// combined ones at the longer of their parts'.
const ServiceCase kServices[] = {
    ServiceCase{"Alptraum", nullptr, 1, 7, nullptr},
    ServiceCase{"Beratung", "Asp x1|+2", 2, 4, "1 Stunde"},
    ServiceCase{"Bereitstellung von Fähigkeiten", "10 Asp|+1", 1, 21, "1 SR"},
    ServiceCase{"Besessenheit", "5 Asp|+2", 2, 12, "1 Stunde"},
    ServiceCase{"Besessenheit und Spionage", "19 Asp|+2", 2, 26, "1 Stunde"},
    ServiceCase{"Bewegung", nullptr, 1, 1, nullptr},
    // The base time is the counsel's: the movement has none.
    ServiceCase{"Bewegung und Beratung", "Asp x1|+2", 2, 5, nullptr},
    ServiceCase{"Bewegung und Spionage", "7 Asp|+1", 1, 8, nullptr},
    ServiceCase{"Diebstahl", "7 Asp|+2", 2, 7, "1 Stunde"},
    ServiceCase{"Infektion", nullptr, 1, 1, nullptr},
    ServiceCase{"Kampf", "Asp x1|+0", 0, 13, "50 KR"},
    ServiceCase{"Kontrolle über Element", "Asp x1|+1", 1, 5, "1 SR"},
    ServiceCase{"Kontrolle über Wesen", "7 Asp|+1", 1, 21, "1 SR"},
    ServiceCase{"Kopfschmerzen", "4 Asp|+4", 4, 4, "1 Tag"},
    ServiceCase{"Körperliche Hilfe", "3 Asp|+1", 1, 7, "1 SR"},
    ServiceCase{"Lastentransport", nullptr, 1, 9, nullptr},
    ServiceCase{"Schutz", "2 Asp|+0", 0, 8, "50 KR"},
    ServiceCase{"Spionage", "7 Asp|+1", 1, 7, "1 SR"},
    ServiceCase{"Suche", nullptr, 1, 11, nullptr},
    ServiceCase{"Suchen und Besessenheit", "5 Asp|+2", 2, 23, nullptr},
    ServiceCase{"Suchen und Infizieren", nullptr, 1, 12, nullptr},
    ServiceCase{"Suchen und Stehlen", "7 Asp|+2", 2, 18, nullptr},
    ServiceCase{"Suchen und Vernichten", nullptr, 1, 38, nullptr},
    ServiceCase{"Transport", nullptr, 1, 15, nullptr},
    ServiceCase{"Verführung", nullptr, 1, 11, nullptr},
    ServiceCase{"Verführung und Vernichtung", nullptr, 1, 38, nullptr},
    ServiceCase{"Verführung und Wahnsinn", nullptr, 1, 18, nullptr},
    ServiceCase{"Vernichtung", nullptr, 1, 27, nullptr},
    ServiceCase{"Wache", "15 Asp|+4", 4, 15, "1 Tag"},
    ServiceCase{"Wahnsinn", nullptr, 1, 7, nullptr},
    ServiceCase{"Warte", "1 Asp|+2", 2, 1, "1 Stunde"},
    ServiceCase{"Zauber", nullptr, 1, 1, nullptr},
    ServiceCase{"Zurückschicken", nullptr, 1, 0, nullptr},
    ServiceCase{"Eigener...", nullptr, 1, 1, nullptr},
};

INSTANTIATE_TEST_SUITE_P(All, GeisterServices, ::testing::ValuesIn(kServices),
                         [](const ::testing::TestParamInfo<ServiceCase> &info) { return std::to_string(info.index); });

TEST_F(Geister, ListsTheServicesByNameAndTheOwnOneLast)
{
    QStringList listed;
    for (int i = 0; i < tab.services()->count(); ++i)
        listed << tab.services()->itemText(i);
    QStringList table;
    for (const ServiceCase &c : kServices)
        table << QString::fromUtf8(c.name);
    EXPECT_EQ(listed, table);
}

// One AsP more than the spirit offers turns the cost red with white text,
// under every style change too.
TEST_F(Geister, TheCostTurnsRedWhenItExceedsTheSpiritsAsp)
{
    tab.service("Eigener...");
    THTMLabel *cost = tab.label_("HTMLabel6");
    tab.type(row("Dienst", "Kosten"), 30);
    EXPECT_TRUE(cost->Transparent());
    EXPECT_EQ(cost->FontColor(), tab.label_("HTMLabel9")->FontColor());
    tab.type(row("Dienst", "Kosten"), 31);
    EXPECT_EQ(tab.html("HTMLabel6"), line("Dienst", QStringLiteral("31 / 30 Asp")));
    EXPECT_FALSE(cost->Transparent());
    EXPECT_EQ(cost->Color(), QColor(0xFF, 0, 0));
    EXPECT_EQ(cost->FontColor(), QColor(0xFF, 0xFF, 0xFF));
    tab.frame->RefreshStyle();
    EXPECT_FALSE(cost->Transparent());
    EXPECT_EQ(cost->FontColor(), QColor(0xFF, 0xFF, 0xFF));
    // More AsP for the spirit takes it back.
    tab.slide(row("Modifikationen", "ZfP* => Asp"), 1);
    EXPECT_TRUE(cost->Transparent());
    EXPECT_EQ(cost->FontColor(), tab.label_("HTMLabel9")->FontColor());
}

TEST_F(Geister, ACombinedServiceShowsTheRowsOfBothPartsNamed)
{
    tab.service("Suchen und Stehlen");
    TSectionObj *basiszeit = row("Dienst", "Basiszeit");
    EXPECT_TRUE(basiszeit->Visible());
    EXPECT_FALSE(row("Dienst", "Dauer")->Visible());
    EXPECT_EQ(basiszeit->Trackbar()->value(), 2);
    EXPECT_EQ(basiszeit->lblTitle()->text(), QStringLiteral("Basiszeit\n(Diebstahl)"));
    EXPECT_EQ(Tab::results(basiszeit), QStringLiteral("7 Asp|+2"));
    EXPECT_TRUE(row("Dienst", "Suchbereich")->Visible());
    EXPECT_TRUE(row("Dienst", "Entfernung", 1)->Visible()); // the first is "Bewegung"'s
    EXPECT_EQ(platform::hint(tab.services()),
              QStringLiteral("Wesen sucht und stiehlt ein Objekt \r\n7 Asp + Suchkosten "));

    tab.service("Verführung und Wahnsinn");
    EXPECT_FALSE(row("Dienst", "Basiszeit")->Visible());
    EXPECT_FALSE(row("Dienst", "Suchbereich")->Visible());
    TSectionObj *verfuehrung = row("Dienst", "Dauer", 1);
    TSectionObj *wahnsinn = row("Dienst", "Dauer", 2);
    EXPECT_EQ(verfuehrung->lblTitle()->text(), QStringLiteral("Dauer (Verführung)"));
    EXPECT_EQ(wahnsinn->lblTitle()->text(), QStringLiteral("Dauer (Wahnsinn)"));
    EXPECT_FALSE(verfuehrung->channel2());
    EXPECT_TRUE(wahnsinn->channel2());
    EXPECT_EQ(Tab::results(row("Dienst", "Dienst")), QStringLiteral("7 Asp|"));

    // A permanent madness switches the days off.
    TSectionObj *tage = row("Dienst", "", 1);
    ASSERT_TRUE(tage->spin());
    EXPECT_TRUE(tage->Enabled());
    tab.tick(wahnsinn);
    EXPECT_FALSE(tage->Enabled());

    // Back to a plain service: no names in the titles.
    tab.service("Verführung");
    EXPECT_EQ(row("Dienst", "Dauer", 1)->lblTitle()->text(), QStringLiteral("Dauer"));
    EXPECT_FALSE(row("Dienst", "Dauer", 2)->Visible());
}

// A field that a tick switches off shows its default, and unticked again the
// row counts from there.
TEST_F(Geister, ASwitchedOffFieldIsBackAtItsDefault)
{
    tab.service("Wahnsinn");
    TSectionObj *tage = row("Dienst", "", 1);
    tab.type(tage, 5);
    EXPECT_EQ(tab.summary(), summary(0, 1, 35, 30, 0));
    tab.tick(row("Dienst", "Dauer", 2));
    EXPECT_FALSE(tage->spin()->isEnabled());
    EXPECT_EQ(tage->spin()->value(), 1);
    EXPECT_EQ(tab.summary(), summary(0, 1, 69, 30, 0));
    tab.tick(row("Dienst", "Dauer", 2));
    EXPECT_TRUE(tage->spin()->isEnabled());
    EXPECT_EQ(tage->spin()->value(), 1);
    EXPECT_EQ(tab.summary(), summary(0, 1, 7, 30, 0));
    EXPECT_TRUE(tab.label_("HTMLabel6")->Transparent());
}

// Another service starts the service rows afresh and sets its base time;
// "Sonderdienst" and the other sections keep what the user set.
TEST_F(Geister, AnotherServiceStartsItsRowsAfresh)
{
    tab.tick(row("Dienst", "Sonderdienst"));
    tab.slide(row("Dienst", "Gesinnung"), 4);
    tab.slide(row("Dienst", "Dauer"), 3);
    tab.type(row("Geist", "Beschwörung"), 5);
    tab.service("Besessenheit");
    EXPECT_TRUE(row("Dienst", "Sonderdienst")->Checkbox()->isChecked());
    EXPECT_EQ(row("Dienst", "Gesinnung")->Trackbar()->value(), 0);
    EXPECT_EQ(row("Dienst", "Dauer")->Trackbar()->value(), 1);
    EXPECT_EQ(row("Dienst", "Basiszeit")->Trackbar()->value(), 2);
    EXPECT_EQ(row("Geist", "Beschwörung")->spin()->value(), 5);
    EXPECT_EQ(tab.summary(), summary(5, 2, 24, 30, 0));

    tab.slide(row("Dienst", "Basiszeit"), 3);
    EXPECT_EQ(Tab::results(row("Dienst", "Basiszeit")), QStringLiteral("10 Asp|+3"));
    // Choosing the same service again changes nothing.
    tab.service("Besessenheit");
    EXPECT_EQ(row("Dienst", "Basiszeit")->Trackbar()->value(), 3);
}

TEST_F(Geister, ResetBringsEveryRowAndTheFirstServiceBack)
{
    tab.service("Kampf");
    tab.type(row("Dienst", "Gegner"), 3);
    tab.tick(row("Dienst", "Sonderdienst"));
    tab.slide(row("Ausrüstung", "Beschwörungskerzen"), 6);
    tab.type(row("Geist", "Beherrschung"), 9);
    ASSERT_NE(tab.summary(), summary(0, 1, 7, 30, 0));

    auto *reset = tab.frame->findChild<QPushButton *>(QStringLiteral("Button1"));
    EXPECT_EQ(reset->text(), QStringLiteral("&Zurücksetzen"));
    reset->click();
    EXPECT_EQ(tab.services()->currentText(), QStringLiteral("Alptraum"));
    EXPECT_EQ(tab.frame->dienstChosen()->Name(), QStringLiteral("Alptraum"));
    EXPECT_FALSE(row("Dienst", "Sonderdienst")->Checkbox()->isChecked());
    EXPECT_EQ(row("Ausrüstung", "Beschwörungskerzen")->Trackbar()->value(), 0);
    EXPECT_FALSE(row("Dienst", "Gegner")->Visible());
    EXPECT_EQ(tab.summary(), summary(0, 1, 7, 30, 0));
}

// ---------------------------------------------------------------------------
// Keys, wheel and the window

TEST_F(Geister, UpAndDownMoveTheFocusAndChangeNoValue)
{
    TSpinEdit *beschwoerung = row("Geist", "Beschwörung")->spin();
    TSpinEdit *beherrschung = row("Geist", "Beherrschung")->spin();
    tab.frame->switchedTo();
    ASSERT_TRUE(beschwoerung->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(beherrschung->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(row("Geist", "Wahrer Name")->Trackbar()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(beherrschung->hasFocus());
    EXPECT_EQ(beherrschung->value(), 0);
    EXPECT_EQ(row("Geist", "Wahrer Name")->Trackbar()->value(), 0);

    // From the main window.
    int key = kKeyFocusPrev;
    tab.frame->externalKeydown(nullptr, key, Qt::NoModifier);
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(beschwoerung->hasFocus());

    // Space opens the service list; the wheel is then left to the list.
    TComboBox *services = tab.services();
    services->setFocus();
    QTest::keyClick(services, Qt::Key_Space);
    ASSERT_TRUE(services->view()->isVisible());
    bool handled = false;
    tab.frame->ScrollBox1MouseWheel(services, Qt::NoModifier, -120, QPoint(), handled);
    EXPECT_FALSE(handled);
    services->hidePopup();
    tab.frame->ScrollBox1MouseWheel(services, Qt::NoModifier, -120, QPoint(), handled);
    EXPECT_TRUE(handled);
}

// In the main window the tab has neighbours that take the focus (the tab
// strip): Up and Down go round the tab's own controls and never out to them.
TEST(GeisterInTheWindow, UpAndDownGoRoundTheTabsOwnControls)
{
    summoningtest::TabInAWindow<TframeGeister> w;
    auto *frame = w.frame;
    auto *strip = w.strip;
    auto press = w.press;
    auto *reset = frame->findChild<QPushButton *>(QStringLiteral("Button1"));
    TSpinEdit *last =
        summoningtest::findRow(frame->Container(), QStringLiteral("Äußere Einflüsse"), QStringLiteral("Kraftlinien"))
            ->spin();

    frame->switchedTo();
    QWidget *first = QApplication::focusWidget();
    ASSERT_TRUE(first && frame->isAncestorOf(first));
    press(Qt::Key_Up);
    EXPECT_TRUE(reset->hasFocus());
    // The style marks the focused control as after Tab.
    EXPECT_TRUE(w.window.testAttribute(Qt::WA_KeyboardFocusChange));
    press(Qt::Key_Up);
    EXPECT_TRUE(last->hasFocus());
    // ... and brings it into view.
    QWidget *page = frame->findChild<QScrollArea *>(QStringLiteral("ScrollBox1"))->viewport();
    EXPECT_TRUE(page->rect().contains(QRect(last->mapTo(page, QPoint(0, 0)), last->size())));
    press(Qt::Key_Down);
    EXPECT_TRUE(reset->hasFocus());
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), first);

    // A focus code that reaches the main window from the strip enters the tab.
    strip->setFocus();
    int key = kKeyFocusNext;
    frame->externalKeydown(&w.window, key, Qt::NoModifier);
    EXPECT_TRUE(reset->hasFocus());
    strip->setFocus();
    key = kKeyFocusPrev;
    frame->externalKeydown(&w.window, key, Qt::NoModifier);
    EXPECT_TRUE(last->hasFocus());
}

// Clicks and hovers go through the window, where the user sees the controls.
TEST_F(Geister, ClicksThroughTheWindow)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.frame.get()));
    QWindow *window = tab.frame->windowHandle();
    auto at = [&](QWidget *w, QPoint p) { return w->mapTo(tab.frame.get(), p); };
    auto *scroll = tab.frame->findChild<QScrollArea *>(QStringLiteral("ScrollBox1"));

    TButtonLines *art = row("Dienst", "Art")->bl();
    scroll->ensureWidgetVisible(art);
    const QPoint world = art->GetButtonRect(art->Categories()[0]->Items()[1]).center() + art->ClientOrigin();
    QTest::mouseMove(window, at(art, world));
    EXPECT_EQ(art->hotCaption(), QStringLiteral("Alptraumwelt"));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at(art, world));
    EXPECT_EQ(tab.summary(), summary(0, 1, 13, 30, 0));

    QCheckBox *special = row("Dienst", "Sonderdienst")->Checkbox();
    scroll->ensureWidgetVisible(special);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at(special, QPoint(8, special->height() / 2)));
    EXPECT_TRUE(special->isChecked());
    EXPECT_EQ(tab.summary(), summary(0, 1, 26, 30, 0));

    auto *reset = tab.frame->findChild<QPushButton *>(QStringLiteral("Button1"));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at(reset, reset->rect().center()));
    EXPECT_FALSE(special->isChecked());
    EXPECT_EQ(tab.summary(), summary(0, 1, 7, 30, 0));
}

} // namespace
