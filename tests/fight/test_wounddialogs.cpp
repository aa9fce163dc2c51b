// The wound zone, wound count and extra-action dialogs, driven through
// their windows as a user would: keys, typing and clicks.

#include "dialogtestsupport.h"
#include "fight/addstatus.h"
#include "fight/editwunden.h"
#include "fight/fighter.h"
#include "fight/fighteraddaction.h"
#include "fight/fighterdialogs.h"
#include "fight/wunden.h"
#include "components/buttonlines.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "testsupport.h"
#include "widgettestsupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

using namespace dialogtest;
using platform::dialogs::mrCancel;
using platform::dialogs::mrNo;
using platform::dialogs::mrOk;
using platform::dialogs::mrYes;

namespace {

// Fills zones 1 to 7 in order from the list; slot 0 and any zone past the end of the list stay 0
// because w is value-initialised. For example, wounds({0, 2}) gives the chest 2 wounds and every
// other zone 0.
TWunden wounds(std::initializer_list<int> zones1to7)
{
    TWunden w{};
    int k = 1;
    for (int c : zones1to7)
        w[size_t(k++)] = quint8(c);
    return w;
}

// A combatant with 30 LeP, RS 3 and WS 6.
class Combatant : public ::testing::Test {
protected:
    // Every test starts from the same combatant. The LeP 30 is what the expected LeP values below
    // start from, as in 30 - 13 - 6.
    void SetUp() override
    {
        f.setKname(QStringLiteral("Alrik"));
        f.setLePMax(30);
        f.setLeP(30);
        f.setRS(3);
        f.setWS(6);
    }
    // Writes all eight slots, slot 0 included. A dialog that is reopened in a loop therefore
    // starts from exactly the counts given, not from those an earlier pass left behind.
    void setWounds(const TWunden &w)
    {
        for (int k = 0; k < 8; ++k)
            f.setWound(k, w[size_t(k)]);
    }
    // The combatant of a panel, for the panel's commands that open the
    // dialogs.
    TFighter panel;
    // f is a reference into the panel's model, so whatever the panel's own commands change is what
    // the tests read back through f. It is declared after panel, so panel is built first.
    fight::Combatant &f = panel.model();
};

// ---------------------------------------------------------------------------
// The wound zone dialog

class ZoneDialog : public Combatant {
protected:
    // Each call sets the counts and replaces any earlier dialog; the unique_ptr destroys the old
    // one. result is not reset here: it stays -1 only while no dialog has finished, so tests that
    // reopen in a loop set it back themselves.
    TfrmWunden *open(int wcount, const TWunden &w = {})
    {
        setWounds(w);
        dlg = std::make_unique<TfrmWunden>();
        dlg->Init(&f, wcount);
        QObject::connect(dlg.get(), &QDialog::finished, [this](int r) { result = r; });
        showActive(dlg.get());
        return dlg.get();
    }
    // Looks a control up by object name. A missing one fails the test without stopping it, and
    // nullptr is returned.
    template <class T = QWidget>
    T *child(const char *name) const
    {
        T *w = dlg->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    TButtonLines *list() const { return child<TButtonLines>("ButtonLines1"); }
    QLineEdit *ini() const { return child<QLineEdit>("AdvEdit1"); }
    QLineEdit *sp() const { return child<QLineEdit>("AdvEdit2"); }
    QPushButton *ok() const { return child<QPushButton>("BitBtn1"); }
    // which 0 is the zone's count label and which 1 is the text for one more wound, as the row
    // test shows. Unlike child, a missing label is not flagged here.
    QLabel *rowLabel(int row, int which) const
    {
        return dlg->findChild<QLabel *>(QStringLiteral("lblWunden%1_%2").arg(row).arg(which));
    }
    // The rows as shown: "INI <label>" and "SP <label>" for each shown row.
    QString rolls() const
    {
        QStringList shown;
        if (ini()->isVisible())
            shown << QStringLiteral("INI ") + child<QLabel>("Label1")->text() + u'/' + ini()->placeholderText();
        if (sp()->isVisible())
            shown << QStringLiteral("SP ") + child<QLabel>("Label2")->text() + u'/' + sp()->placeholderText();
        return shown.join(QStringLiteral(", "));
    }
    // The geometry of the index-th button of the list's first category. buttonCentre shifts its
    // centre by ClientOrigin to give the point that hoverAt and clickAt are given on the list.
    QRect buttonRect(int index) const { return list()->GetButtonRect(list()->Categories()[0]->Items()[index]); }
    QPoint buttonCentre(int index) const { return buttonRect(index).center() + list()->ClientOrigin(); }

    std::unique_ptr<TfrmWunden> dlg;
    int result = -1;
};

TEST_F(ZoneDialog, ShowsCaptionCountsPenaltiesAndHints)
{
    // Head 0, chest 1, belly 2, left arm 3, right arm 0, left leg 0, right leg 5 wounds, with one
    // new wound to place.
    open(1, wounds({0, 1, 2, 3, 0, 0, 5}));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Zone wählen (1 Wunde)"));
    // The dialog keeps a fixed size of 379 by 459.
    EXPECT_EQ(dlg->size(), QSize(379, 459));

    QStringList buttons;
    // Eight buttons: index 0 is "Keine", and indices 1 to 7 match the wound zones.
    for (int i = 0; i < 8; ++i) {
        const TBlButtonItem *b = list()->Categories()[0]->Items()[i];
        buttons << b->Caption() + u'|' + b->Hint();
    }
    EXPECT_EQ(buttons, (QStringList{
                           "&0: Keine|Wunde ignorieren ",
                           "&1: Kopf|W20: 19-20\r\nW20 (Reiter): 17-20 ",
                           "&2: Brust|W20: 15-18\r\nW20 (Reiter): 11-16 ",
                           "&3: Bauch|W20: 7-8\r\nW20 (Reiter): 1-2 ",
                           "&4: Linker Arm|W20: 9, 11, 13\r\nW20 (Reiter): 3, 5, 7, 9 ",
                           "&5: Rechter Arm|W20: 10, 12, 14\r\nW20 (Reiter): 4, 6, 8, 10 ",
                           "&6: Linkes Bein|W20: 1, 3, 5\r\nW20 (Reiter): - ",
                           "&7: Rechtes Bein|W20: 2, 4, 6\r\nW20 (Reiter): - ",
                       }));
    // Nothing is chosen until the user picks, so "Keine" starts selected.
    EXPECT_EQ(list()->selectedCaption(), QStringLiteral("&0: Keine"));

    // Per row: the zone's count, its hint, and what one more wound does.
    QStringList rows;
    // Row 0 ("Keine") shows nothing. A zone that already has 3 or more wounds shows no effect text
    // for another one, as rows 4 and 7 show.
    for (int i = 0; i < 8; ++i)
        rows << rowLabel(i, 0)->text() + u'|' + rowLabel(i, 0)->toolTip() + u'|' + rowLabel(i, 1)->text();
    EXPECT_EQ(rows, (QStringList{
                        "||",
                        "0|Aktuell 0 Wunden|MU,KL,IN,INI-Basis -2",
                        "1|Aktuell 1 Wunden|AT,PA,KO,KK -1",
                        "2|Aktuell 2 Wunden|Bewusstlos, Blutverlust",
                        "3|Aktuell 3 Wunden|",
                        "0|Aktuell 0 Wunden|AT,PA,KK,FF -2",
                        "0|Aktuell 0 Wunden|AT,PA,GE,INI-Basis -2, GS-1",
                        "5|Aktuell 5 Wunden|",
                    }));
    // The effect label's tooltip repeats its text, so a cut-off text can still be read in full.
    for (int i = 1; i < 8; ++i) {
        EXPECT_EQ(rowLabel(i, 1)->toolTip(), rowLabel(i, 1)->text());
        // Both labels stand beside their button.
        const int centre = list()->mapTo(dlg.get(), buttonCentre(i)).y();
        for (int which : {0, 1})
            EXPECT_LE(std::abs(rowLabel(i, which)->geometry().center().y() - centre), 4) << i << " " << which;
    }
    EXPECT_EQ(rolls(), QString());

    // The same fixture opened again, now with three wounds on an unhurt head. The effect text
    // joins the third wound's effects with the doubled -2. The label runs from x 196 to the right
    // edge less an 8-pixel margin: 379 - 8 - 1 = 370, because right() is left + width - 1.
    open(3);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Zone wählen (3 Wunden)"));
    EXPECT_EQ(rowLabel(1, 1)->text(), QStringLiteral("Bewusstlos, Blutverlust, MU,KL,IN,INI-Basis -4"));
    EXPECT_EQ(rowLabel(1, 1)->geometry().left(), 196);
    EXPECT_EQ(rowLabel(1, 1)->geometry().right(), 379 - 8 - 1);
}

// One digit key pressed in a freshly opened zone dialog, with the rolls and the focus expected
// afterwards.
struct ZoneKeyCase {
    const char *what;
    TWunden before;
    int wcount;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char *rolls;  // as ZoneDialog::rolls shows them
    const char *focus;  // the control that takes the focus after the key
};

// Lets gtest name each parameterised case by its description.
std::ostream &operator<<(std::ostream &os, const ZoneKeyCase &c)
{
    return os << c.what;
}

class ZoneKeys : public ZoneDialog, public ::testing::WithParamInterface<ZoneKeyCase> {};

// One key picks the zone. The rolls it shows depend on the wounds already there: two new head
// wounds on an unhurt head ask for 4W6 INI, but one on a head with one asks for 2W6. The focus
// moves to the first shown roll, or to OK when no roll is shown.
TEST_P(ZoneKeys, DigitPicksTheZoneShowsItsRollsAndMovesOn)
{
    const ZoneKeyCase &c = GetParam();
    open(c.wcount, c.before);
    ASSERT_TRUE(hasFocusIn(list()));
    key(dlg.get(), c.key, c.mods);
    // The digit key codes are consecutive, so for example Key_2 - Key_0 = 2 is the selected index.
    // The number pad sends the same codes with KeypadModifier.
    EXPECT_EQ(list()->selectedIndex(), c.key - Qt::Key_0);
    EXPECT_EQ(rolls(), QString::fromUtf8(c.rolls));
    EXPECT_EQ(dlg->focusWidget()->objectName(), QLatin1String(c.focus));
    EXPECT_EQ(result, -1); // still open
}

// clang-format off
const ZoneKeyCase kZoneKeys[] = {
    {"two head wounds on an unhurt head", wounds({0}), 2, Qt::Key_1, {}, "INI &INI - 4W6/4W6", "AdvEdit1"},
    {"one head wound on a head with two", wounds({2}), 1, Qt::Key_1, {}, "SP 2W6 &SP/2W6", "AdvEdit2"},
    {"three head wounds: both rolls", wounds({0}), 3, Qt::Key_1, {}, "INI &INI - 4W6/4W6, SP 2W6 &SP/2W6", "AdvEdit1"},
    {"one head wound on a head with one", wounds({1}), 1, Qt::Key_1, {}, "INI &INI - 2W6/2W6", "AdvEdit1"},
    {"chest with one, from the number pad", wounds({0, 1}), 1, Qt::Key_2, Qt::KeypadModifier, "SP 1W6 &SP/1W6", "AdvEdit2"},
    {"chest with two", wounds({0, 2}), 1, Qt::Key_2, {}, "", "BitBtn1"},
    {"chest with three", wounds({0, 3}), 1, Qt::Key_2, {}, "", "BitBtn1"},
    {"two belly wounds at once", wounds({0, 0, 0}), 2, Qt::Key_3, {}, "SP 2W6 &SP/2W6", "AdvEdit2"},
    {"an arm", wounds({}), 2, Qt::Key_4, {}, "", "BitBtn1"},
    {"a leg", wounds({}), 3, Qt::Key_7, {}, "", "BitBtn1"},
    {"no zone", wounds({}), 2, Qt::Key_0, {}, "", "BitBtn1"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Zones, ZoneKeys, ::testing::ValuesIn(kZoneKeys));

TEST_F(ZoneDialog, ClickHoverArrowsAndSpaceThroughTheWindow)
{
    // Two wounds, so the belly and head rolls below are those for two new wounds.
    open(2);
    hoverAt(list(), buttonCentre(3));
    EXPECT_EQ(list()->hotCaption(), QStringLiteral("&3: Bauch"));
    clickAt(list(), buttonCentre(3));
    EXPECT_EQ(list()->selectedTag(), 3);
    EXPECT_EQ(rolls(), QStringLiteral("SP 2W6 &SP/2W6"));
    EXPECT_TRUE(hasFocusIn(list()));
    // Up and Down walk the zones; Home picks the category, which gives "Keine".
    key(dlg.get(), Qt::Key_Up);
    EXPECT_EQ(list()->selectedTag(), 2);
    EXPECT_EQ(rolls(), QStringLiteral("SP 2W6 &SP/2W6"));
    // The second Up reaches the head (tag 1): with two new wounds it shows the INI row instead of
    // SP.
    key(dlg.get(), Qt::Key_Up);
    EXPECT_EQ(rolls(), QStringLiteral("INI &INI - 4W6/4W6"));
    key(dlg.get(), Qt::Key_Home);
    EXPECT_EQ(list()->selectedIndex(), 0);
    EXPECT_EQ(rolls(), QString());
    key(dlg.get(), Qt::Key_Down);
    EXPECT_EQ(list()->selectedTag(), 1);
    // Space on the chosen zone moves on to its first roll, as a digit key does.
    key(dlg.get(), Qt::Key_Space);
    EXPECT_EQ(dlg->focusWidget(), ini());
}

// One zone confirmed through its rolls, with the counts, INI modifier, LeP and dialog result
// expected afterwards.
struct ZoneOkCase {
    const char *what;
    TWunden before;
    int wcount;
    Qt::Key zone;
    const char *iniRoll; // typed into the INI row, when shown
    const char *spRoll;  // typed into the SP row, when shown
    TWunden after;
    int iniMod, lep;
    int result;
};

std::ostream &operator<<(std::ostream &os, const ZoneOkCase &c)
{
    return os << c.what;
}

class ZoneOk : public ZoneDialog, public ::testing::WithParamInterface<ZoneOkCase> {};

// IniMod starts at 1, so a loss shows as a subtraction from an existing value: typing 9 gives 1 -
// 9 = -8. The expected results show SP lowering LeP by exactly the typed roll despite RS 3; for
// example, 8 SP on the third head wound gives 30 - 8 = 22.
TEST_P(ZoneOk, EnterThroughTheRollsPlacesTheWounds)
{
    const ZoneOkCase &c = GetParam();
    f.setIniMod(1);
    open(c.wcount, c.before);
    key(dlg.get(), c.zone);
    if (ini()->isVisible()) {
        type(dlg.get(), QString::fromLatin1(c.iniRoll));
        key(dlg.get(), Qt::Key_Return);
    }
    // Only goes on while the dialog is still open, since Enter in the INI row closes it when no SP
    // row is shown.
    if (sp()->isVisible() && result < 0) {
        // Enter in the INI row found the SP row empty and moved there.
        EXPECT_EQ(dlg->focusWidget(), sp());
        type(dlg.get(), QString::fromLatin1(c.spRoll));
        // The keypad Enter confirms just as Return does.
        key(dlg.get(), Qt::Key_Enter, Qt::KeypadModifier);
    }
    if (result < 0) // a zone without rolls: Enter on the focused OK button
        key(dlg.get(), Qt::Key_Return);
    // "No zone" finishes with mrNo and leaves the counts as they were. Counts stop at 255, so 254
    // + 3 gives 255.
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(f.Wunden(), c.after);
    EXPECT_EQ(f.IniMod(), c.iniMod);
    EXPECT_EQ(f.LeP(), c.lep);
}

// clang-format off
const ZoneOkCase kZoneOk[] = {
    {"two head wounds lose 4W6 INI", wounds({0}), 2, Qt::Key_1, "9", "", wounds({2}), 1 - 9, 30, mrOk},
    // SP ignore the armour and make no further wounds, even at WS 6.
    {"the third head wound deals 2W6 SP", wounds({2}), 1, Qt::Key_1, "", "8", wounds({3}), 1, 22, mrOk},
    {"three head wounds roll both", wounds({0}), 3, Qt::Key_1, "10", "5", wounds({3}), 1 - 10, 25, mrOk},
    {"a chest wound deals 1W6 SP", wounds({0, 1}), 1, Qt::Key_2, "", "4", wounds({0, 2}), 1, 26, mrOk},
    {"an arm takes its wounds without rolls", wounds({0, 0, 0, 1}), 2, Qt::Key_4, "", "", wounds({0, 0, 0, 3}), 1, 30, mrOk},
    {"a zone with three wounds takes more", wounds({3}), 2, Qt::Key_1, "", "", wounds({5}), 1, 30, mrOk},
    {"counts stop at 255", wounds({0, 0, 0, 0, 0, 254}), 3, Qt::Key_6, "", "", wounds({0, 0, 0, 0, 0, 255}), 1, 30, mrOk},
    {"no zone changes nothing", wounds({1}), 2, Qt::Key_0, "", "", wounds({1}), 1, 30, mrNo},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Zones, ZoneOk, ::testing::ValuesIn(kZoneOk));

TEST_F(ZoneDialog, OkWithAnEmptyRollOnlyFocusesIt)
{
    // Three head wounds show both rows; only INI gets a value before OK.
    open(3);
    key(dlg.get(), Qt::Key_1);
    type(dlg.get(), QStringLiteral("6"));
    clickAt(ok());
    // OK with the SP row empty moves the focus there and applies nothing, neither wounds nor INI.
    EXPECT_EQ(dlg->focusWidget(), sp());
    EXPECT_EQ(result, -1);
    EXPECT_EQ(f.Wunden(), wounds({}));
    EXPECT_EQ(f.IniMod(), 0);
    // The rows keep what was typed when another zone hides them.
    clickAt(list(), buttonCentre(4));
    clickAt(list(), buttonCentre(1));
    EXPECT_EQ(ini()->text(), QStringLiteral("6"));
}

TEST_F(ZoneDialog, CancelEscapeAndTheCloseBoxChangeNothing)
{
    // Cancel, Escape and the window's close box, each tried on a freshly opened dialog.
    const std::function<void()> ways[] = {
        [this] { clickAt(child<QPushButton>("BitBtn2")); },
        [this] { key(dlg.get(), Qt::Key_Escape); },
        [this] { dlg->close(); },
    };
    for (const auto &closeIt : ways) {
        // Reset by hand because open does not reset result, and each pass checks for mrCancel.
        result = -1;
        open(2, wounds({1}));
        key(dlg.get(), Qt::Key_1);
        type(dlg.get(), QStringLiteral("7"));
        closeIt();
        EXPECT_EQ(result, mrCancel);
        EXPECT_EQ(f.Wunden(), wounds({1}));
        EXPECT_EQ(f.IniMod(), 0);
    }
}

TEST_F(ZoneDialog, RollsTakeDigitsOnlyAndAreReadBeforeAnythingChanges)
{
    // messages collects the message requests the dialogs make while this object lives.
    platform::dialogs::ScopedDialogRecorder messages;
    open(3);
    key(dlg.get(), Qt::Key_1);
    // Letters, the minus sign and the space are not taken, so only "12" arrives.
    type(dlg.get(), QStringLiteral("x1-2 "));
    EXPECT_EQ(ini()->text(), QStringLiteral("12"));
    // Too many digits for a number: the message, the field, and no wound.
    ini()->setText(QStringLiteral("99999999999"));
    sp()->setText(QStringLiteral("4"));
    clickAt(ok());
    ASSERT_EQ(messages.requests.size(), 1);
    EXPECT_EQ(messages.requests[0].text, QStringLiteral("'99999999999' ist kein gültiger Integerwert."));
    EXPECT_EQ(dlg->focusWidget(), ini());
    // The whole bad text is selected, so typing next replaces it.
    EXPECT_EQ(ini()->selectedText(), ini()->text());
    EXPECT_EQ(result, -1);
    EXPECT_EQ(f.Wunden(), wounds({}));
    EXPECT_EQ(f.IniMod(), 0);
    EXPECT_EQ(f.LeP(), 30);

    // A valid INI now lets OK go through: three head wounds, IniMod 0 - 3 = -3, LeP 30 - 4 = 26.
    ini()->setText(QStringLiteral("3"));
    clickAt(ok());
    EXPECT_EQ(result, mrOk);
    // A second OK counts nothing more.
    ok()->click();
    EXPECT_EQ(f.Wunden(), wounds({3}));
    EXPECT_EQ(f.IniMod(), -3);
    EXPECT_EQ(f.LeP(), 26);
}

// Damage through the panel opens the program's own dialog.
TEST_F(ZoneDialog, DamageOpensTheDialogForItsWounds)
{
    // The step is handed the modal dialog that the panel opens.
    ModalSteps steps({[](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Zone wählen (2 Wunden)"));
        auto *zones = d->findChild<TButtonLines *>(QStringLiteral("ButtonLines1"));
        // Clicks button 2, the chest.
        clickAt(zones, zones->GetButtonRect(zones->Categories()[0]->Items()[2]).center() + zones->ClientOrigin());
        EXPECT_EQ(dialogtest::hasFocusIn(zones), true);
        // Space on the chosen chest moves to its roll field, where the 6 is typed as the chest's
        // SP roll.
        key(d, Qt::Key_Space);
        type(d, QStringLiteral("6"));
        clickAt(d->findChild<QPushButton *>(QStringLiteral("BitBtn1")));
    }});
    // LeP loses the 13 SP of the hit and the 6 of the chest roll: 30 - 13 - 6 = 11.
    panel.hit(13, tpk_SP, true, 0); // 13 SP at WS 6: two wounds
    EXPECT_EQ(f.Wunden(), wounds({0, 2}));
    EXPECT_EQ(f.LeP(), 30 - 13 - 6);
}

// ---------------------------------------------------------------------------
// The wound count dialog

class CountDialog : public Combatant {
protected:
    // The count dialog is placed at the given point, which the first test checks.
    TfrmEditWunden *open(const TWunden &w)
    {
        setWounds(w);
        dlg = std::make_unique<TfrmEditWunden>();
        dlg->init(&f, QPoint(140, 90));
        QObject::connect(dlg.get(), &QDialog::finished, [this](int r) { result = r; });
        showActive(dlg.get());
        return dlg.get();
    }
    // Fields edit1 to edit7 hold the counts of zones 1 to 7.
    QLineEdit *edit(int zone) const { return dlg->findChild<QLineEdit *>(QStringLiteral("edit%1").arg(zone)); }
    QStringList shown() const
    {
        QStringList l;
        for (int k = 1; k <= 7; ++k)
            l << edit(k)->text() + u' ' + dlg->findChild<QLabel *>(QStringLiteral("label%1").arg(k))->text();
        return l;
    }
    // Selecting all first makes the typed text replace the count. An empty text is made with
    // Backspace, which clears the selection.
    void retype(int zone, const QString &text)
    {
        edit(zone)->setFocus();
        edit(zone)->selectAll();
        if (text.isEmpty())
            key(dlg.get(), Qt::Key_Backspace);
        else
            type(dlg.get(), text);
    }

    std::unique_ptr<TfrmEditWunden> dlg;
    int result = -1;
};

TEST_F(CountDialog, ShowsTheCountsAtTheCallersPoint)
{
    open(wounds({1, 0, 2, 0, 3, 0, 4}));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Wunden"));
    // The dialog appears exactly at the point passed to init.
    EXPECT_EQ(dlg->pos(), QPoint(140, 90));
    // Wider than its 85-pixel column, which would leave no room for the
    // title; the column keeps its place.
    EXPECT_GE(dlg->width(), testsupport::titleWidthNeeded(dlg->windowTitle()));
    EXPECT_EQ(edit(1)->geometry(), QRect(4, 1, 30, 20));
    auto *plus = dlg->findChild<QPushButton *>(QStringLiteral("btn"));
    EXPECT_EQ(plus->text(), QStringLiteral("+"));
    // The bottom of the dialog sits 2 pixels below the "+" button.
    EXPECT_EQ(dlg->height(), plus->geometry().bottom() + 1 + 2);
    EXPECT_EQ(shown(), (QStringList{"1 Kopf", "0 Brust", "2 Bauch", "0 l. Arm", "3 r. Arm", "0 l. Bein",
                                    "4 r. Bein"}));
    EXPECT_EQ(dlg->focusWidget(), edit(1));
}

TEST_F(CountDialog, EnterOrADoubleClickWritesTheCounts)
{
    // Both ways end with mrNo and write the typed counts: zone 2 becomes 3 and zone 7 becomes 12.
    for (bool doubleClick : {false, true}) {
        result = -1;
        open(wounds({1, 0, 2}));
        retype(2, QStringLiteral("3"));
        retype(7, QStringLiteral("12"));
        // Double-clicks the window 10 pixels above its bottom edge, at x 70.
        if (doubleClick)
            QTest::mouseDClick(dlg->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(70, dlg->height() - 10));
        else
            key(dlg.get(), Qt::Key_Return);
        EXPECT_EQ(result, mrNo);
        EXPECT_EQ(f.Wunden(), wounds({1, 3, 2, 0, 0, 0, 12}));
    }
}

TEST_F(CountDialog, EscapePlusAndTheCloseBoxWriteNothing)
{
    struct Way {
        const char *what;
        std::function<void()> act;
        int result;
    };
    // Each way leaves the counts untouched even after a field was retyped. Only the result
    // differs: Escape gives mrNo, "+" in any form gives mrYes, the close box gives mrCancel.
    const Way ways[] = {
        {"Escape", [this] { key(dlg.get(), Qt::Key_Escape); }, mrNo},
        {"plus key", [this] { key(dlg.get(), Qt::Key_Plus); }, mrYes},
        {"number pad plus", [this] { key(dlg.get(), Qt::Key_Plus, Qt::KeypadModifier); }, mrYes},
        {"plus button", [this] { clickAt(dlg->findChild<QPushButton *>(QStringLiteral("btn"))); }, mrYes},
        {"close box", [this] { dlg->close(); }, mrCancel},
    };
    for (const Way &w : ways) {
        SCOPED_TRACE(w.what);
        result = -1;
        open(wounds({1, 1}));
        retype(1, QStringLiteral("4"));
        w.act();
        EXPECT_EQ(result, w.result);
        EXPECT_EQ(f.Wunden(), wounds({1, 1}));
    }
}

TEST_F(CountDialog, EmptyFieldsAndCountsAbove255AreRefused)
{
    platform::dialogs::ScopedDialogRecorder messages;
    open(wounds({1, 1, 1, 1, 1, 1, 1}));
    retype(1, QStringLiteral("2"));
    // Zone 4 is emptied: Enter then only focuses it, with no message and no result.
    retype(4, QString());
    key(dlg.get(), Qt::Key_Return);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(dlg->focusWidget(), edit(4));
    EXPECT_TRUE(messages.requests.isEmpty());

    retype(4, QStringLiteral("0"));
    // 256 does not fit a count of 0 to 255, so the dialog names the value and focuses its field.
    retype(6, QStringLiteral("256"));
    key(dlg.get(), Qt::Key_Return);
    EXPECT_EQ(result, -1);
    ASSERT_EQ(messages.requests.size(), 1);
    EXPECT_EQ(messages.requests[0].text, QStringLiteral("'256' ist keine gültige Wundenzahl: erlaubt sind 0 bis 255."));
    EXPECT_EQ(dlg->focusWidget(), edit(6));
    EXPECT_EQ(f.Wunden(), wounds({1, 1, 1, 1, 1, 1, 1}));

    // With 255 every field is valid, and all are written at once, including the 0 left in zone 4
    // and the 2 typed in zone 1.
    retype(6, QStringLiteral("255"));
    key(dlg.get(), Qt::Key_Return);
    EXPECT_EQ(result, mrNo);
    EXPECT_EQ(f.Wunden(), wounds({2, 1, 1, 0, 1, 255, 1}));
}

TEST_F(CountDialog, FieldsTakeDigitsOnlyAndUpDownMoveBetweenThem)
{
    open(wounds({}));
    // Letters are not taken, so only the digit 1 arrives.
    retype(1, QStringLiteral("a1b"));
    EXPECT_EQ(edit(1)->text(), QStringLiteral("1"));
    key(dlg.get(), Qt::Key_Backspace);
    EXPECT_EQ(edit(1)->text(), QString());
    key(dlg.get(), Qt::Key_Down);
    EXPECT_EQ(dlg->focusWidget(), edit(2));
    key(dlg.get(), Qt::Key_Up);
    // Up from the first field moves on to the "+" button.
    key(dlg.get(), Qt::Key_Up);
    EXPECT_EQ(dlg->focusWidget()->objectName(), QStringLiteral("btn"));
    // Enter on the button confirms, as everywhere in the dialog: here the
    // emptied first field takes the focus.
    key(dlg.get(), Qt::Key_Return);
    EXPECT_EQ(dlg->focusWidget(), edit(1));
    EXPECT_EQ(result, -1);
}

// The panel's wound count command with the program's dialogs: "+" there
// asks for one more wound, which the zone dialog places.
TEST_F(CountDialog, PlusOnThePanelOpensTheZoneDialog)
{
    // The first command shows the count dialog at the point given, and "+" there opens the zone
    // dialog for one wound. Zone 5 has no rolls, so Return confirms at once. The second command's
    // count dialog then shows that wound.
    ModalSteps steps({
        [](QDialog *d) {
            EXPECT_EQ(d->pos(), QPoint(50, 60));
            key(d, Qt::Key_Plus);
        },
        [](QDialog *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Zone wählen (1 Wunde)"));
            key(d, Qt::Key_5);
            key(d, Qt::Key_Return);
        },
        [this](QDialog *d) {
            EXPECT_EQ(d->findChild<QLineEdit *>(QStringLiteral("edit5"))->text(), QStringLiteral("1"));
            d->findChild<QLineEdit *>(QStringLiteral("edit1"))->setText(QStringLiteral("2"));
            key(d, Qt::Key_Return);
            EXPECT_EQ(f.Wunden(), wounds({2, 0, 0, 0, 1}));
        },
    });
    // Each call runs the panel's command once; the first goes through two dialogs, the second
    // through one.
    panel.editWoundsCommand(QPoint(50, 60));
    panel.editWoundsCommand(QPoint(50, 60));
}

// ---------------------------------------------------------------------------
// The extra-action dialog

class ActionDialog : public ::testing::Test {
protected:
    // target starts at 99 so that any write by the dialog can be seen. pTarget points at this
    // fixture's int.
    TfrmFighterAddAction *open()
    {
        target = 99;
        result = -1;
        dlg = std::make_unique<TfrmFighterAddAction>();
        dlg->pTarget = &target;
        QObject::connect(dlg.get(), &QDialog::finished, [this](int r) { result = r; });
        showActive(dlg.get());
        return dlg.get();
    }
    QLineEdit *edit() const { return dlg->findChild<QLineEdit *>(QStringLiteral("Edit1")); }
    QPushButton *button(int n) const { return dlg->findChild<QPushButton *>(QStringLiteral("BitBtn%1").arg(n)); }

    std::unique_ptr<TfrmFighterAddAction> dlg;
    int target = 99;
    int result = -1;
};

// A field and two buttons that show icons only: their text is empty and their icons are set.
TEST_F(ActionDialog, ShowsItsFieldAndTwoGlyphButtons)
{
    open();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Aktion hinzufügen"));
    EXPECT_EQ(dlg->height(), 42);
    // At least 190 pixels wide, or as wide as the title needs if that is more.
    EXPECT_GE(dlg->width(), std::max(190, testsupport::titleWidthNeeded(dlg->windowTitle())));
    EXPECT_EQ(button(2)->geometry(), QRect(150, 8, 34, 26));
    EXPECT_EQ(dlg->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("INI - "));
    EXPECT_EQ(dlg->focusWidget(), edit());
    for (int n : {1, 2}) {
        EXPECT_EQ(button(n)->text(), QString());
        EXPECT_FALSE(button(n)->icon().isNull());
    }
}

TEST_F(ActionDialog, OkGivesTheNegatedNumber)
{
    // typed, then how OK is given -> the caller's int
    struct Case {
        const char *typed;
        bool byButton;
        int inimod;
    };
    // OK writes the negated number: "8" gives -8 and "0" stays 0. The x in "x3" is not taken, so
    // -3 results.
    for (const Case &c : {Case{"8", false, -8}, Case{"0", false, 0}, Case{"12", true, -12}, Case{"x3", false, -3}}) {
        SCOPED_TRACE(c.typed);
        open();
        type(dlg.get(), QString::fromLatin1(c.typed));
        if (c.byButton)
            clickAt(button(1));
        else
            key(dlg.get(), Qt::Key_Return);
        EXPECT_EQ(result, mrOk);
        EXPECT_EQ(target, c.inimod);
    }
}

TEST_F(ActionDialog, NothingHappensWithoutANumberOrOnAPressAlone)
{
    open();
    // With the field empty, neither Return nor OK does anything.
    key(dlg.get(), Qt::Key_Return);
    clickAt(button(1));
    EXPECT_EQ(result, -1);
    // Enter acts when it is released, and only after it went down here.
    clickAt(edit());
    type(dlg.get(), QStringLiteral("4"));
    keyDown(dlg.get(), Qt::Key_Return);
    EXPECT_EQ(result, -1);
    // A stray Escape release, with no press before it, is sent straight to the field and changes
    // nothing.
    QKeyEvent strayRelease(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(edit(), &strayRelease);
    EXPECT_EQ(result, -1);
    // Only the release of the Return that went down in this dialog confirms: 4 becomes -4.
    keyUp(dlg.get(), Qt::Key_Return);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(target, -4);
}

TEST_F(ActionDialog, TooManyDigitsAreNamedAndChangeNothing)
{
    platform::dialogs::ScopedDialogRecorder messages;
    open();
    // 3000000000 is above the largest int, 2147483647.
    type(dlg.get(), QStringLiteral("3000000000"));
    key(dlg.get(), Qt::Key_Return);
    ASSERT_EQ(messages.requests.size(), 1);
    EXPECT_EQ(messages.requests[0].text, QStringLiteral("'3000000000' ist kein gültiger Integerwert."));
    EXPECT_EQ(result, -1);
    // The message leaves the int at its starting 99.
    EXPECT_EQ(target, 99);
}

TEST_F(ActionDialog, CancelEscapeAndTheCloseBoxLeaveTheIntAlone)
{
    // Cancel is button 2; each way starts from a fresh dialog with 5 typed.
    const std::function<void()> ways[] = {
        [this] { clickAt(button(2)); },
        [this] { key(dlg.get(), Qt::Key_Escape); },
        [this] { dlg->close(); },
    };
    for (const auto &closeIt : ways) {
        open();
        type(dlg.get(), QStringLiteral("5"));
        closeIt();
        EXPECT_EQ(result, mrCancel);
        EXPECT_EQ(target, 99);
    }
}

TEST_F(ActionDialog, ThePanelAddsTheActionFromItsDialog)
{
    // A separate panel: its command shows the dialog at the given point and adds the typed action.
    TFighter f;
    ModalSteps steps({[](QDialog *d) {
        EXPECT_EQ(d->pos(), QPoint(200, 170));
        type(d, QStringLiteral("3"));
        key(d, Qt::Key_Return);
    }});
    f.addExtraActionCommand(QPoint(200, 170));
    // The new action is the second entry, holding the negated 3.
    ASSERT_EQ(f.actionList().size(), 2u);
    EXPECT_EQ(f.actionList()[1]->inimod, -3);
}

// ---------------------------------------------------------------------------
// Errors inside the dialogs' handlers

// A dialog whose first closing raises, as any step of a handler might.
template <class Dialog>
class FailingClose : public Dialog {
public:
    using Dialog::Dialog;
    // Only the first close throws; m_failed makes the second call reach the real done, so
    // repeating the same step closes the dialog.
    void done(int r) override
    {
        if (!m_failed) {
            m_failed = true;
            throw platform::EConvertError(QStringLiteral("'x' ist kein gültiger Integerwert"));
        }
        Dialog::done(r);
    }

private:
    bool m_failed = false;
};

// What a handler raises is shown as the German message by the handler
// itself; nothing reaches the application object past it (the test main
// fails a test when something does), and the dialog stays usable.
TEST_F(Combatant, AnErrorInADialogsHandlerBecomesItsMessage)
{
    struct Case {
        const char *what;
        std::function<std::unique_ptr<QDialog>()> make;
        std::function<void(QDialog *)> act;
    };
    // Targets that the status and extra-action dialogs are given for the run.
    TStatus status;
    int inimod = 0;
    const Case cases[] = {
        {"wound zone: OK clicked",
         [&] {
             auto d = std::make_unique<FailingClose<TfrmWunden>>();
             d->Init(&f, 1);
             return std::unique_ptr<QDialog>(std::move(d));
         },
         [](QDialog *d) { clickAt(d->findChild<QPushButton *>(QStringLiteral("BitBtn1"))); }},
        {"wound counts: Enter in a field",
         [&] {
             auto d = std::make_unique<FailingClose<TfrmEditWunden>>();
             d->init(&f, QPoint(100, 100));
             return std::unique_ptr<QDialog>(std::move(d));
         },
         [](QDialog *d) { key(d, Qt::Key_Return); }},
        {"status: Cancel clicked",
         [&] {
             auto d = std::make_unique<FailingClose<TfrmAddStatus>>();
             d->Init(&status);
             return std::unique_ptr<QDialog>(std::move(d));
         },
         [](QDialog *d) { clickAt(d->findChild<QPushButton *>(QStringLiteral("BitBtn2"))); }},
        {"extra action: Enter released in the field",
         [&] {
             auto d = std::make_unique<FailingClose<TfrmFighterAddAction>>();
             d->pTarget = &inimod;
             return std::unique_ptr<QDialog>(std::move(d));
         },
         [](QDialog *d) {
             type(d, QStringLiteral("8"));
             key(d, Qt::Key_Return);
         }},
    };
    // Each dialog gets a fresh recorder, so the counts below are per dialog.
    for (const Case &c : cases) {
        platform::dialogs::ScopedDialogRecorder messages;
        std::unique_ptr<QDialog> dlg = c.make();
        int result = -1;
        QObject::connect(dlg.get(), &QDialog::finished, [&result](int r) { result = r; });
        showActive(dlg.get());
        c.act(dlg.get());
        ASSERT_EQ(messages.requests.size(), 1) << c.what;
        // The message is the error's text followed by a full stop.
        EXPECT_EQ(messages.requests[0].text, QStringLiteral("'x' ist kein gültiger Integerwert.")) << c.what;
        // The error is caught before the dialog closes, so it stays open and usable.
        EXPECT_TRUE(dlg->isVisible()) << c.what;
        // The same step again closes the dialog.
        c.act(dlg.get());
        // The repeated step closes the dialog, and no second message is shown.
        EXPECT_NE(result, -1) << c.what;
        EXPECT_EQ(messages.requests.size(), 1) << c.what;
    }
}

} // namespace
