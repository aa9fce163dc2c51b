/*
 * Drives the demon editor dialog (TfrmEditDemons) through simulated clicks and keystrokes, then
 * checks both its widgets and the demons they write into. It also drives the invocation tab
 * (TframeInvocatio), which opens the editor as a modal dialog. The DemonEditor fixture builds a
 * shown editor for each test next to its Db member, fills the services list with a fixed set, and
 * offers helpers that find children by object name. Tests that go through the tab queue their
 * in-editor steps on a zero-time timer before clicking the tab's button, because that click only
 * returns once the modal editor has closed. Message boxes and write failures are captured through
 * recorder and fault scopes from the platform layer.
 */
#include "demoneditortestsupport.h"

#include "components/combobox.h"
#include "components/pngspeedbutton.h"
#include "components/spinedit.h"
#include "platform/dialogs.h"
#include "platform/fileio.h"
#include "platform/winefixes.h"
#include "summoning/editdemons.h"
#include "summoning/frameinvocatio.h"
#include "summoningtestsupport.h"
#include "widgettestsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using demoneditortest::Db;
using platform::dialogs::ScopedDialogRecorder;

namespace {

// The services list the fixture offers, in row order: 0 Diebstahl, 1 Kampf, 2 Spionage, 3 Wache, 4
// Fliegen. pressService and the row numbers in the tests count on this order.
const QStringList kServices = {QStringLiteral("Diebstahl"), QStringLiteral("Kampf"), QStringLiteral("Spionage"),
                               QStringLiteral("Wache"), QStringLiteral("Fliegen")};

// The editor on the test database, shown as the tab shows it.
class DemonEditor : public ::testing::Test {
protected:
    // Each test starts with an open, shown editor. Tests that reset dlg call open() again to get a
    // fresh one.
    void SetUp() override { open(); }

    void open()
    {
        // A new dialog replaces any earlier one held by dlg, which destroys that earlier one.
        dlg = std::make_unique<TfrmEditDemons>();
        // The test gives the editor its services here, so every row index used below refers to
        // kServices.
        services()->addItems(kServices);
        dlg->show();
        // Activating the window lets focus changes and key clicks reach its widgets as they would
        // for a user.
        QApplication::setActiveWindow(dlg.get());
    }

    // Finds a child by object name. A missing child adds a failure naming it, and the null pointer
    // is still returned.
    template <class T = QWidget> T *get(const char *name) const
    {
        T *w = dlg->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QListWidget *demons() const { return get<QListWidget>("ListBox1"); }
    // Unlike the lookups beside it, a missing list adds no failure here; open() calls this for
    // every editor.
    QListWidget *services() const { return dlg->findChild<QListWidget *>(QStringLiteral("ListBox2")); }
    QLineEdit *edit(const char *name) const { return get<QLineEdit>(name); }
    TSpinEdit *spin(const char *name) const { return get<TSpinEdit>(name); }
    QCheckBox *check(const char *name) const { return get<QCheckBox>(name); }
    TComboBox *domain() const { return get<TComboBox>("ComboBox1"); }
    TPngSpeedButton *tool(int n) const
    {
        // Button numbers map to object names, e.g. tool(2) looks up "PngSpeedButton2". In the
        // tests 1 adds a demon, 2 deletes one and 3 restores one, as the hints checked in the
        // first test read.
        return get<TPngSpeedButton>(QStringLiteral("PngSpeedButton%1").arg(n).toLatin1().constData());
    }

    // The demon list's entries as texts, top to bottom.
    QStringList shown() const
    {
        QStringList r;
        for (int i = 0; i < demons()->count(); ++i)
            r << demons()->item(i)->text();
        return r;
    }
    // Empty when no entry is current, as with an empty demon list.
    QString selected() const { return demons()->currentItem() ? demons()->currentItem()->text() : QString(); }
    // The names of the service rows that the dialog reports as ticked, in row order. The tick
    // state comes from serviceTicked, not from the items.
    QStringList ticked() const
    {
        QStringList r;
        for (int i = 0; i < services()->count(); ++i)
            if (dlg->serviceTicked(i))
                r << services()->item(i)->text();
        return r;
    }

    // A click on the demon's entry where the user sees it.
    void pick(const QString &name) const
    {
        // Exactly one entry must match, so a name held by two entries, or one already renamed,
        // stops the test here.
        const QList<QListWidgetItem *> items = demons()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        // The click goes through the window to the centre of the entry's visible rectangle, the
        // way a user's mouse press would arrive.
        testsupport::clickThroughWindow(demons()->viewport(), demons()->visualItemRect(items[0]).center());
        // The click must also make the entry current; otherwise later field checks would read
        // another demon.
        ASSERT_EQ(selected(), name);
    }
    void pressService(int row) const
    {
        QListWidget *lb = services();
        // Presses the row's centre. A press toggles that service's tick and makes the row current,
        // which the frame test relies on.
        testsupport::clickThroughWindow(lb->viewport(), lb->visualItemRect(lb->item(row)).center());
    }
    // Types into a field and leaves it for the next one, as Tab does.
    void typeAndLeave(QWidget *field, const QString &text) const
    {
        field->setFocus(Qt::OtherFocusReason);
        // The widget that really took the focus may be a child the field hands it to, such as the
        // editor inside a combo box or spin edit, so keys are sent there.
        QWidget *target = dlg->focusWidget();
        // Ctrl+A selects the old content, so the typed text replaces it instead of being added to
        // it.
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        // For an empty text the selection is deleted and the field left blank. The tests use this
        // to check that empty names, titles and domains are ignored.
        if (text.isEmpty())
            QTest::keyClick(target, Qt::Key_Delete);
        else
            typeText(target, text);
        // Tab moves the focus on, so whatever the editor does when a field is left has run before
        // the test checks the demon.
        QTest::keyClick(target, Qt::Key_Tab);
    }
    // Typed characters, umlauts included.
    static void typeText(QWidget *target, const QString &text)
    {
        // ASCII characters go through keyClick, which turns a char into a key. Other characters,
        // such as Ü, are sent as an unknown key that carries the character as its text.
        for (QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(target, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // Declared before dlg, so dlg is destroyed before db.
    Db db;
    // Null between a reset and the next open(). The cancel test checks this before opening again.
    std::unique_ptr<TfrmEditDemons> dlg;
};

TEST_F(DemonEditor, OpensOnTheDatabaseDemonsAndShowsTheFirst)
{
    // The designed size, which is checked again when the tab opens the editor.
    EXPECT_EQ(dlg->size(), QSize(620, 717));
    // The four demons in the order the list shows them, with zant last despite its lower-case
    // initial.
    EXPECT_EQ(shown(), QStringList({"Braggu", "Eigenbau", "Rudelbiest", "zant"}));
    EXPECT_EQ(selected(), QStringLiteral("Braggu"));
    EXPECT_EQ(edit("Edit1")->text(), QStringLiteral("Braggu"));
    EXPECT_EQ(edit("Edit2")->text(), QStringLiteral("Der Dieb"));
    EXPECT_EQ(domain()->currentText(), QStringLiteral("Blakharaz"));
    EXPECT_EQ(domain()->count(), 15);
    EXPECT_FALSE(check("CheckBox1")->isChecked());
    // The horns spin edit is disabled while CheckBox1 is clear; for zant, below, it is enabled.
    EXPECT_FALSE(spin("SpinEdit1")->isEnabled());
    EXPECT_EQ(spin("SpinEdit2")->value(), 2);
    EXPECT_EQ(spin("SpinEdit3")->value(), 4);
    EXPECT_EQ(spin("SpinEdit4")->value(), 10);
    EXPECT_FALSE(check("CheckBox2")->isChecked());
    EXPECT_EQ(ticked(), QStringList({"Diebstahl", "Kampf"}));

    // The tool buttons follow what the selected demon allows, with their hints.
    struct Row {
        const char *name;
        bool canDelete, canRestore;
    };
    // One row per kind of demon: Braggu can be neither deleted nor restored, Eigenbau can only be
    // deleted, and zant can only be restored. Each pick updates the buttons.
    for (const Row &r : {Row{"Braggu", false, false}, Row{"Eigenbau", true, false}, Row{"zant", false, true}}) {
        pick(QString::fromUtf8(r.name));
        EXPECT_EQ(tool(2)->isEnabled(), r.canDelete) << r.name;
        EXPECT_EQ(tool(3)->isEnabled(), r.canRestore) << r.name;
    }
    // After the loop zant is shown, so these fields carry its values: its title, the horn box
    // ticked and one horn.
    EXPECT_EQ(edit("Edit2")->text(), QStringLiteral("Der Zornige"));
    EXPECT_TRUE(check("CheckBox1")->isChecked());
    EXPECT_EQ(spin("SpinEdit1")->value(), 1);
    EXPECT_EQ(testsupport::hintThroughWindow(tool(1)), QStringLiteral("Neuer Dämon"));
    EXPECT_EQ(testsupport::hintThroughWindow(tool(2)), QStringLiteral("Dämon entfernen"));
    EXPECT_EQ(testsupport::hintThroughWindow(tool(3)), QStringLiteral("Originaleintrag wiederherstellen"));
}

// Every text of the editor with the first demon shown.
TEST_F(DemonEditor, ShowsTheTextsOfItsFields)
{
    // Compares every visible text of the editor with the stored "demoneditor" snapshot, so any
    // change of a caption or label shows up here.
    testsupport::expectSnapshot(QStringLiteral("demoneditor"), testsupport::visibleTexts(dlg.get()));
}

TEST_F(DemonEditor, NewDemonsTakeTheFirstFreeName)
{
    // Three adds in a row: the first takes the bare name, and each later one takes the first free
    // number in brackets.
    for (int i = 0; i < 3; ++i)
        testsupport::clickThroughWindow(tool(1));
    // The four database demons come first; new demons are appended after them.
    EXPECT_EQ(shown().mid(4), QStringList({"Neuer Dämon", "Neuer Dämon (1)", "Neuer Dämon (2)"}));
    EXPECT_EQ(selected(), QStringLiteral("Neuer Dämon (2)"));
    EXPECT_EQ(edit("Edit1")->text(), QStringLiteral("Neuer Dämon (2)"));
    // A new demon is the user's own, so it can be deleted but not restored.
    EXPECT_TRUE(tool(2)->isEnabled());
    EXPECT_FALSE(tool(3)->isEnabled());

    // Delete in the list deletes; the next new demon takes the free name.
    pick(QStringLiteral("Neuer Dämon (1)"));
    // With "(1)" current, Delete in the list removes it, and the entry that now holds its place
    // becomes current.
    QTest::keyClick(demons(), Qt::Key_Delete);
    EXPECT_EQ(shown().mid(4), QStringList({"Neuer Dämon", "Neuer Dämon (2)"}));
    EXPECT_EQ(selected(), QStringLiteral("Neuer Dämon (2)")) << "the same place in the list";
    testsupport::clickThroughWindow(tool(1));
    // The freed name "(1)" is taken again, but the new entry goes to the end of the list, not into
    // the gap.
    EXPECT_EQ(shown().mid(4), QStringList({"Neuer Dämon", "Neuer Dämon (2)", "Neuer Dämon (1)"}));

    // Two deleted one after the other: exactly those two go.
    pick(QStringLiteral("Neuer Dämon"));
    // Deleting "Neuer Dämon" makes the following "(2)" current, so the second click removes "(2)"
    // and "(1)" stays.
    testsupport::clickThroughWindow(tool(2));
    EXPECT_EQ(selected(), QStringLiteral("Neuer Dämon (2)"));
    testsupport::clickThroughWindow(tool(2));
    EXPECT_EQ(shown(), QStringList({"Braggu", "Eigenbau", "Rudelbiest", "zant", "Neuer Dämon (1)"}));
}

TEST_F(DemonEditor, OnlyTheUsersOwnDemonsCanBeDeleted)
{
    // Records message dialogs instead of showing them, so requests can be counted and inspected.
    ScopedDialogRecorder dialogs;
    pick(QStringLiteral("zant"));
    QTest::keyClick(demons(), Qt::Key_Delete); // the disabled button aside, the key still asks
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].title, QStringLiteral("Fehler"));
    EXPECT_EQ(
        dialogs.requests[0].text,
        QStringLiteral("Der Dämon kann nicht gelöscht werden. Nur selbst erstellte Dämonen können gelöscht werden."));
    EXPECT_EQ(dialogs.requests[0].type, platform::dialogs::MsgType::Information);
    EXPECT_EQ(dialogs.requests[0].buttons, platform::dialogs::mbOK);
    // The refused delete leaves all four demons in the list.
    EXPECT_EQ(shown().size(), 4);

    pick(QStringLiteral("Eigenbau"));
    // Eigenbau is the user's own: the button removes it with no further dialog, so the request
    // count stays at one.
    testsupport::clickThroughWindow(tool(2));
    EXPECT_EQ(shown(), QStringList({"Braggu", "Rudelbiest", "zant"}));
    EXPECT_EQ(dialogs.requests.size(), 1);
}

// One rename step: the demon picked, what is typed into Edit1, the name expected afterwards, and
// whether an error box is expected.
struct RenameCase {
    const char *demon;
    const char *typed;
    const char *name; // the demon's name afterwards
    bool refused;
};

TEST_F(DemonEditor, ANameIsCheckedAgainstTheList)
{
    // The rows run in order on one editor, so a rename carries into later rows: Eigenbau becomes
    // Übel in row three, and row four picks it under that name. Row two's ASCII case change of the
    // demon's own name is accepted, while row four's case change in an umlaut is refused.
    const RenameCase cases[] = {
        {"Braggu", "eigenbau", "Braggu", true},       // another demon in other case
        {"Braggu", "BRAGGU", "BRAGGU", false},        // its own name, letters A to Z
        {"Eigenbau", "Übel", "Übel", false},
        {"Übel", "übel", "Übel", true},               // an umlaut's case: the list finds itself
        {"Rudelbiest", "", "Rudelbiest", false},      // empty: ignored
        {"Rudelbiest", "Meute", "Meute", false},
    };
    for (const RenameCase &c : cases) {
        // A fresh recorder for each row, so each row counts only its own dialogs.
        ScopedDialogRecorder dialogs;
        pick(QString::fromUtf8(c.demon));
        // Taken before typing, so the checks read the same demon object whatever it is called
        // afterwards.
        TDemon *d = dlg->currentDemon();
        typeAndLeave(edit("Edit1"), QString::fromUtf8(c.typed));
        EXPECT_EQ(d->Name(), QString::fromUtf8(c.name)) << c.typed;
        EXPECT_TRUE(shown().contains(QString::fromUtf8(c.name))) << c.typed;
        EXPECT_EQ(selected(), QString::fromUtf8(c.name)) << "the selection stays on the demon";
        // A refused name leaves the demon and the list unchanged and produces exactly one error
        // box; every other row must produce none.
        ASSERT_EQ(dialogs.requests.size(), c.refused ? 1 : 0) << c.typed;
        if (c.refused) {
            EXPECT_EQ(dialogs.requests[0].title, QStringLiteral("Fehler"));
            EXPECT_EQ(dialogs.requests[0].text, QStringLiteral("Es existiert bereits ein Dämon mit diesem Namen."));
            EXPECT_EQ(edit("Edit1")->text(), QString::fromUtf8(c.typed)) << "the field keeps the typed text";
            pick(QString::fromUtf8(c.name)); // a click on the entry shows the stored name again
            EXPECT_EQ(edit("Edit1")->text(), QString::fromUtf8(c.name));
        }
    }
}

TEST_F(DemonEditor, FieldsWriteIntoTheShownDemon)
{
    // Rudelbiest starts with the title "Die Meute" and the domain "Belkelel", which the empty
    // entries must leave in place.
    pick(QStringLiteral("Rudelbiest"));
    TDemon *d = dlg->currentDemon();
    typeAndLeave(edit("Edit2"), QString());
    // The domain combo is typed into like a field; typeAndLeave sends the keys to the editor
    // inside it.
    typeAndLeave(domain(), QString());
    EXPECT_EQ(d->Title(), QStringLiteral("Die Meute")) << "an empty title is ignored";
    EXPECT_EQ(d->Domain(), QStringLiteral("Belkelel")) << "an empty domain is ignored";
    typeAndLeave(edit("Edit2"), QStringLiteral("Das Rudel"));
    typeAndLeave(domain(), QStringLiteral("Eigene"));
    EXPECT_EQ(d->Title(), QStringLiteral("Das Rudel"));
    EXPECT_EQ(d->Domain(), QStringLiteral("Eigene")) << "free text, not completed to an entry";

    // Horns follow the check box; a 0 typed into the enabled field becomes 1.
    testsupport::clickThroughWindow(check("CheckBox1"));
    EXPECT_TRUE(spin("SpinEdit1")->isEnabled());
    EXPECT_EQ(d->Horns(), 1);
    typeAndLeave(spin("SpinEdit1"), QStringLiteral("3"));
    EXPECT_EQ(d->Horns(), 3);
    // While the box is ticked, a typed zero is raised to one, both in the field and in the demon.
    typeAndLeave(spin("SpinEdit1"), QStringLiteral("0"));
    EXPECT_EQ(spin("SpinEdit1")->value(), 1);
    EXPECT_EQ(d->Horns(), 1);
    // Clearing the box disables the field and sets both the field and the demon back to zero.
    testsupport::clickThroughWindow(check("CheckBox1"));
    EXPECT_FALSE(spin("SpinEdit1")->isEnabled());
    EXPECT_EQ(spin("SpinEdit1")->value(), 0);
    EXPECT_EQ(d->Horns(), 0);

    // A negative base cost is 0 at once; BS and HS take any value.
    spin("SpinEdit4")->setFocus();
    QTest::keyClick(spin("SpinEdit4"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin("SpinEdit4"), QStringLiteral("-5"));
    // "-5" ends at 0 in both the field and the demon, with no Tab needed.
    EXPECT_EQ(spin("SpinEdit4")->value(), 0);
    EXPECT_EQ(d->BasisKosten(), 0);
    // The 7 typed after the clamp gives 7 in the demon before the field is left.
    QTest::keyClicks(spin("SpinEdit4"), QStringLiteral("7"));
    EXPECT_EQ(d->BasisKosten(), 7);
    // Unlike the base cost, negative and large values here stay as typed.
    typeAndLeave(spin("SpinEdit2"), QStringLiteral("-3"));
    typeAndLeave(spin("SpinEdit3"), QStringLiteral("99"));
    EXPECT_EQ(d->BS(), -3);
    EXPECT_EQ(d->HS(), 99);
    // Rudelbiest is a pack, so this click clears the pack flag.
    testsupport::clickThroughWindow(check("CheckBox2"));
    EXPECT_FALSE(d->Rudel());

    // The next demon shown is not touched by filling the fields.
    pick(QStringLiteral("Braggu"));
    // d still refers to Rudelbiest and keeps its edits, while Braggu's own values are unchanged.
    EXPECT_EQ(d->Title(), QStringLiteral("Das Rudel"));
    EXPECT_EQ(dlg->currentDemon()->BS(), 2);
    EXPECT_EQ(dlg->currentDemon()->Horns(), 0);
}

// What is typed into a field belongs to the demon shown while it was typed,
// also when the user clicks another demon straight away.
TEST_F(DemonEditor, ClickingAnotherDemonKeepsWhatWasTypedWithTheFirst)
{
    pick(QStringLiteral("Rudelbiest"));
    // Kept so that the checks at the end read the demon that was typed into, whatever the list
    // shows by then.
    TDemon *first = dlg->currentDemon();
    const struct {
        QWidget *field;
        const char *text;
    } typed[] = {{edit("Edit2"), "Die Horde"}, {domain(), "Agrimoth"}, {edit("Edit1"), "Horde"}};
    // Each field is typed into but never left. Picking Braggu must commit the text to the first
    // demon before Braggu's values fill the fields.
    for (const auto &t : typed) {
        t.field->setFocus(Qt::OtherFocusReason);
        QWidget *target = dlg->focusWidget();
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        typeText(target, QString::fromUtf8(t.text));
        pick(QStringLiteral("Braggu"));
        // Braggu's own title in the field shows that the typed text was not written to Braggu.
        EXPECT_EQ(edit("Edit2")->text(), QStringLiteral("Der Dieb")) << t.text;
        // first->Name() is used rather than a fixed name because the third step renames Rudelbiest
        // to Horde.
        pick(first->Name());
    }
    EXPECT_EQ(first->Title(), QStringLiteral("Die Horde"));
    EXPECT_EQ(first->Domain(), QStringLiteral("Agrimoth"));
    EXPECT_EQ(first->Name(), QStringLiteral("Horde"));
    // The renamed entry keeps Rudelbiest's place in the list.
    EXPECT_EQ(shown(), QStringList({"Braggu", "Eigenbau", "Horde", "zant"}));
    pick(QStringLiteral("Braggu"));
    EXPECT_EQ(dlg->currentDemon()->Title(), QStringLiteral("Der Dieb"));
    EXPECT_EQ(dlg->currentDemon()->Domain(), QStringLiteral("Blakharaz"));
}

TEST_F(DemonEditor, ServicesToggleByPressOrSpace)
{
    pick(QStringLiteral("zant")); // knows "Kampf" and "Traumdeutung", which the list does not offer
    TDemon *d = dlg->currentDemon();
    EXPECT_EQ(ticked(), QStringList({"Kampf"}));
    // The demon's own list holds both services, so the unknown one exists only there until the
    // ticks are rewritten.
    EXPECT_EQ(d->Dienste(), QStringList({"Kampf", "Traumdeutung"}));

    // Row 3 is Wache.
    pressService(3);
    EXPECT_EQ(ticked(), QStringList({"Kampf", "Wache"}));
    EXPECT_EQ(d->Dienste(), QStringList({"Kampf", "Wache"})) << "the first toggle drops the unknown service";
    // Row 1, Kampf, is cleared.
    pressService(1);
    EXPECT_EQ(d->Dienste(), QStringList({"Wache"}));
    // A press beside the entries does nothing.
    QListWidget *lb = services();
    // A point three pixels inside the viewport's bottom-right corner, away from the entries.
    testsupport::clickThroughWindow(lb->viewport(), QPoint(lb->viewport()->width() - 3, lb->viewport()->height() - 3));
    EXPECT_EQ(d->Dienste(), QStringList({"Wache"}));

    // The arrow keys walk the list; Space ticks.
    lb->setFocus();
    // The keys start from row 0, so the expected rows follow by counting: down twice to 2, then up
    // once to 1.
    lb->setCurrentRow(0);
    QTest::keyClick(lb, Qt::Key_Down);
    QTest::keyClick(lb, Qt::Key_Down);
    EXPECT_EQ(lb->currentRow(), 2);
    QTest::keyClick(lb, Qt::Key_Up);
    EXPECT_EQ(lb->currentRow(), 1);
    // Space toggles the current row 1, so Kampf is ticked again and listed before Wache.
    QTest::keyClick(lb, Qt::Key_Space);
    EXPECT_EQ(d->Dienste(), QStringList({"Kampf", "Wache"}));
    // Row 4 is the last of the five services.
    lb->setCurrentRow(4);
    QTest::keyClick(lb, Qt::Key_Down);
    EXPECT_EQ(lb->currentRow(), 4) << "no entry after the last";

    // And walk the demon list, showing each demon.
    demons()->setFocus();
    // The demon list starts on zant, the last demon. Up shows Rudelbiest in the fields, and two
    // Downs end on zant because nothing follows it.
    QTest::keyClick(demons(), Qt::Key_Up);
    EXPECT_EQ(selected(), QStringLiteral("Rudelbiest"));
    EXPECT_EQ(edit("Edit1")->text(), QStringLiteral("Rudelbiest"));
    QTest::keyClick(demons(), Qt::Key_Down);
    QTest::keyClick(demons(), Qt::Key_Down);
    EXPECT_EQ(selected(), QStringLiteral("zant"));
}

// The selected service entry wears a dotted frame, ticked or not, so the
// entry that Space ticks can be seen; the other entries have none.
TEST_F(DemonEditor, TheSelectedServiceShowsAFrame)
{
    pick(QStringLiteral("Braggu")); // Diebstahl and Kampf ticked
    QListWidget *lb = services();
    // Pixels on the entry's top edge that differ from its background.
    auto framePixels = [lb](int row) {
        const QImage img = testsupport::grab(lb->viewport());
        // The rectangle is trimmed by two pixels on the right and one at the bottom before
        // sampling.
        const QRect r = lb->visualItemRect(lb->item(row)).adjusted(0, 0, -2, -1);
        const QRgb back = img.pixel(r.right() - 3, r.center().y());
        int n = 0;
        // Scans the top row from one pixel right of the left edge up to, but not including, the
        // right edge.
        for (int x = r.left() + 1; x < r.right(); ++x)
            n += img.pixel(x, r.top()) != back;
        return n;
    };
    // For Braggu, row 1 (Kampf) is ticked and row 2 (Spionage) is not, so the frame is checked on
    // both kinds of entry.
    for (int current : {1, 2}) { // ticked, not ticked
        pressService(current);
        // The second press undoes the first press's toggle, so only the current row has changed.
        pressService(current); // ticked as before, but now the selected entry
        ASSERT_EQ(lb->currentRow(), current);
        // More than ten differing pixels count as a frame; rows 0, 3 and 4 must have none.
        EXPECT_GT(framePixels(current), 10) << current;
        for (int other : {0, 3, 4})
            EXPECT_EQ(framePixels(other), 0) << current << " " << other;
    }
}

// Cancel in every way leaves the database and the per-user file as they were.
TEST_F(DemonEditor, CancelLeavesTheDatabaseAndTheFile)
{
    // Each cancel is a named action on the editor; the names label failures.
    const std::pair<const char *, std::function<void(TfrmEditDemons *)>> ways[] = {
        {"button", [](TfrmEditDemons *d) {
             testsupport::clickThroughWindow(d->findChild<QPushButton *>(QStringLiteral("BitBtn2")));
         }},
        {"escape", [](TfrmEditDemons *d) { QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape); }},
        {"close box", [](TfrmEditDemons *d) { d->close(); }},
    };
    // The file's bytes and the database's demon pointers are taken once, before any editing.
    const QByteArray file = db.fileBytes();
    std::vector<TDemon *> before;
    for (const auto &d : db.db.DemonList())
        before.push_back(d.get());
    // The first round uses the dialog from SetUp. Each round resets dlg, so later rounds open a
    // new one.
    for (const auto &[name, cancel] : ways) {
        if (!dlg)
            open();
        // Every round makes the same changes (a title, a service tick, a deletion, a restore and a
        // new demon), so each cancel has something to discard.
        pick(QStringLiteral("Braggu"));
        typeAndLeave(edit("Edit2"), QStringLiteral("Geändert"));
        pressService(4);
        pick(QStringLiteral("Eigenbau"));
        testsupport::clickThroughWindow(tool(2));
        pick(QStringLiteral("zant"));
        testsupport::clickThroughWindow(tool(3));
        testsupport::clickThroughWindow(tool(1));
        cancel(dlg.get());
        EXPECT_FALSE(dlg->isVisible()) << name;
        // Every way of closing must end with the cancel result, the close box included.
        EXPECT_EQ(dlg->result(), platform::dialogs::mrCancel) << name;
        dlg.reset();
        // Same count, and the same objects at the same places: cancelling neither replaces demons
        // nor reorders them.
        ASSERT_EQ(db.db.DemonList().size(), before.size()) << name;
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(db.db.DemonList()[i].get(), before[i]) << name;
        EXPECT_EQ(db.demon(QStringLiteral("Braggu"))->Title(), QStringLiteral("Der Dieb")) << name;
        // zant keeps its edited title, so the restore was discarded too.
        EXPECT_EQ(db.demon(QStringLiteral("zant"))->Title(), QStringLiteral("Der Zornige")) << name;
        // The per-user file is byte for byte as before.
        EXPECT_EQ(db.fileBytes(), file) << name;
    }
}

TEST_F(DemonEditor, OkAppliesTheChangesAndSaves)
{
    // After these steps Braggu has a new title, zant is restored to Zant, Eigenbau is deleted, and
    // a new demon is added and current.
    pick(QStringLiteral("Braggu"));
    typeAndLeave(edit("Edit2"), QStringLiteral("Der Meisterdieb"));
    pick(QStringLiteral("zant"));
    testsupport::clickThroughWindow(tool(3));
    // Restoring renames the entry to the original Zant and shows its original title.
    EXPECT_EQ(selected(), QStringLiteral("Zant"));
    EXPECT_EQ(edit("Edit2")->text(), QStringLiteral("Der Krieger"));
    pick(QStringLiteral("Eigenbau"));
    testsupport::clickThroughWindow(tool(2));
    testsupport::clickThroughWindow(tool(1));
    // A name typed just before OK is kept, though the field was never left.
    edit("Edit1")->setFocus();
    QTest::keyClick(edit("Edit1"), Qt::Key_A, Qt::ControlModifier);
    typeText(edit("Edit1"), QStringLiteral("Xamor"));
    // Return in the name field closes the dialog with OK, and the name is committed though no Tab
    // left the field.
    QTest::keyClick(edit("Edit1"), Qt::Key_Return);

    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), platform::dialogs::mrOk);
    // Eigenbau is gone, and the new demon, now Xamor, is last.
    EXPECT_EQ(db.names(), QStringList({"Braggu", "Rudelbiest", "Zant", "Xamor"}));
    // The file lists only Braggu, now changed, and the user's new demon. The restored Zant and
    // Rudelbiest are not in it.
    EXPECT_EQ(db.fileDemons(), QStringList({"Braggu", "Xamor"}));
    // Braggu's entry carries the new title along with its unchanged values.
    EXPECT_TRUE(db.fileBytes().contains("<demon name=\"Braggu\" title=\"Der Meisterdieb\" horns=\"0\" bs=\"2\" hs=\"4\" "
                                        "basiskosten=\"10\" domain=\"Blakharaz\">"));
}

TEST_F(DemonEditor, AFailedSaveIsReportedAndTheOldFileStaysWhole)
{
    const QByteArray file = db.fileBytes();
    pick(QStringLiteral("Braggu"));
    typeAndLeave(edit("Edit2"), QStringLiteral("Der Meisterdieb"));
    ScopedDialogRecorder dialogs;
    {
        // The write fault covers only the OK click, so the later Save in this test writes
        // normally.
        platform::fileio::ScopedWriteFault fault(platform::fileio::ScopedWriteFault::Flush);
        testsupport::clickThroughWindow(get<QPushButton>("BitBtn1"));
    }
    // A single error box reports the failed write.
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].type, platform::dialogs::MsgType::Error);
    // The file is unchanged, neither emptied nor half written.
    EXPECT_EQ(db.fileBytes(), file);
    EXPECT_EQ(db.demon(QStringLiteral("Braggu"))->Title(), QStringLiteral("Der Meisterdieb")) << "kept in memory";
    // The dialog still closes with OK, and the changes stay applied in memory.
    EXPECT_EQ(dlg->result(), platform::dialogs::mrOk);
    // Saving again, outside the fault scope, writes the kept title.
    db.db.Save(); // the next save writes it
    EXPECT_TRUE(db.fileBytes().contains("Der Meisterdieb"));
}

TEST_F(DemonEditor, AnEmptyListLeavesNoDemonToWriteInto)
{
    // The fixture's editor is destroyed first, so the one opened below is built after `empty`
    // exists and, as the empty list shows, reads from it.
    dlg.reset();
    Db empty(Db::Program, false, QStringLiteral("demoneditor_empty.xml"));
    open();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(dlg->currentDemon(), nullptr);
    testsupport::clickThroughWindow(tool(1));
    EXPECT_EQ(shown(), QStringList({"Neuer Dämon"}));
    ASSERT_TRUE(dlg->currentDemon());
    // Deleting the only demon leaves nothing current and the delete button disabled.
    testsupport::clickThroughWindow(tool(2));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(dlg->currentDemon(), nullptr);
    EXPECT_FALSE(tool(2)->isEnabled());
    // Editing now changes nothing (and writes into no freed demon).
    typeAndLeave(edit("Edit2"), QStringLiteral("Verwaist"));
    // A press on a service row while no demon is shown.
    pressService(0);
    testsupport::clickThroughWindow(tool(1));
    // The new demon's title is empty: neither the typed title nor the service press went into it.
    EXPECT_EQ(dlg->currentDemon()->Title(), QString());
    // OK saves the one new demon, which is checked both in `empty` and in its file.
    testsupport::clickThroughWindow(get<QPushButton>("BitBtn1"));
    EXPECT_EQ(empty.names(), QStringList({"Neuer Dämon"}));
    EXPECT_EQ(empty.fileDemons(), QStringList({"Neuer Dämon"}));
}

TEST(DemonEditorUnderWine, TheCaptionIsIndented)
{
    // The flag is set only while the first dialog is built, so the caption depends on the flag at
    // construction time. The second dialog is built after the reset and has no indent.
    platform::setIsWine(true);
    TfrmEditDemons dlg;
    platform::setIsWine(false);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("      Dämonen bearbeiten"));
    EXPECT_EQ(TfrmEditDemons().windowTitle(), QStringLiteral("Dämonen bearbeiten"));
}

// The invocation tab's button opens the editor; afterwards the tab offers
// the changed demons and never uses one the editor removed.
TEST(DemonEditorFromTheTab, TheTabOffersTheEditedDemons)
{
    Db db;
    std::unique_ptr<TframeInvocatio> tab;
    {
        // The recorder's scope ends once the tab is built, so dialogs after that are not recorded.
        ScopedDialogRecorder startup; // the unknown service "Traumdeutung" is reported
        tab = std::make_unique<TframeInvocatio>();
    }
    // The tab calls this hook for its button. It passes on the parent, the names the tab hands
    // over (which the editor shows as its services) and the address of `chosen`.
    tab->OnEditDemons = [](QWidget *parent, const QStringList &names, int &chosen) {
        editDemons(parent, names, &chosen);
    };
    tab->resize(900, 600);
    tab->show();
    auto *combo = tab->findChild<TComboBox *>(QStringLiteral("DemonsCombo"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("Eigenbau")));
    // setCurrentIndex alone emits no activated signal, so the signal is emitted by hand for the
    // tab to take up the choice as it would a user's pick.
    emit combo->activated(combo->currentIndex());
    ASSERT_EQ(tab->demonChosen()->Name(), QStringLiteral("Eigenbau"));

    bool edited = false;
    // Queued before the click: the click runs the editor modally and returns only when it closes,
    // so these checks run from within the editor's event loop.
    QTimer::singleShot(0, [&] {
        auto *ed = qobject_cast<TfrmEditDemons *>(QApplication::activeModalWidget());
        ASSERT_TRUE(ed);
        auto *lb = ed->findChild<QListWidget *>(QStringLiteral("ListBox1"));
        auto *services = ed->findChild<QListWidget *>(QStringLiteral("ListBox2"));
        // More than thirty entries: the editor got the tab's services, not kServices.
        EXPECT_GT(services->count(), 30) << "the tab's services";
        EXPECT_TRUE(services->findItems(QStringLiteral("Eigener..."), Qt::MatchExactly).isEmpty())
            << "all but the own service";
        // The rows are set directly rather than clicked: row 1, Eigenbau, is deleted, and row 0,
        // Braggu, is renamed.
        lb->setCurrentRow(1); // Eigenbau
        ed->findChild<TPngSpeedButton *>(QStringLiteral("PngSpeedButton2"))->click();
        lb->setCurrentRow(0); // Braggu
        auto *name = ed->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        name->setFocus();
        // setText while the field has focus, and the field is never left; OK must still take the
        // name.
        name->setText(QStringLiteral("Braggu der Große"));
        ed->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        edited = true;
    });
    testsupport::clickThroughWindow(tab->findChild<QPushButton *>(QStringLiteral("Button2")));
    // False when no modal editor came up to run the steps.
    ASSERT_TRUE(edited);
    // After the editor closes, the tab's demon combo has dropped Eigenbau and lists the new name.
    EXPECT_EQ(combo->findText(QStringLiteral("Eigenbau")), -1);
    EXPECT_GE(combo->findText(QStringLiteral("Braggu der Große")), 0);
    ASSERT_TRUE(tab->demonChosen());
    // Eigenbau was chosen before the editor removed it, so the tab must now have chosen another
    // demon.
    EXPECT_NE(tab->demonChosen()->Name(), QStringLiteral("Eigenbau"));
    // The file then holds zant and the renamed Braggu, and Eigenbau is gone from it.
    EXPECT_EQ(db.fileDemons(), QStringList({"zant", "Braggu der Große"}));
}

// ---------------------------------------------------------------------------
// The editor over the invocation tab, through both windows

// What the user does in the open editor, where the user sees it.
struct InTheEditor {
    // The editor the steps act on. The struct holds only this reference and is built afresh for
    // each openEditor call.
    TfrmEditDemons &ed;

    template <class T = QWidget>
    T *get(const char *name) const
    {
        T *w = ed.findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Unlike the fixture's pick, this one does not check the selection afterwards.
    void pick(const char *demon) const
    {
        auto *lb = get<QListWidget>("ListBox1");
        const QList<QListWidgetItem *> items = lb->findItems(QString::fromUtf8(demon), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << demon;
        testsupport::clickThroughWindow(lb->viewport(), lb->visualItemRect(items[0]).center());
    }
    void click(const char *name) const { testsupport::clickThroughWindow(get(name)); }
    // Types the value into the base cost spin edit through the summoning test support.
    void baseCost(int asp) const { summoningtest::typeInto(get<TSpinEdit>("SpinEdit4"), asp); }
    // Clicks into the name field, selects all and types without leaving the field, so OK has to
    // take the typed name.
    void rename(const char *name) const
    {
        auto *e = get<QLineEdit>("Edit1");
        testsupport::clickThroughWindow(e);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, QString::fromUtf8(name));
    }
};

// One parametrized case: how the tab is set up, the steps run in the editor, and what the tab must
// show afterwards.
struct KeepCase {
    const char *name;
    int spell;         // chosen in the tab: 1 Invocatio Minor, 2 Maior
    const char *demon; // ... with this demon, "Anzahl" 3 and the service "Kampf"
    std::function<void(const InTheEditor &)> edit;
    const char *kept;    // the demon chosen afterwards
    const char *caption; // what the tab says of it
    int anzahl;          // "Anzahl" afterwards
    bool pack;           // the pack rule ticked afterwards
    int basis;           // the base cost the result panel shows
};
// Gives googletest a printable form of a case, its name, for failure messages.
std::ostream &operator<<(std::ostream &os, const KeepCase &c)
{
    return os << c.name;
}

// The invocation tab, shown, with the demon editor behind its button.
class TabWithEditor : public ::testing::Test {
protected:
    // The tab is built, given the editor hook, sized, shown and made the active window, as the
    // focus checks after the editor closes expect.
    TabWithEditor()
    {
        {
            ScopedDialogRecorder startup; // the unknown service "Traumdeutung" is reported
            tab = std::make_unique<TframeInvocatio>();
        }
        tab->OnEditDemons = [](QWidget *parent, const QStringList &names, int &chosen) {
            ::editDemons(parent, names, &chosen);
        };
        tab->resize(900, 600);
        tab->show();
        QApplication::setActiveWindow(tab.get());
    }

    template <class T = QWidget>
    T *get(const char *name) const
    {
        // Returns null for a missing child without adding a failure, unlike the editor's lookups.
        return tab->findChild<T *>(QString::fromLatin1(name));
    }
    TSectionObj *row(const char *section, const char *title) const
    {
        // Finds a row of the tab's container by section and title, such as "Wesen" and "Anzahl".
        return summoningtest::findRow(tab->Container(), QString::fromUtf8(section), QString::fromUtf8(title));
    }
    // "Dämonen bearbeiten", clicked where the user sees it; the steps run in
    // the open editor, which they close.
    void openEditor(const std::function<void(const InTheEditor &)> &steps)
    {
        bool ran = false;
        // Queued before the click, because the click blocks in the editor's modal loop; the timer
        // fires inside that loop.
        QTimer::singleShot(0, [&] {
            auto *ed = qobject_cast<TfrmEditDemons *>(QApplication::activeModalWidget());
            ASSERT_TRUE(ed);
            steps(InTheEditor{*ed});
            ran = true;
            // The steps are expected to close the editor with OK or Cancel. If they left it open,
            // the failure is recorded and reject() closes it so the click returns.
            if (ed->isVisible()) {
                ADD_FAILURE() << "the steps left the editor open";
                ed->reject();
            }
        });
        testsupport::clickThroughWindow(get("Button2"));
        // False when no modal editor came up to run the steps.
        EXPECT_TRUE(ran);
    }

    Db db;
    std::unique_ptr<TframeInvocatio> tab;
};

// Above the tab, whose Up and Down move the focus, the editor's controls
// take the arrow keys as such controls do.
TEST_F(TabWithEditor, TheEditorsControlsTakeUpAndDown)
{
    // Keys go to the window handle, so they reach the focused control the way real key presses do.
    openEditor([](const InTheEditor &e) {
        auto *services = e.get<QListWidget>("ListBox2");
        auto *name = e.get<QLineEdit>("Edit1");
        e.pick("Braggu");
        // With Braggu current, Down in the demon list shows Eigenbau in the name field, and Up
        // goes back.
        QTest::keyClick(e.ed.windowHandle(), Qt::Key_Down);
        EXPECT_EQ(name->text(), QStringLiteral("Eigenbau"));
        QTest::keyClick(e.ed.windowHandle(), Qt::Key_Up);
        EXPECT_EQ(name->text(), QStringLiteral("Braggu"));
        // A press on service row 0 focuses the list; Down then moves to row 1.
        testsupport::clickThroughWindow(services->viewport(), services->visualItemRect(services->item(0)).center());
        QTest::keyClick(e.ed.windowHandle(), Qt::Key_Down);
        EXPECT_EQ(services->currentRow(), 1);
        // A spin edit steps its value.
        auto *cost = e.get<TSpinEdit>("SpinEdit4");
        testsupport::clickThroughWindow(cost);
        QTest::keyClick(e.ed.windowHandle(), Qt::Key_Up);
        // Braggu's base cost is 10, so one step up gives 11.
        EXPECT_EQ(cost->value(), 11);
        // Cancel closes the editor with nothing changed.
        e.click("BitBtn2");
    });
}

// At its designed size the editor shows every service the tab offers: no
// entry lies outside the list or is cut, and a click on the last ticks it.
TEST_F(TabWithEditor, TheEditorShowsEveryServiceAtOnce)
{
    openEditor([](const InTheEditor &e) {
        // The same designed size as the standalone editor, now holding the tab's 37 services.
        EXPECT_EQ(e.ed.size(), QSize(620, 717));
        auto *services = e.get<QListWidget>("ListBox2");
        ASSERT_EQ(services->count(), 37);
        // Neither scroll bar is needed when all entries fit.
        EXPECT_FALSE(services->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(services->verticalScrollBar()->isVisible());
        const QRect viewport = services->viewport()->rect();
        for (int i = 0; i < services->count(); ++i) {
            const QString name = services->item(i)->text();
            const QRect r = services->visualItemRect(services->item(i));
            // Each entry's rectangle lies fully inside the viewport.
            EXPECT_TRUE(viewport.contains(r)) << name.toStdString();
            // Drawn 2 pixels from the left in a rectangle 2 pixels narrower.
            EXPECT_LE(services->fontMetrics().horizontalAdvance(name) + 4, r.width()) << name.toStdString();
        }
        // value(0) gives null if the entry is missing, which the next line turns into a failure.
        auto *last = services->findItems(QStringLiteral("Zurückschicken"), Qt::MatchExactly).value(0);
        ASSERT_TRUE(last);
        testsupport::clickThroughWindow(services->viewport(), services->visualItemRect(last).center());
        // Pressing the last entry ticks it, both in the list and in the current demon's services.
        EXPECT_TRUE(e.ed.serviceTicked(services->row(last)));
        EXPECT_TRUE(e.ed.currentDemon()->Dienste().contains(QStringLiteral("Zurückschicken")));
        e.click("BitBtn2");
    });
    // The window back, the focus is where it was in the tab, whose keys move it on.
    QWidget *start = tab->focusWidget();
    ASSERT_TRUE(start && tab->isAncestorOf(start));
    // Reactivating the tab must give the focus back to the widget that had it; Up then moves the
    // focus on within the tab.
    tab->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), start);
    QTest::keyClick(tab->windowHandle(), Qt::Key_Up);
    EXPECT_NE(QApplication::focusWidget(), start);
    EXPECT_TRUE(tab->isAncestorOf(QApplication::focusWidget()));
}

// The tab fixture, run once per KeepCase.
class EditorOverTheTab : public TabWithEditor, public ::testing::WithParamInterface<KeepCase> {};

// After the editor closed, the tab keeps the chosen demon while it is still
// there, with its new values and the other choices; a demon that is gone
// leaves the first one chosen afresh.
TEST_P(EditorOverTheTab, KeepsTheChosenDemonWhileItIsThere)
{
    const KeepCase &c = GetParam();
    // Spell numbers 1 and 2 map to buttons 0 and 1.
    summoningtest::pickButton(get<TButtonLines>("zauberButtons"), c.spell - 1);
    summoningtest::chooseItem(get<TComboBox>("DemonsCombo"), QString::fromUtf8(c.demon));
    // Anzahl 3 and the service Kampf are set before the editor opens; the checks below show
    // whether they survive.
    summoningtest::typeInto(row("Wesen", "Anzahl")->spin(), 3);
    summoningtest::chooseItem(get<TComboBox>("diensteCombo"), QStringLiteral("Kampf"));

    openEditor(c.edit);

    ASSERT_TRUE(tab->demonChosen());
    EXPECT_EQ(tab->demonChosen()->Name(), QString::fromUtf8(c.kept));
    EXPECT_EQ(get<TComboBox>("DemonsCombo")->currentText(), QString::fromUtf8(c.kept));
    EXPECT_EQ(get<QLabel>("DemonsCaption")->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(tab->zauberChosen(), c.spell);
    EXPECT_EQ(row("Wesen", "Anzahl")->spin()->value(), c.anzahl);
    EXPECT_EQ(row("Wesen", "Rudel")->Checkbox()->isChecked(), c.pack);
    ASSERT_TRUE(tab->dienstChosen());
    EXPECT_EQ(tab->dienstChosen()->Name(), QStringLiteral("Kampf"));
    // The result panel's base cost. With the pack rule ticked, the cases expect base + 2 × Anzahl,
    // e.g. 12 + 2·3 = 18; without it they expect Anzahl × base, e.g. 3·10 = 30.
    EXPECT_EQ(get<THTMLabel>("HTMLabel7")->HTMLText(),
              QStringLiteral("Basiskosten<IND x=\"90\"><B>%1 Asp</B>").arg(c.basis));

    // The focus is back in the tab, whose keys still work.
    QWidget *start = tab->focusWidget();
    // The same focus check as in the services test: the tab must get its focus back, and its Up
    // key must still move it.
    ASSERT_TRUE(start && tab->isAncestorOf(start));
    tab->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), start);
    QTest::keyClick(tab->windowHandle(), Qt::Key_Up);
    EXPECT_NE(QApplication::focusWidget(), start);
    EXPECT_TRUE(tab->isAncestorOf(QApplication::focusWidget()));
}

// The database: Braggu (shipped), Eigenbau (the user's own), Rudelbiest
// (shipped, a pack), zant (edited from the shipped Zant, horned).
INSTANTIATE_TEST_SUITE_P(
    Edits, EditorOverTheTab,
    ::testing::Values(KeepCase{"BaseCostChanged", 2, "Rudelbiest",
                               [](const InTheEditor &e) {
                                   // Rudelbiest's base cost goes from 8 to 12 and the pack rule
                                   // stays ticked, so the panel expects 12 + 2·3 = 18.
                                   e.pick("Rudelbiest");
                                   e.baseCost(12);
                                   e.click("BitBtn1");
                               },
                               "Rudelbiest", "Die Meute (Belkelel), Basiskosten: 12", 3, true, 12 + 2 * 3},
                      KeepCase{"Renamed", 1, "Braggu",
                               [](const InTheEditor &e) {
                                   // Renaming keeps the same demon chosen under its new name.
                                   e.pick("Braggu");
                                   e.rename("Braggu der Große");
                                   e.click("BitBtn1");
                               },
                               "Braggu der Große", "Der Dieb (Blakharaz), Basiskosten: 10", 3, false, 3 * 10},
                      KeepCase{"BecomesAPack", 1, "Braggu",
                               [](const InTheEditor &e) {
                                   // CheckBox2 makes Braggu a pack, so the pack rule is ticked
                                   // afterwards and the cost becomes 10 + 2·3 = 16.
                                   e.pick("Braggu");
                                   e.click("CheckBox2");
                                   e.click("BitBtn1");
                               },
                               "Braggu", "Der Dieb (Blakharaz), Basiskosten: 10", 3, true, 10 + 2 * 3},
                      KeepCase{"Restored", 2, "zant",
                               [](const InTheEditor &e) {
                                   // Restoring zant brings back Zant with its shipped values
                                   // (title Der Krieger, domain Lolgramoth, base cost 20, no
                                   // pack), so the cost is 3·20 = 60.
                                   e.pick("zant");
                                   e.click("PngSpeedButton3");
                                   e.click("BitBtn1");
                               },
                               "Zant", "Der Krieger (Lolgramoth), Basiskosten: 20", 3, false, 3 * 20},
                      KeepCase{"Untouched", 1, "Braggu", [](const InTheEditor &e) { e.click("BitBtn1"); }, "Braggu",
                               "Der Dieb (Blakharaz), Basiskosten: 10", 3, false, 3 * 10},
                      KeepCase{"Cancelled", 1, "Rudelbiest",
                               [](const InTheEditor &e) {
                                   // Cancel discards the new base cost of 12, and the tab keeps 8.
                                   e.pick("Rudelbiest");
                                   e.baseCost(12);
                                   e.click("BitBtn2");
                               },
                               "Rudelbiest", "Die Meute (Belkelel), Basiskosten: 8", 3, true, 8 + 2 * 3},
                      KeepCase{"AnotherOneDeleted", 1, "Rudelbiest",
                               [](const InTheEditor &e) {
                                   // Deleting a different demon leaves the chosen Rudelbiest and
                                   // its settings in place.
                                   e.pick("Eigenbau");
                                   e.click("PngSpeedButton2");
                                   e.click("BitBtn1");
                               },
                               "Rudelbiest", "Die Meute (Belkelel), Basiskosten: 8", 3, true, 8 + 2 * 3},
                      // Gone: the first demon, chosen afresh; the service it offers too stays.
                      KeepCase{"Deleted", 1, "Eigenbau",
                               [](const InTheEditor &e) {
                                   // The chosen demon itself is deleted, so Braggu, first in the
                                   // list, is chosen instead; Anzahl falls back to 1 and the panel
                                   // shows 10.
                                   e.pick("Eigenbau");
                                   e.click("PngSpeedButton2");
                                   e.click("BitBtn1");
                               },
                               "Braggu", "Der Dieb (Blakharaz), Basiskosten: 10", 1, false, 10}),
    [](const ::testing::TestParamInfo<KeepCase> &info) { return std::string(info.param.name); });

} // namespace
