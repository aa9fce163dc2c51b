// The largest inputs of the three calculator tabs: every spin edit holds a
// typed number at its bounds and shows it without group separators, and the
// results of the largest inputs can still be read where they stand.

#include "components/elidinglabel.h"
#include "components/htmlabel.h"
#include "components/spinedit.h"
#include "invocatiotestsupport.h"
#include "summoning/framegeister.h"
#include "summoning/frameherbeirufung.h"
#include "summoningtestsupport.h"
#include "widgettestsupport.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

// A demon that knows every service with a spin edit, and one whose values are
// the largest a database can hold.
const QByteArray kDatabase = R"(<?xml version="1.0" encoding="utf-8"?>
<root><demons>
<demon name="Allwissend" title="Der Dienstbare" horns="0" bs="3" hs="5" basiskosten="12" domain="Belkelel">
<dienst>Bewegung</dienst><dienst>Gefolgschaft</dienst><dienst>Infektion</dienst><dienst>Kampf</dienst>
<dienst>Kontrolle über Wesen</dienst><dienst>Lastentransport</dienst><dienst>Schutz</dienst>
<dienst>Transport</dienst><dienst>Verführung</dienst><dienst>Wahnsinn</dienst><dienst>Zauber</dienst>
</demon>
<demon name="Titan" title="Der Unermessliche" horns="2147483647" bs="2147483647" hs="-2147483648"
 basiskosten="2147483647" domain="Belhalhar"><dienst>Kampf</dienst><dienst>Manifestation</dienst></demon>
</demons></root>)";

// The German number format, whose group separator is the point.
class GermanNumbers {
public:
    GermanNumbers() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanNumbers() { QLocale::setDefault(m_before); }
    GermanNumbers(const GermanNumbers &) = delete;
    GermanNumbers &operator=(const GermanNumbers &) = delete;

private:
    QLocale m_before;
};

// The spirit and elemental tabs, shown and active as the invocation tab's
// test support shows its tab.
template <class Frame>
struct Shown {
    Shown()
    {
        frame->resize(900, 600);
        frame->show();
        QApplication::setActiveWindow(frame.get());
    }
    std::unique_ptr<Frame> frame = std::make_unique<Frame>();
};

// Types the text over the spin edit's contents and ends the input with the key
// (Return, or Tab, which leaves the field).
void typeAndEnd(TSpinEdit *s, const QString &text, Qt::Key end)
{
    s->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(s, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(s, text);
    QTest::keyClick(s, end);
}

// The spin edit's bounds; a number typed beyond either is held at it and
// shown as a plain number.
void expectHeldAtItsBounds(TSpinEdit *s, int min, int max)
{
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->isVisible() && s->isEnabled());
    EXPECT_EQ(s->minimum(), min);
    EXPECT_EQ(s->maximum(), max);
    const struct {
        const char *typed;
        Qt::Key end;
        int held;
    } typed[] = {{"2147483648", Qt::Key_Return, max},
                 {"-2147483648", Qt::Key_Tab, min},
                 {"99999999999", Qt::Key_Tab, max},
                 {"-5000000", Qt::Key_Return, min}};
    for (const auto &t : typed) {
        typeAndEnd(s, QString::fromLatin1(t.typed), t.end);
        EXPECT_EQ(s->value(), t.held) << t.typed;
        EXPECT_EQ(s->text(), QString::number(t.held)) << t.typed;
    }
}

// What the user reads of a result label where it stands: its whole text,
// inside its parent (and, for a result of a row, clear of the widgets beside
// it); or, when that text is too wide, the part that fits, with the whole text
// at the start of its hint.
void expectReadable(QWidget *label, bool besideOthers)
{
    const QString name = label->objectName().isEmpty() ? label->metaObject()->className() : label->objectName();
    QString whole;
    int needed = 0;
    bool elided = false;
    if (auto *h = qobject_cast<THTMLabel *>(label)) {
        whole = h->spacedText();
        needed = h->contentSize().width();
        elided = h->elided();
    } else if (auto *l = qobject_cast<QLabel *>(label)) {
        whole = l->text();
        needed = l->fontMetrics().horizontalAdvance(whole);
        elided = l->property("elided").toBool();
    }
    SCOPED_TRACE(name.toStdString() + ": " + whole.toStdString());
    if (!elided) {
        EXPECT_LE(needed, label->width());
    }
    // Where the text is drawn.
    const QRect drawn(label->pos(), QSize(elided ? label->width() : needed, label->height()));
    QWidget *parent = label->parentWidget();
    EXPECT_TRUE(parent->rect().contains(drawn));
    if (besideOthers && drawn.width() > 0)
        for (QWidget *other : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (other != label && other->isVisibleTo(parent) && other->geometry().intersects(drawn))
                ADD_FAILURE() << "covers " << other->objectName().toStdString() << " "
                              << other->metaObject()->className();
    if (!elided)
        return;
    for (QWidget *w = parent; w; w = w->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(w))
            scroll->ensureWidgetVisible(label);
    const QString hint = testsupport::hintThroughWindow(label);
    EXPECT_TRUE(hint.startsWith(whole)) << hint.toStdString();
}

// Every result of the tab: the labels of its result panel and the result
// labels of its rows that show.
void expectResultsReadable(QWidget *panel, const TContainer *rows)
{
    for (QWidget *l : panel->findChildren<QWidget *>())
        if ((qobject_cast<QLabel *>(l) || qobject_cast<THTMLabel *>(l)) && l->isVisibleTo(panel))
            expectReadable(l, false);
    if (!rows)
        return;
    for (TSection *s : rows->SectionArray())
        for (TSectionObj *o : s->Objects())
            for (QLabel *l : {o->chLabel(), o->kLabel()})
                if (l && l->isVisibleTo(s->Groupbox()))
                    expectReadable(l, true);
}

// The spin edit of the chosen service's rows.
TSpinEdit *serviceSpin(const TContainer *c, const TDienst *d)
{
    for (TSection *s : c->SectionArray())
        for (TSectionObj *o : s->Objects())
            if (d && o->Tag() == d->Num() && o->spin())
                return o->spin();
    ADD_FAILURE() << "no spin edit for the service";
    return nullptr;
}

// Every spin edit of a tab's rows, with the name of its row (or service).
QSet<TSpinEdit *> spinsOf(const TContainer *c)
{
    QSet<TSpinEdit *> spins;
    for (TSection *s : c->SectionArray())
        for (TSectionObj *o : s->Objects())
            if (o->spin())
                spins.insert(o->spin());
    return spins;
}

// ---------------------------------------------------------------------------
// The bounds of every spin edit

// A spin edit of a tab built by the form builder: a row found by section and
// title, or the spin edit of a service; the spell chosen first (0: as it is).
struct RowSpin {
    const char *name;
    const char *section;
    const char *title;
    int n;
    const char *service;
    int spell;
    int min, max;
};
std::ostream &operator<<(std::ostream &os, const RowSpin &c)
{
    return os << c.name;
}

const RowSpin kInvocatioSpins[] = {
    {"Malen", "Ritual", "Vorbereitung (1 Tag)", 0, nullptr, 3, -1, 99},
    {"Magiekunde", "Ritual", "", 1, nullptr, 3, -1, 99},
    {"Anzahl", "Wesen", "Anzahl", 0, nullptr, 0, 1, 999},
    {"Kraftlinien", "Äußere Einflüsse", "Kraftlinien", 0, nullptr, 0, 0, 999},
    {"Bewegung", nullptr, nullptr, 0, "Bewegung", 0, 1, 9999},
    {"Gefolgschaft", nullptr, nullptr, 0, "Gefolgschaft", 0, 1, 99},
    {"Infektion", nullptr, nullptr, 0, "Infektion", 0, 1, 99},
    {"Kampf", nullptr, nullptr, 0, "Kampf", 0, 1, 999},
    {"KontrolleUeberWesen", nullptr, nullptr, 0, "Kontrolle über Wesen", 0, 1, 999},
    {"Lastentransport", nullptr, nullptr, 0, "Lastentransport", 0, 1, 9999},
    {"Schutz", nullptr, nullptr, 0, "Schutz", 0, 1, 999},
    {"Transport", nullptr, nullptr, 0, "Transport", 0, 1, 9999},
    {"Verfuehrung", nullptr, nullptr, 0, "Verführung", 0, 1, 999},
    {"Wahnsinn", nullptr, nullptr, 0, "Wahnsinn", 0, 1, 999},
    {"Zauber", nullptr, nullptr, 0, "Zauber", 0, 1, 9999},
    {"Eigener", nullptr, nullptr, 0, "Eigener...", 0, 1, 9999},
};

const RowSpin kGeisterSpins[] = {
    {"Beschwoerung", "Geist", "Beschwörung", 0, nullptr, 0, -99, 99},
    {"Beherrschung", "Geist", "Beherrschung", 0, nullptr, 0, -99, 99},
    {"Kraftlinien", "Äußere Einflüsse", "Kraftlinien", 0, nullptr, 0, 0, 999},
    {"Bewegung", nullptr, nullptr, 0, "Bewegung", 0, 1, 9999},
    {"Infektion", nullptr, nullptr, 0, "Infektion", 0, 1, 99},
    {"Kampf", nullptr, nullptr, 0, "Kampf", 0, 1, 999},
    {"KontrolleUeberWesen", nullptr, nullptr, 0, "Kontrolle über Wesen", 0, 1, 999},
    {"Lastentransport", nullptr, nullptr, 0, "Lastentransport", 0, 1, 9999},
    {"Schutz", nullptr, nullptr, 0, "Schutz", 0, 1, 999},
    {"Transport", nullptr, nullptr, 0, "Transport", 0, 1, 9999},
    {"Verfuehrung", nullptr, nullptr, 0, "Verführung", 0, 1, 999},
    {"Wahnsinn", nullptr, nullptr, 0, "Wahnsinn", 0, 1, 999},
    {"Zauber", nullptr, nullptr, 0, "Zauber", 0, 1, 9999},
    {"Eigener", nullptr, nullptr, 0, "Eigener...", 0, 1, 9999},
};

class InvocatioSpin : public ::testing::TestWithParam<RowSpin> {};

TEST_P(InvocatioSpin, HoldsATypedNumberAtItsBounds)
{
    const RowSpin &c = GetParam();
    invocatiotest::FixtureDb db(invocatiotest::DatabaseXml{kDatabase});
    invocatiotest::Tab tab;
    if (c.spell)
        tab.spell(c.spell);
    TSpinEdit *spin = nullptr;
    if (c.service) {
        tab.service(QString::fromUtf8(c.service));
        spin = serviceSpin(tab.frame->Container(), tab.frame->dienstChosen());
    } else {
        spin = tab.row(QString::fromUtf8(c.section), QString::fromUtf8(c.title), c.n)->spin();
    }
    expectHeldAtItsBounds(spin, c.min, c.max);
}

INSTANTIATE_TEST_SUITE_P(Rows, InvocatioSpin, ::testing::ValuesIn(kInvocatioSpins),
                         [](const auto &info) { return std::string(info.param.name); });

class GeisterSpin : public ::testing::TestWithParam<RowSpin> {};

TEST_P(GeisterSpin, HoldsATypedNumberAtItsBounds)
{
    const RowSpin &c = GetParam();
    GermanNumbers german;
    Shown<TframeGeister> tab;
    const TContainer *rows = tab.frame->Container();
    TSpinEdit *spin = nullptr;
    if (c.service) {
        summoningtest::chooseItem(tab.frame->findChild<TComboBox *>(QStringLiteral("diensteCombo")),
                                  QString::fromUtf8(c.service));
        spin = serviceSpin(rows, tab.frame->dienstChosen());
    } else {
        spin = summoningtest::findRow(rows, QString::fromUtf8(c.section), QString::fromUtf8(c.title), c.n)->spin();
    }
    expectHeldAtItsBounds(spin, c.min, c.max);
}

INSTANTIATE_TEST_SUITE_P(Rows, GeisterSpin, ::testing::ValuesIn(kGeisterSpins),
                         [](const auto &info) { return std::string(info.param.name); });

// The tables above name every spin edit of the two tabs.
TEST(SpinEditTables, NameEverySpinEditOfTheTabs)
{
    invocatiotest::FixtureDb db(invocatiotest::DatabaseXml{kDatabase});
    const auto named = [](const TContainer *rows, const QList<TDienst *> &services, const auto &table) {
        QSet<TSpinEdit *> found;
        for (const RowSpin &c : table) {
            if (!c.service) {
                found.insert(summoningtest::findRow(rows, QString::fromUtf8(c.section), QString::fromUtf8(c.title), c.n)
                                 ->spin());
                continue;
            }
            for (const TDienst *d : services)
                if (d && d->Name() == QString::fromUtf8(c.service))
                    found.insert(serviceSpin(rows, d));
        }
        return found;
    };
    invocatiotest::Tab invocatio;
    QList<TDienst *> services;
    for (const auto &d : invocatio.frame->Dienste())
        services << d.get();
    EXPECT_EQ(named(invocatio.frame->Container(), services, kInvocatioSpins), spinsOf(invocatio.frame->Container()));

    Shown<TframeGeister> geister;
    services.clear();
    for (const auto &d : geister.frame->Dienste())
        services << d.get();
    EXPECT_EQ(named(geister.frame->Container(), services, kGeisterSpins), spinsOf(geister.frame->Container()));

    // The elemental tab has two: the number of beings and the amount of a service.
    Shown<TframeHerbeirufung> herbeirufung;
    EXPECT_EQ(herbeirufung.frame->findChildren<TSpinEdit *>().size(), 2);
}

// The number of beings (an Elementargeist) and the amount of a service that has one.
TEST(HerbeirufungSpin, HoldsATypedNumberAtItsBounds)
{
    GermanNumbers german;
    Shown<TframeHerbeirufung> tab;
    expectHeldAtItsBounds(tab.frame->findChild<TSpinEdit *>(QStringLiteral("SpinEdit1")), 1, 999);
    summoningtest::chooseItem(tab.frame->findChild<TComboBox *>(QStringLiteral("ComboBox1")),
                              QStringLiteral("Heilung"));
    expectHeldAtItsBounds(tab.frame->findChild<TSpinEdit *>(QStringLiteral("SpinEdit2")), 1, 9999);
}

// ---------------------------------------------------------------------------
// The results of the largest inputs

// Invocatio Maior of 999 of the largest demon, fighting 999 opponents for a
// year under every cost modifier; and of the demon that knows every service.
TEST(LargestInputs, LeaveTheInvocationResultsReadable)
{
    invocatiotest::FixtureDb db(invocatiotest::DatabaseXml{kDatabase});
    invocatiotest::Tab tab;
    const auto row = [&](const char *section, const char *title) {
        return tab.row(QString::fromUtf8(section), QString::fromUtf8(title));
    };
    tab.spell(2);
    tab.demon(QStringLiteral("Titan"));
    tab.service(QStringLiteral("Kampf"));
    summoningtest::typeInto(row("Wesen", "Anzahl")->spin(), 999);
    summoningtest::typeInto(row("Dienst", "Gegner")->spin(), 999);
    tab.slide(row("Dienst", "Basiszeit"), 8);
    tab.slide(row("Modifikationen", "höhere Kosten"), 3);
    tab.slide(row("Modifikationen", "ZfP* => Kontrolle"), 7);
    summoningtest::typeInto(row("Äußere Einflüsse", "Kraftlinien")->spin(), 999);
    ASSERT_EQ(tab.total(), QStringLiteral("2147483647 Asp"));
    expectResultsReadable(tab.frame->findChild<QWidget *>(QStringLiteral("Panel1")), tab.frame->Container());

    // A common demon with a combined service at the longest base time.
    tab.spell(3);
    tab.demon(QStringLiteral("Allwissend"));
    tab.service(QStringLiteral("Transport"));
    summoningtest::typeInto(serviceSpin(tab.frame->Container(), tab.frame->dienstChosen()), 9999);
    summoningtest::typeInto(row("Ritual", "Vorbereitung (1 Tag)")->spin(), 99);
    expectResultsReadable(tab.frame->findChild<QWidget *>(QStringLiteral("Panel1")), tab.frame->Container());
}

// The hardest spirit, fighting 999 opponents for a year as a special service
// at the highest price.
TEST(LargestInputs, LeaveTheSpiritResultsReadable)
{
    Shown<TframeGeister> tab;
    const TContainer *rows = tab.frame->Container();
    const auto row = [&](const char *section, const char *title) {
        return summoningtest::findRow(rows, QString::fromUtf8(section), QString::fromUtf8(title));
    };
    summoningtest::typeInto(row("Geist", "Beschwörung")->spin(), 99);
    summoningtest::typeInto(row("Geist", "Beherrschung")->spin(), -99);
    summoningtest::chooseItem(tab.frame->findChild<TComboBox *>(QStringLiteral("diensteCombo")),
                              QStringLiteral("Kampf"));
    summoningtest::typeInto(row("Dienst", "Gegner")->spin(), 999);
    summoningtest::tick(row("Dienst", "Sonderdienst")->Checkbox());
    summoningtest::slideTo(row("Dienst", "Basiszeit")->Trackbar(), 8);
    summoningtest::slideTo(row("Modifikationen", "höhere Kosten")->Trackbar(), 3);
    summoningtest::typeInto(row("Äußere Einflüsse", "Kraftlinien")->spin(), 999);
    expectResultsReadable(tab.frame->findChild<QWidget *>(QStringLiteral("Panel1")), rows);
}

// 999 Elementargeister, asked to fight 9999 opponents for as long as can be.
TEST(LargestInputs, LeaveTheElementalResultsReadable)
{
    Shown<TframeHerbeirufung> tab;
    summoningtest::typeInto(tab.frame->findChild<TSpinEdit *>(QStringLiteral("SpinEdit1")), 999);
    summoningtest::chooseItem(tab.frame->findChild<TComboBox *>(QStringLiteral("ComboBox1")), QStringLiteral("Kampf"));
    summoningtest::typeInto(tab.frame->findChild<TSpinEdit *>(QStringLiteral("SpinEdit2")), 9999);
    summoningtest::slideTo(tab.frame->findChild<TTrackBar *>(QStringLiteral("TrackBar10")), 8);
    expectResultsReadable(tab.frame->findChild<QWidget *>(QStringLiteral("Panel1")), nullptr);
    for (QLabel *l : tab.frame->findChildren<QLabel *>())
        if (l->objectName().startsWith(QLatin1String("label")) && l->isVisible())
            expectReadable(l, true);
}

} // namespace
