#include "core/numbers.h"
#include "summoning/sectionbuilder.h"

#include "components/combobox.h"
#include "components/htmlabel.h"
#include "components/spinedit.h"
#include "components/trackbar.h"
#include "platform/hints.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Sets the default number format for one test.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale &l) : m_old(QLocale()) { QLocale::setDefault(l); }
    ~LocaleScope() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

// ---------------------------------------------------------------------------
// Number routines

struct RoundCase {
    long double x;
    int expected;
};
std::ostream &operator<<(std::ostream &os, const RoundCase &c)
{
    return os << double(c.x) << " -> " << c.expected;
}

class RoundHalfAway : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfAway, RoundsHalvesAwayFromZeroForBothSigns)
{
    EXPECT_EQ(numbers::roundHalfAway(GetParam().x), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RoundHalfAway,
                         testing::Values(RoundCase{2.5L, 3}, RoundCase{-2.5L, -3}, RoundCase{-0.5L, -1},
                                         RoundCase{0.5L, 1}, RoundCase{1.5L, 2}, RoundCase{-1.5L, -2},
                                         RoundCase{0.4999L, 0}, RoundCase{-0.4999L, 0}, RoundCase{0.0L, 0},
                                         RoundCase{-3 * 0.334L, -1}, RoundCase{7 * 0.334L, 2},
                                         RoundCase{1e12L, kIntMax}, RoundCase{-1e12L, kIntMin}));

// Products of decimal factors: true halves go up, near halves stay.
TEST(RoundHalfAwayDecimal, RoundsTheTrueHalvesOfDecimalProducts)
{
    const double fac = 1 - 0.1 * 3; // a hair below 0.7
    const RoundCase cases[] = {{5 * (long double)fac, 4}, {-5 * (long double)fac, -4},
                               {27 * 0.5L, 14},           {0.4999L, 0},
                               {2.4999999L, 2},           {7 * 0.334L, 2},
                               {1e12L, kIntMax},          {-1e12L, kIntMin}};
    ASSERT_EQ(numbers::roundHalfAway(5 * (long double)fac), 3); // what plain rounding makes of it
    for (const RoundCase &c : cases)
        EXPECT_EQ(numbers::roundHalfAwayDecimal(c.x), c.expected) << c;
}

struct FactorCase {
    float f;
    const char *german;
};
std::ostream &operator<<(std::ostream &os, const FactorCase &c)
{
    return os << c.f << " -> " << c.german;
}

class FactorText : public testing::TestWithParam<FactorCase> {};

TEST_P(FactorText, WholeFactorsPlainOthersWithTwoGermanDecimals)
{
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(numbers::factorText(GetParam().f), QString::fromUtf8(GetParam().german));
}

INSTANTIATE_TEST_SUITE_P(Table, FactorText,
                         testing::Values(FactorCase{0.6667f, "0,67"}, FactorCase{0.9f, "0,90"}, FactorCase{2.0f, "2"},
                                         FactorCase{1.0f, "1"}, FactorCase{0.5f, "0,50"}, FactorCase{2.5f, "2,50"},
                                         FactorCase{1.6f * 0.5f, "0,80"}, FactorCase{1234.5f, "1.234,50"},
                                         FactorCase{-0.25f, "-0,25"}));

TEST(NumberRoutines, SignedTextClampAndTextIf)
{
    EXPECT_EQ(numbers::signedText(0), QStringLiteral("+0"));
    EXPECT_EQ(numbers::signedText(7), QStringLiteral("+7"));
    EXPECT_EQ(numbers::signedText(-3), QStringLiteral("-3"));
    EXPECT_EQ(numbers::signedText(kIntMin), QString::number(kIntMin));

    EXPECT_EQ(numbers::clamp(5, 0, 3), 3);
    EXPECT_EQ(numbers::clamp(-1, 0, 3), 0);
    EXPECT_EQ(numbers::clamp(2, 0, 3), 2);
    EXPECT_EQ(numbers::clamp(2, 5, 1), 5); // lo wins when the bounds cross

    EXPECT_EQ(numbers::textIf(true, QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(numbers::textIf(false, QStringLiteral("x")), QString());

    TValues v;
    v.bProbe = 4;
    v.AsPglobalFac = 3;
    v.C2BasisMod = 0.5;
    v.C1ConstAsP = 9;
    resetValues(v);
    EXPECT_EQ(v.bProbe, 0);
    EXPECT_EQ(v.C1ConstAsP, 0);
    EXPECT_EQ(v.AsPglobalFac, 1.0);
    EXPECT_EQ(v.C1BasisMod, 1.0);
    EXPECT_EQ(v.C2BasisMod, 1.0);
}

// ---------------------------------------------------------------------------
// A small calculator built with the builder

class Builder : public testing::Test {
protected:
    void SetUp() override
    {
        parent = std::make_unique<QWidget>();
        parent->resize(800, 600);
        container = std::make_unique<TContainer>(parent.get(), 4);
        container->OnChange = [this](QObject *sender) { changes << sender; };
    }

    std::unique_ptr<QWidget> parent;
    std::unique_ptr<TContainer> container;
    QList<QObject *> changes;
};

TEST_F(Builder, LinearRowsWithBoundsAndValueTables)
{
    container->makeSection(QStringLiteral("Wesen"), 4);
    TTrackBar *name = container->makeTrackbar(QStringLiteral("Wahrer Name"), QString(), 0, 7, 0);
    container->makeTbCaptionNumber(QStringLiteral("Keiner"), -7, false);
    container->setBK(-1, 0, -0.334f, 0);
    container->setBoundK(-2, 0);
    TSectionObj *nameRow = container->getObj();

    TTrackBar *pakt = container->makeTrackbar(QStringLiteral("Paktierer (Kreis)"), QString(), 0, 7, 0);
    container->makeTbCaptionNumber(QStringLiteral("-"), -3, false);
    container->setBK(-1, 0, -1, -3);
    container->setBoundB(-7, 0);
    TSectionObj *paktRow = container->getObj();

    container->makeSection(QStringLiteral("Ausrüstung"), 4);
    QCheckBox *sword = container->makeCheckbox(QStringLiteral("Bannschwert"), QStringLiteral("Bannschwert vorhanden"),
                                               QString(), -1, 0);
    container->setBK(1, 0, 1, 0);
    TTrackBar *chalk = container->makeTrackbar(QStringLiteral("Zauberkreide"), QString(), 0, 7, 0);
    container->makeTbCaptionCustom({"Keine", "M", "A", "B", "C", "D", "E", "F"}, {0, 3, -1, 0, -1, -1, -2, -3},
                                   {0, 3, 0, 0, 0, -1, -1, -2}, false);
    container->setBK(1, 0, 1, 0);
    TSectionObj *chalkRow = container->getObj();
    TSpinEdit *lines = container->makeSpinEdit(QStringLiteral("Kraftlinien"), QString(), 0, 0, 100000);
    container->setBK(-0.5f, 0, 0, 0);
    TSectionObj *linesRow = container->getObj();
    container->Done();

    struct Step {
        int name, pakt;
        bool sword;
        int chalk, lines;
        int B, K;
        QString nameB, nameK, paktB, paktK, chalkB, linesB;
    };
    const Step steps[] = {
        {0, 0, false, 0, 0, 7 + 0 + 0 + 0 + 0, 0, "+7", "+0", "+0", "+0", "+0", "+0"}, // "Keiner", "-"
        {2, 3, true, 1, 3, -2 - 3 - 1 + 3 - 2, -1 - 6 - 1 + 3, "-2", "-1", "-3", "-6", "+3", "-2"},
        {7, 7, false, 7, 1, -7 - 7 - 3 - 1, -2 - 10 - 2, "-7", "-2", "-7", "-10", "-3", "-1"},
    };
    for (const Step &s : steps) {
        name->setValue(s.name);
        pakt->setValue(s.pakt);
        sword->setChecked(s.sword);
        chalk->setValue(s.chalk);
        lines->setValue(s.lines);
        const TValues v = container->getValues();
        EXPECT_EQ(v.bProbe, s.B) << s.name;
        EXPECT_EQ(v.kProbe, s.K) << s.name;
        EXPECT_EQ(nameRow->chLabel()->text(), s.nameB);
        EXPECT_EQ(nameRow->kLabel()->text(), s.nameK);
        EXPECT_EQ(paktRow->chLabel()->text(), s.paktB);
        EXPECT_EQ(paktRow->kLabel()->text(), s.paktK);
        EXPECT_EQ(chalkRow->chLabel()->text(), s.chalkB);
        EXPECT_EQ(linesRow->chLabel()->text(), s.linesB);
    }
    // Each change of a control told the container, with the control as sender.
    EXPECT_TRUE(changes.contains(name));
    EXPECT_TRUE(changes.contains(sword));
    EXPECT_TRUE(changes.contains(lines));
}

TEST_F(Builder, TrackBarValueTablesOfTheWrongLengthReportThePosition)
{
    container->makeSection(QStringLiteral("S"), 4);
    container->makeTrackbar(QStringLiteral("a"), QString(), -3, 3, 0);
    container->makeTbCaptionCustom({"x", "y", "z"}, {10, 20}, {1, 2, 3, 4, 5, 6, 7}, false);
    TSectionObj *wrong = container->getObj();
    container->makeTrackbar(QStringLiteral("b"), QString(), 2, 5, 2);
    TSectionObj *plain = container->getObj();
    container->makeTrackbar(QStringLiteral("c"), QString(), -3, 7, 0);
    container->makeTbCaptionNumber(QString(), 0, true);
    TSectionObj *numbers = container->getObj();

    wrong->Trackbar()->setValue(1);
    EXPECT_EQ(wrong->val(), 1);  // B table has 2 entries, not 7
    EXPECT_EQ(wrong->valK(), 5); // K table fits
    wrong->Trackbar()->setValue(-3);
    EXPECT_EQ(wrong->val(), 0); // the minimum without a number caption reports 0
    EXPECT_EQ(plain->val(), 0);
    plain->Trackbar()->setValue(4);
    EXPECT_EQ(plain->val(), 4);
    numbers->Trackbar()->setValue(-3);
    EXPECT_EQ(numbers->val(), -3); // an empty first caption stands for the minimum
}

TEST_F(Builder, AspRowsFactorsChannelsAndTheirLabels)
{
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    container->makeSection(QStringLiteral("Dienst"), 10);
    QCheckBox *special = container->makeCheckbox(QStringLiteral("Sonderdienst"), QStringLiteral("Sonderdienst"),
                                                 QStringLiteral("HINT"), 2, 1);
    container->setAsp(1, 0, 0, 0);
    TSectionObj *specialRow = container->getObj();

    QCheckBox *bound = container->makeCheckbox(QStringLiteral("Manifestiert"), QStringLiteral("x"), QString(), 1, 0);
    container->setAsp(0.9f, 0, 0, 0);
    TSectionObj *boundRow = container->getObj();

    TSpinEdit *opponents = container->makeSpinEdit(QStringLiteral("Gegner"), QString(), 1, 1, 10000);
    QCheckBox *endless = nullptr;
    container->setAsp([&](int v, int, float &, float &, int &basisasp, int &) {
        if (!endless->isChecked())
            basisasp = 13 * v;
    });
    TSectionObj *opponentsRow = container->getObj();
    endless = container->makeCheckbox(QString(), QStringLiteral("Unbegrenzt viele Gegner"), QString(), 49, 0);
    container->setAsp(0, 0, 1, 0);

    QCheckBox *reach = container->makeCheckbox(QStringLiteral("Reichweite"), QStringLiteral("5 Rechtmeilen"),
                                               QString(), 5, 1);
    container->setAsp(0, 1, 0, 0);
    TSectionObj *reachRow = container->getObj();
    reachRow->setChannel2(true);

    container->makeSpinEdit(QStringLiteral("Strecke"), QString(), 1, 1, 10000);
    container->setAsp(0, 0, 0, 2);
    TSectionObj *distanceRow = container->getObj();

    container->makeSpinEdit(QStringLiteral("Basis"), QString(), 7, 1, 100);
    container->setAsp([](int v, int, float &, float &basismod, int &basisasp, int &) {
        basismod = 4;
        basisasp = v;
    });
    TSectionObj *baseRow = container->getObj();
    container->Done();

    TValues v = container->getValues();
    EXPECT_EQ(v.AsPglobalFac, 1.0); // unticked: value 1 times factor 1
    EXPECT_EQ(specialRow->chLabel()->text(), QString());
    EXPECT_EQ(boundRow->chLabel()->text(), QString()); // unticked with value 0 changes nothing
    EXPECT_EQ(v.C1BasisAsP, 13 + 7);
    EXPECT_EQ(opponentsRow->chLabel()->text(), QStringLiteral("13 Asp"));
    EXPECT_EQ(v.C1ConstAsP, 2);
    EXPECT_EQ(distanceRow->chLabel()->text(), QStringLiteral("2 Asp"));
    EXPECT_EQ(v.C2BasisMod, 1.0);
    EXPECT_EQ(v.C1BasisMod, 4.0);
    EXPECT_EQ(baseRow->chLabel()->text(), QStringLiteral("28 Asp"));

    special->setChecked(true);
    bound->setChecked(true);
    endless->setChecked(true);
    reach->setChecked(true);
    opponents->setValue(3);
    v = container->getValues();
    EXPECT_FLOAT_EQ(float(v.AsPglobalFac), 2 * 0.9f);
    EXPECT_EQ(specialRow->chLabel()->text(), QStringLiteral("Asp x2"));
    EXPECT_EQ(boundRow->chLabel()->text(), QStringLiteral("Asp x0,90"));
    EXPECT_EQ(v.C1BasisAsP, 49 + 7); // the function left the base alone
    EXPECT_EQ(opponentsRow->chLabel()->text(), QString());
    EXPECT_EQ(v.C2BasisMod, 5.0); // the second channel's factor
    EXPECT_EQ(v.C1BasisMod, 4.0);
    EXPECT_EQ(reachRow->chLabel()->text(), QStringLiteral("Asp x5"));

    // The owners' cost formula on the summed record.
    const int cost = numbers::roundHalfAway((v.C1BasisAsP * v.C1BasisMod + v.C1ConstAsP + v.C2BasisAsP * v.C2BasisMod +
                                    v.C2ConstAsP) *
                                   v.AsPglobalFac);
    EXPECT_EQ(cost, 407); // ((49 + 7) x 4 + 2) x 1.8
}

TEST_F(Builder, ZfwCustomAndRecordFunctionsSeeTheRowsAboveThem)
{
    container->makeSection(QStringLiteral("Ritual"), 4);
    QCheckBox *integra = container->makeCheckbox(QStringLiteral("Ritual"), QStringLiteral("Integra"), QString(), 3, 1);
    container->setZfw([](int v) { return v == 3 ? 7 : 0; });
    TSectionObj *ritual = container->getObj();
    TSpinEdit *sacrifice = container->makeSpinEdit(QStringLiteral("Blutopfer"), QString(), 0, 0, 7);
    container->setZfw(1);

    container->makeSection(QStringLiteral("Modifikationen"), 4);
    TTrackBar *costs = container->makeTrackbar(QStringLiteral("höhere Kosten"), QString(), 0, 3, 0);
    container->makeTbCaptionCustom({"+0%", "+20%", "+40%", "+60%"}, {0, 1, 2, 3}, {0, 1, 2, 3}, false);
    container->setCustomFunc([](int v, int, PValues rec, QString &s1, QString &s2) {
        rec->kProbe -= v;
        rec->AsPglobalFac *= 1 + 0.2 * v;
        s1 = QStringLiteral("0");
        s2 = numbers::signedText(-v);
    });
    TSectionObj *costRow = container->getObj();
    container->makeSpinEdit(QStringLiteral("Anzahl"), QString(), 1, 1, 100);
    int seenK = 99;
    container->setValFunc([&](int v, int, PValues rec, int &b, int &k) {
        seenK = rec->kProbe;
        b = v;
        k = 0;
    });
    container->Done();

    integra->setChecked(true);
    sacrifice->setValue(3);
    costs->setValue(2);
    const TValues v = container->getValues();
    EXPECT_EQ(v.ZfWmod, 10);
    EXPECT_EQ(ritual->chLabel()->text(), QStringLiteral("Zfw +7"));
    EXPECT_EQ(v.kProbe, -2);
    EXPECT_EQ(seenK, -2); // the custom row above had already written the record
    EXPECT_EQ(v.bProbe, 1);
    EXPECT_DOUBLE_EQ(v.AsPglobalFac, 1.4);
    EXPECT_EQ(costRow->chLabel()->text(), QStringLiteral("0"));
    EXPECT_EQ(costRow->kLabel()->text(), QStringLiteral("-2"));
}

TEST_F(Builder, DisabledOrHiddenRowsAddNothingShowNoResultAndReturnToTheirDefault)
{
    container->makeSection(QStringLiteral("S"), 4);
    TSpinEdit *count = container->makeSpinEdit(QStringLiteral("Anzahl"), QString(), 1, 1, 100);
    container->setBK(1, 0, 1, 0);
    TSectionObj *row = container->getObj();
    container->makeCaption(QStringLiteral("Wesen"), true);
    container->Done();

    count->setValue(4);
    EXPECT_EQ(container->getValues().bProbe, 4);

    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        count->setValue(4);
        changes.clear();
        if (hide)
            row->setVisible(false);
        else
            row->setEnabled(false);
        EXPECT_EQ(count->value(), 1);       // reset to the default
        EXPECT_EQ(changes.size(), 1);       // through the control's own change event
        EXPECT_EQ(container->getValues().bProbe, 0);
        EXPECT_TRUE(row->chLabel()->isHidden());
        EXPECT_TRUE(row->kLabel()->isHidden());
        EXPECT_EQ(row->lblTitle()->isHidden(), hide);
        EXPECT_EQ(row->horzCaption()->isHidden(), hide);
        EXPECT_EQ(count->isEnabled(), hide);
        if (hide)
            row->setVisible(true);
        else
            row->setEnabled(true);
        EXPECT_FALSE(row->chLabel()->isHidden());
        EXPECT_EQ(container->getValues().bProbe, 1);
    }

    // Switching on while the other state is off keeps the result labels hidden.
    row->setEnabled(false);
    row->setVisible(false);
    row->setEnabled(true);
    EXPECT_TRUE(row->chLabel()->isHidden());
    EXPECT_EQ(container->getValues().bProbe, 0);
}

TEST_F(Builder, ResetReturnsEveryRowToItsDefault)
{
    container->makeSection(QStringLiteral("S"), 4);
    TTrackBar *tb = container->makeTrackbar(QStringLiteral("Dauer"), QString(), 0, 4, 1);
    QCheckBox *cb = container->makeCheckbox(QStringLiteral("Rudel"), QStringLiteral("x"), QString(), 1, 0);
    TComboBox *combo = container->makeCombobox(QStringLiteral("Dienst"), QString(), true);
    combo->addItems({QStringLiteral("Alptraum"), QStringLiteral("Beratung")});
    EXPECT_EQ(combo->currentIndex(), -1); // nothing chosen until someone chooses
    container->makeSection(QStringLiteral("T"), 4);
    TSpinEdit *spin = container->makeSpinEdit(QStringLiteral("Anzahl"), QString(), 2, 1, 100);
    container->Done();

    tb->setValue(4);
    cb->setChecked(true);
    combo->setCurrentIndex(1);
    spin->setValue(50);
    container->Reset();
    EXPECT_EQ(tb->value(), 1);
    EXPECT_FALSE(cb->isChecked());
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(spin->value(), 2);
}

TEST_F(Builder, RowsPassKeysToTheOwnerFirst)
{
    QList<int> keys;
    container->OnKeyDown = [&](QObject *sender, int &key, Qt::KeyboardModifiers) {
        keys << key;
        EXPECT_TRUE(qobject_cast<TSpinEdit *>(sender) || qobject_cast<TComboBox *>(sender));
        if (key == Qt::Key_Up)
            key = 0; // handled: the control never sees it
    };
    container->makeSection(QStringLiteral("S"), 4);
    TSpinEdit *spin = container->makeSpinEdit(QStringLiteral("Anzahl"), QString(), 5, 1, 100);
    TComboBox *combo = container->makeCombobox(QStringLiteral("Dämon"), QString(), true);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    container->Done();

    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->value(), 5);
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(spin->value(), 4);
    changes.clear();
    QTest::keyClick(combo, Qt::Key_Down); // the user's choice reaches the owner
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(changes, QList<QObject *>{combo});
    EXPECT_EQ(keys, (QList<int>{Qt::Key_Up, Qt::Key_Down, Qt::Key_Down}));
}

TEST_F(Builder, HintsTitleExtensionsAndRowState)
{
    container->makeSection(QStringLiteral("Dienst"), 4);
    container->makeTrackbar(QStringLiteral("Basiszeit"), QStringLiteral("Jede Änderung <verdoppelt>"), 0, 8, 0);
    container->makeTbCaptionNumber(QString(), 0, false);
    container->setBK(0, 0, 1, 0);
    TSectionObj *row = container->getObj();
    const int oneLine = row->lblTitle()->height();

    row->setTitleExt(QStringLiteral("\r\n(Diebstahl)"));
    EXPECT_EQ(row->Title(), QStringLiteral("Basiszeit"));
    EXPECT_EQ(row->TitleExt(), QStringLiteral("\r\n(Diebstahl)"));
    EXPECT_EQ(row->lblTitle()->text(), QStringLiteral("Basiszeit\n(Diebstahl)"));
    EXPECT_GT(row->lblTitle()->height(), oneLine);

    for (QWidget *w : {static_cast<QWidget *>(row->lblTitle()), static_cast<QWidget *>(row->Trackbar()),
                       static_cast<QWidget *>(row->tbcaption()), static_cast<QWidget *>(row->kLabel())})
        EXPECT_EQ(platform::hint(w), QStringLiteral("Jede Änderung <verdoppelt>"));
    row->setHint(QStringLiteral("neu"));
    for (QWidget *w : {static_cast<QWidget *>(row->lblTitle()), static_cast<QWidget *>(row->Trackbar()),
                       static_cast<QWidget *>(row->tbcaption()), static_cast<QWidget *>(row->chLabel())})
        EXPECT_EQ(platform::hint(w), QStringLiteral("neu"));

    EXPECT_EQ(row->Tag(), 0);
    container->getSec()->setTag(-2);
    container->makeSpinEdit(QStringLiteral("x"), QString(), 1, 1, 2);
    EXPECT_EQ(container->getObj()->Tag(), -2);
    EXPECT_FALSE(container->getObj()->channel2());
}

TEST_F(Builder, ArithmeticThatWouldOverflowSaturates)
{
    container->makeSection(QStringLiteral("S"), 4);
    TSpinEdit *a = container->makeSpinEdit(QStringLiteral("a"), QString(), 0, 0, 0); // no limits
    container->setAsp(0, 0, 0, 7);
    TSectionObj *aRow = container->getObj();
    TSpinEdit *b = container->makeSpinEdit(QStringLiteral("b"), QString(), 0, 0, 0);
    container->setAsp(0, 0, 0, 1);
    TSpinEdit *c = container->makeSpinEdit(QStringLiteral("c"), QString(), 0, 0, 0);
    container->setBK(5, 0, 5, 0);
    TSpinEdit *d = container->makeSpinEdit(QStringLiteral("d"), QString(), 0, 0, 0);
    container->setValFunc([](int v, int, PValues, int &b, int &k) {
        b = v;
        k = v;
    });
    container->Done();

    a->setValue(kIntMax);
    b->setValue(kIntMax);
    c->setValue(kIntMin);
    d->setValue(kIntMin);
    const TValues v = container->getValues();
    EXPECT_EQ(v.C1ConstAsP, kIntMax);
    EXPECT_EQ(aRow->chLabel()->text(), QString::number(kIntMax) + QStringLiteral(" Asp"));
    EXPECT_EQ(v.bProbe, kIntMin); // -2048 (bounds) plus the function's minimum
    EXPECT_EQ(v.kProbe, kIntMin);
}

TEST_F(Builder, ButtonRowsReportTheSelectedTagAndAlwaysHoldAButton)
{
    QList<QObject *> wheels;
    container->OnMouseWheel = [&](QObject *sender, Qt::KeyboardModifiers, int delta, QPoint, bool &handled) {
        wheels << sender;
        EXPECT_EQ(delta, -120);
        handled = true;
    };
    container->makeSection(QStringLiteral("Ritual"), 4);
    TButtonLines *spell = container->makeButtonLines(QString(), true, QStringLiteral("Der Zauber"));
    container->makeButton(QStringLiteral("Invocatio Minor"), QStringLiteral("5Akt"), 1, true);
    container->makeButton(QStringLiteral("Invocatio Maior"), QStringLiteral("40Akt"), 2, false);
    container->makeButton(QStringLiteral("Invocatio Integra"), QStringLiteral("BS Stunden"), 3, false);
    container->setZfw([](int v) { return v == 3 ? 7 : 0; });
    TSectionObj *spellRow = container->getObj();
    TButtonLines *clothes = container->makeButtonLines(QStringLiteral("Kleidung"), false, QString());
    container->makeButton(QStringLiteral("-0"), QString(), 0, false);
    container->makeButton(QStringLiteral("-1"), QString(), -1, true);
    container->makeButton(QStringLiteral("-2"), QString(), -2, false);
    container->setBK(1, 0, 1, 0);
    TSectionObj *clothesRow = container->getObj();
    container->Done();
    parent->show();

    EXPECT_EQ(spell->geometry(), QRect(26, 45, 484, 36 + 5));
    EXPECT_EQ(spell->ButtonHeight(), 36);
    EXPECT_EQ(spell->ButtonWidth(), (484 - 15) / 3);
    EXPECT_EQ(spell->BorderStyle(), TButtonLines::bsNone);
    EXPECT_TRUE(spell->transparent);
    EXPECT_EQ(spell->Categories().Count(), 1);
    EXPECT_EQ(spell->font().pointSize(), QApplication::font().pointSize()); // not the rows' size 10
    EXPECT_EQ(spell->Hint(), QStringLiteral("Der Zauber"));
    EXPECT_EQ(spell->Categories()[0]->Items()[1]->Hint(), QStringLiteral("40Akt"));
    EXPECT_EQ(clothes->geometry(), QRect(160, 45 + 41 + 27, 350, 24 + 5));
    EXPECT_EQ(clothes->ButtonWidth(), (350 - 15) / 3);
    EXPECT_EQ(clothesRow->lblTitle()->buddy(), clothes);

    EXPECT_EQ(spellRow->val(), 1);
    EXPECT_EQ(clothesRow->val(), -1);
    TValues v = container->getValues();
    EXPECT_EQ(v.ZfWmod, 0);
    EXPECT_EQ(v.bProbe, -1);

    // The user picks a button: the owner hears of it with the list as sender.
    changes.clear();
    spell->setFocus();
    QTest::keyClick(spell, Qt::Key_Right);
    QTest::keyClick(spell, Qt::Key_Right);
    EXPECT_EQ(spellRow->val(), 3);
    EXPECT_EQ(changes.last(), spell);
    EXPECT_EQ(container->getValues().ZfWmod, 7);
    EXPECT_EQ(spellRow->chLabel()->text(), QStringLiteral("Zfw +7"));

    // Home selects the category; the row takes its first button again.
    QTest::keyClick(spell, Qt::Key_Home);
    EXPECT_FALSE(spell->categorySelected());
    EXPECT_EQ(spellRow->val(), 1);

    // Only button lists hand the wheel to the owner.
    const QPoint at(spell->width() / 2, spell->height() / 2);
    QWheelEvent e(QPointF(at), QPointF(spell->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(spell, &e);
    EXPECT_EQ(wheels, QList<QObject *>{spell});

    clothes->SetSelectedItem(clothes->Categories()[0]->Items()[2]);
    spell->SetSelectedItem(spell->Categories()[0]->Items()[2]);
    container->Reset();
    EXPECT_EQ(spellRow->val(), 1);
    EXPECT_EQ(clothesRow->val(), -1); // the default button, not the first

    clothes->SetSelectedItem(clothes->Categories()[0]->Items()[2]);
    clothesRow->setEnabled(false);
    EXPECT_EQ(clothesRow->val(), -1);
    EXPECT_FALSE(clothes->isEnabled());
}

// ---------------------------------------------------------------------------
// Captions under and around the track bars

TEST_F(Builder, NumberCaptionMarkup)
{
    container->makeSection(QStringLiteral("S"), 4);
    container->makeTrackbar(QStringLiteral("Wahrer Name"), QString(), 0, 7, 0);
    container->makeTbCaptionNumber(QStringLiteral("Keiner"), -7, false);
    TSectionObj *name = container->getObj();
    container->makeTrackbar(QStringLiteral("Zeit (Sterne)"), QString(), -3, 7, 0);
    container->makeTbCaptionNumber(QString(), 0, true);
    TSectionObj *time = container->getObj();
    container->makeTrackbar(QStringLiteral("Stigma"), QString(), 0, 3, 0);
    container->makeTbCaptionNumber(QString(), 0, false);
    TSectionObj *stigma = container->getObj();

    // Track bars 350 wide: the ticks spread over 328 pixels.
    EXPECT_EQ(name->tbcaption()->HTMLText(),
              QStringLiteral("Keiner<IND x=\"53\">1<IND x=\"100\">2<IND x=\"147\">3<IND x=\"194\">4"
                             "<IND x=\"241\">5<IND x=\"288\">6<IND x=\"335\">7"));
    EXPECT_EQ(time->tbcaption()->HTMLText(),
              QStringLiteral("<IND x=\"5\">-3<IND x=\"37\">-2<IND x=\"70\">-1<IND x=\"103\">+0<IND x=\"136\">+1"
                             "<IND x=\"169\">+2<IND x=\"201\">+3<IND x=\"234\">+4<IND x=\"267\">+5<IND x=\"300\">+6"
                             "<IND x=\"333\">+7"));
    EXPECT_EQ(stigma->tbcaption()->HTMLText(),
              QStringLiteral("<IND x=\"8\">0<IND x=\"116\">1<IND x=\"225\">2<IND x=\"335\">3"));
    EXPECT_EQ(name->tbcaption()->geometry().left(), 160);
    EXPECT_EQ(name->tbcaption()->width(), 360);
    EXPECT_EQ(name->tbcaption()->font().pointSize(), 10);
}

TEST_F(Builder, CustomCaptionMarkupInOneLine)
{
    container->makeSection(QStringLiteral("S"), 4);
    container->makeTrackbar(QStringLiteral("Beschwörungskerzen"), QString(), 0, 6, 0);
    container->makeTbCaptionCustom({"Keine", "A", "B", "C", "D", "E", "F"}, {}, {}, false);
    TSectionObj *candles = container->getObj();
    container->makeTrackbar(QStringLiteral("ZfP* => Kosten"), QString(), 0, 5, 0);
    container->makeTbCaptionCustom({"0", "3", "6", "9", "12", "15"}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}, false);
    TSectionObj *zfp = container->getObj();

    EXPECT_EQ(candles->tbcaption()->HTMLText(),
              QStringLiteral("Keine<IND x=\"62\">A<IND x=\"117\">B<IND x=\"172\">C<IND x=\"226\">D"
                             "<IND x=\"281\">E<IND x=\"336\">F"));
    EXPECT_EQ(zfp->tbcaption()->HTMLText(),
              QStringLiteral("<IND x=\"8\">0<IND x=\"73\">3<IND x=\"139\">6<IND x=\"204\">9"
                             "<IND x=\"267\">12<IND x=\"333\">15"));
    EXPECT_EQ(candles->tbcaption()->width(), 370);
    // Each caption is centred under its tick (6 pixels a character assumed).
    const TTrackBar *tb = candles->Trackbar();
    const auto runs = candles->tbcaption()->runs();
    ASSERT_EQ(runs.size(), 7);
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(runs[i].x + 3, tb->positionX(i)) << i;
}

TEST_F(Builder, AlternatingCaptionsStandAboveAndBelowTheirTicks)
{
    container->makeSection(QStringLiteral("Dienst"), 4);
    const QStringList c{"50KR", "1SR", "1 Stunde", "8 Stunden", "1 Tag", "Woche", "Monat", "Jahr", "perm."};
    TTrackBar *tb = container->makeTrackbar(QStringLiteral("Basiszeit"), QString(), 0, 8, 0);
    container->makeTbCaptionCustom(c, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, true);
    TSectionObj *row = container->getObj();
    container->Done();

    EXPECT_EQ(row->tbcaption(), nullptr);
    EXPECT_EQ(tb->tickMarks(), TTrackBar::TickMarks::Both);
    EXPECT_EQ(tb->height(), 36);
    const QList<QLabel *> labels = row->mixedcaption();
    ASSERT_EQ(labels.size(), 9);
    const int L = labels[0]->height();
    const int y = 45;
    EXPECT_EQ(tb->y(), y + L + 2);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        QLabel *l = labels[i];
        EXPECT_EQ(l->text(), c[i]);
        const int tick = 160 + 328 * i / 8;
        if (i == 0)
            EXPECT_EQ(l->x(), 160); // left-aligned with the bar
        else if (i == 8)
            EXPECT_EQ(l->x() + l->width(), 160 + 350); // right-aligned with the bar
        else
            EXPECT_EQ(l->x(), tick - (l->width() / 2 - 11));
        EXPECT_EQ(l->y(), i % 2 == 1 ? y : y + 36 + L + 4);
    }
    // The row takes the bar, both caption lines and the gaps.
    EXPECT_EQ(container->getSec()->Groupbox()->height(), y + (36 + 2 * L + 4) + 27 + 13);
}

// ---------------------------------------------------------------------------
// Names and layout

TEST(BuilderNames, GroupBoxesAreNumberedAcrossTheWholeProgram)
{
    QWidget parent;
    const int first = TSection::nextSectionNumber();
    TContainer a(&parent, 2);
    TContainer b(&parent, 2);
    a.makeSection(QStringLiteral("Ritual"), 1);
    a.makeSection(QStringLiteral("Wesen"), 1);
    b.makeSection(QStringLiteral("Geist"), 1);
    EXPECT_EQ(a.SectionArray()[0]->Groupbox()->objectName(), QStringLiteral("gb%1").arg(first));
    EXPECT_EQ(a.SectionArray()[1]->Groupbox()->objectName(), QStringLiteral("gb%1").arg(first + 1));
    EXPECT_EQ(b.SectionArray()[0]->Groupbox()->objectName(), QStringLiteral("gb%1").arg(first + 2));
    EXPECT_EQ(a.SectionArray()[1]->Groupbox()->title(), QStringLiteral("Wesen"));
    EXPECT_EQ(TSection::nextSectionNumber(), first + 3);
}

TEST_F(Builder, SectionsAndRowsAreStackedByTheLayoutRules)
{
    TSection *s1 = container->makeSection(QStringLiteral("Wesen"), 4);
    QCheckBox *cb = container->makeCheckbox(QStringLiteral("Rudel"), QStringLiteral("Rudel benutzen"), QString(), 1, 0);
    TSectionObj *cbRow = container->getObj();
    TTrackBar *tb = container->makeTrackbar(QStringLiteral("Geschenk\r\n(Beschwörung)"), QString(), -7, 7, 0);
    container->makeTbCaptionNumber(QString(), 0, true);
    container->setBK(1, 0, 0, 0);
    TSectionObj *tbRow = container->getObj();
    TComboBox *combo = container->makeCombobox(QStringLiteral("Dämon"), QString(), true);
    QLabel *below = container->makeCaption(QStringLiteral("Titel (Domäne), Basiskosten: 7"), false);
    TSectionObj *comboRow = container->getObj();
    TSpinEdit *spin = container->makeSpinEdit(QStringLiteral("Kraftlinien"), QString(), 0, 0, 100000);
    QLabel *beside = container->makeCaption(QStringLiteral("Knotenstärke"), true);
    container->setBK(-0.5f, 0, 0, 0);
    TSectionObj *spinRow = container->getObj();

    TSection *s2 = container->makeSection(QStringLiteral("Leer"), 1);
    TSection *s3 = container->makeSection(QStringLiteral("Fest"), 2);
    container->makeSpinEdit(QStringLiteral("a"), QString(), 1, 1, 2);
    s3->setFixedHeight(100);
    container->Done();

    // Controls and labels at the columns of the form.
    EXPECT_EQ(cbRow->lblTitle()->x(), 26);
    EXPECT_EQ(cb->geometry(), QRect(160, 45, 350, cb->height()));
    EXPECT_EQ(tb->geometry().left(), 160);
    EXPECT_EQ(tb->size(), QSize(350, 30));
    EXPECT_EQ(combo->x(), 160);
    EXPECT_EQ(combo->width(), 200);
    EXPECT_EQ(spin->x(), 160);
    EXPECT_EQ(spin->width(), 80);
    EXPECT_EQ(beside->x(), 160 + 80 + 20);
    EXPECT_EQ(below->x(), 160);
    EXPECT_EQ(spinRow->chLabel()->x(), 550);
    EXPECT_EQ(spinRow->kLabel()->x(), 605);
    for (QWidget *w : {static_cast<QWidget *>(cb), static_cast<QWidget *>(combo), static_cast<QWidget *>(spin),
                       static_cast<QWidget *>(below), static_cast<QWidget *>(cbRow->lblTitle())})
        EXPECT_EQ(w->font().pointSize(), 10);

    // Rows from y = 45 on, each followed by 27 pixels.
    int y = 45;
    const int hCb = cb->height();
    EXPECT_EQ(cb->y(), y);
    EXPECT_EQ(cbRow->lblTitle()->y(), y + (hCb - cbRow->lblTitle()->height()) / 2);
    y += hCb + 27;

    const int capH = tbRow->tbcaption()->height();
    const int hTb = 30 + 2 + capH;
    EXPECT_EQ(tb->y(), y);
    EXPECT_EQ(tbRow->tbcaption()->y(), y + 30 + 2);
    EXPECT_EQ(tbRow->lblTitle()->y(), y + (hTb - tbRow->lblTitle()->height()) / 2);
    EXPECT_EQ(tbRow->chLabel()->y(), tbRow->lblTitle()->y());
    EXPECT_EQ(tbRow->kLabel()->y(), tbRow->lblTitle()->y());
    y += hTb + 27;

    const int hCombo = combo->height() + 4 + below->height();
    EXPECT_EQ(combo->y(), y);
    EXPECT_EQ(below->y(), y + combo->height() + 4);
    EXPECT_EQ(comboRow->lblTitle()->y(), y + (hCombo - comboRow->lblTitle()->height()) / 2);
    y += hCombo + 27;

    EXPECT_EQ(spin->y(), y);
    EXPECT_EQ(beside->y(), spinRow->lblTitle()->y());
    y += spin->height() + 27;

    EXPECT_EQ(s1->Groupbox()->geometry(), QRect(28, 27, 660, y + 13));
    EXPECT_EQ(s2->Groupbox()->y(), 27 + (y + 13) + 27);
    EXPECT_EQ(s2->Groupbox()->height(), 58); // no rows
    EXPECT_EQ(s3->Groupbox()->y(), s2->Groupbox()->y() + 58 + 27);
    EXPECT_EQ(s3->Groupbox()->height(), 100); // fixed
    const int end = s3->Groupbox()->y() + 100 + 27;
    EXPECT_EQ(container->heightLabel()->y(), end);
    EXPECT_GE(parent->minimumHeight(), end); // the scroll range reaches the spacer

    // Hidden rows take no room, disabled rows do; a fixed height stays.
    cbRow->setEnabled(false);
    s1->AlignHeight();
    EXPECT_EQ(s1->Groupbox()->height(), y + 13);
    cbRow->setVisible(false);
    tbRow->setVisible(false);
    s1->AlignHeight();
    EXPECT_EQ(s1->Groupbox()->height(), y + 13 - (hCb + 27) - (hTb + 27));
    EXPECT_EQ(combo->y(), 45);
    s3->getObj()->setVisible(false);
    s3->AlignHeight();
    EXPECT_EQ(s3->Groupbox()->height(), 100);
    // Sections are not moved again afterwards.
    EXPECT_EQ(s2->Groupbox()->y(), 27 + (y + 13) + 27);
}

} // namespace
