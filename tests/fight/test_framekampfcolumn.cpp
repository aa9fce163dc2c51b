// The fight tab's management column on the real tab, offscreen: a fighter
// built in "Neuer Kämpfer" joins the fight or becomes a template in the
// per-user file; templates are searched, added, edited and removed; the
// extra-action menu; the column's layout and Alt+H. Driven with QTest keys
// and clicks, through the top-level window where the user clicks.

#include "components/advedit.h"
#include "components/categorypanelgroup.h"
#include "components/combobox.h"
#include "components/flowscrollbox.h"
#include "components/maskedit.h"
#include "components/pngspeedbutton.h"
#include "components/spinedit.h"
#include "core/datafile.h"
#include "core/globals.h"
#include "fight/combatant.h"
#include "fight/fighter.h"
#include "fight/fightfiles.h"
#include "fight/framekampf.h"
#include "platform/dialogs.h"
#include "platform/filedialogs.h"
#include "platform/xmldoc.h"
#include "scripteddialogs.h"
#include "testsupport.h"
#include "widgettestsupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using platform::dialogs::mrNo;
using platform::dialogs::mrYes;
using platform::dialogs::ScopedDialogRecorder;

// The shipped database gives the weapon box its two entries. The tab lists Dolch before Schwert,
// even though Schwert comes first here. The start test and the Key_Down in the "+" test both
// depend on that order.
const QByteArray kShipped = R"(<?xml version="1.0" encoding="utf-8"?>
<root version="1.0"><internal><weapons>
<weapon tp="1W6+4">Schwert</weapon>
<weapon tp="1W6+1">Dolch</weapon>
</weapons></internal><demons/></root>
)";

// These are the three starting templates, in the order the list shows them, because the list keeps
// file order rather than sorting. Only Ork carries extra actions, -4 and -12, which the edit,
// double-click and rename tests read back.
const QByteArray kUser = R"(<?xml version="1.0" encoding="utf-8"?>
<root version="1.0"><demons/><fighters>
<fighter name="Ork"><lep>30</lep><aup>31</aup><weapon at="8" pa="12" tp="1W6+4">Schwert</weapon><ini>10</ini><rs>3</rs><ws>7</ws><aktionen>-4,-12</aktionen></fighter>
<fighter name="Goblin"><lep>15</lep><aup>20</aup><weapon at="10" pa="6" tp="1W6+1">Dolch</weapon><ini>12</ini><rs>1</rs><ws>5</ws></fighter>
<fighter name="Wolf"><lep>20</lep><aup>40</aup><weapon at="11" pa="5" tp="1W6+3">Biss</weapon><ini>14</ini><rs>1</rs><ws>5</ws></fighter>
</fighters></root>
)";

// Each test gets a fresh temporary folder, a freshly written per-user file, a datafile installed
// in the globals, and a shown tab sized 1000 by 640.
class Column : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The per-user file is written before the datafile is pointed at it, so Load finds the
        // three templates.
        userFile = dir.write(QStringLiteral("data.xml"), kUser);
        // setDatafile returns the installed object. That object is aimed at both files and loaded
        // before the tab exists, so the tab is built with its weapons and templates already filled
        // in.
        TDatafile *db = core::Globals::current().setDatafile(std::make_unique<TDatafile>(&doc, &userdoc));
        db->setXmlFile(dir.write(QStringLiteral("database.xml"), kShipped));
        db->setXmlUserFile(userFile);
        db->Load();
        tab = std::make_unique<TframeKampf>();
        // The layout expectations in the start and collapse tests are measured at this size. The
        // collapse test later grows the tab to 740.
        tab->resize(1000, 640);
        tab->show();
        // The tab is made the active window so that focus checks and QTest key clicks reach its
        // widgets while running offscreen.
        QApplication::setActiveWindow(tab.get());
    }

    void TearDown() override
    {
        // The tab goes first, and the objects it queued with deleteLater are flushed. Only then is
        // the datafile uninstalled.
        tab.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::Globals::current().setDatafile(nullptr);
    }

    // Returns the template list's row texts, top to bottom.
    QStringList listNames() const
    {
        QStringList r;
        for (int i = 0; i < tab->ListBox1->count(); ++i)
            r << tab->ListBox1->item(i)->text();
        return r;
    }
    // Returns the names in the datafile's in-memory fighter list. Tests compare this with
    // listNames to show that the list and memory agree.
    QStringList databaseNames() const
    {
        QStringList r;
        for (const auto &f : datafile->fighterlist())
            r << f->Name();
        return r;
    }
    // The templates of the per-user file as read back from the disk.
    QStringList fileNames() const
    {
        platform::XmlDocument d;
        d.loadFromFile(userFile);
        QStringList r;
        for (pugi::xml_node n : d.documentElement().child("fighters").children("fighter"))
            r << QString::fromUtf8(n.attribute("name").value());
        return r;
    }
    // The caller owns d because the returned node points into it. The name must match exactly. If
    // no template has that name, the node is empty and its child text reads as an empty string.
    pugi::xml_node fileTemplate(platform::XmlDocument &d, const char *name) const
    {
        d.loadFromFile(userFile);
        return d.documentElement().child("fighters").find_child_by_attribute("fighter", "name", name);
    }

    // Fills "Neuer Kämpfer" as a user types.
    void typeFighter(const QString &name, const QString &atPa)
    {
        tab->AdvEdit1->setText(name); // QTest types ASCII only
        // The mask's old content is selected so the typed text replaces it. For example, "8:3"
        // gives "8_:3_", and "1110" fills both halves as AT 11 and PA 10.
        tab->MaskEdit1->setFocus();
        tab->MaskEdit1->selectAll();
        QTest::keyClicks(tab->MaskEdit1, atPa);
    }

    // Returns the combatant panels of the fight by name, in panel order.
    QStringList panelNames() const
    {
        QStringList r;
        for (int i = 0; i < tab->panelCount(); ++i)
            r << tab->panel(i)->kname();
        return r;
    }
    // Only actions with a nonzero inimod count. A combatant from the Ork template gives {-4, -12}.
    static QList<int> extraActions(const TFighter *f)
    {
        QList<int> r;
        for (const auto &a : f->model().actionList())
            if (a->inimod != 0)
                r << a->inimod;
        return r;
    }

    // Runs f on the extra-action menu once it shows, while Button4's click
    // waits for it to close; f must close it.
    void withActionMenu(const std::function<void(QMenu *)> &f)
    {
        // The click on Button4 does not return until the menu closes. A 5 ms timer is therefore
        // what runs f while the menu is open. It stops itself the first time it finds the menu
        // visible.
        bool ran = false;
        auto *poll = new QTimer(tab.get());
        poll->setInterval(5);
        // The lambda captures ran and f by reference. poll is deleted before this function
        // returns, so the lambda can no longer fire after they are gone.
        QObject::connect(poll, &QTimer::timeout, tab.get(), [&, poll] {
            if (!tab->PopupMenu1->isVisible())
                return;
            poll->stop();
            ran = true;
            f(tab->PopupMenu1);
            // If f leaves the menu open, it is closed here, because otherwise the click would
            // never return.
            if (tab->PopupMenu1->isVisible())
                tab->PopupMenu1->close();
        });
        poll->start();
        QTest::mouseClick(tab->Button4, Qt::LeftButton);
        // If the menu never showed, the click has returned anyway, and ran stays false.
        delete poll;
        EXPECT_TRUE(ran) << "the menu did not open";
    }
    // The menu's items: caption, "+" when ticked; "-" for the separator.
    static QStringList items(QMenu *m)
    {
        QStringList r;
        for (QAction *a : m->actions())
            r << (a->isSeparator() ? QStringLiteral("-")
                                   : a->text() + (a->isChecked() ? QStringLiteral(" +") : QString()));
        return r;
    }
    // The caption must match exactly, including the "&" mnemonic. Callers dereference the result
    // without checking it, so a wrong caption crashes the test.
    static QAction *item(QMenu *m, const QString &caption)
    {
        for (QAction *a : m->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }

    testsupport::TempDir dir;
    // Both documents are handed to the TDatafile by address in SetUp. They must therefore outlive
    // it until TearDown uninstalls it.
    platform::XmlDocument doc, userdoc;
    QString userFile;
    std::unique_ptr<TframeKampf> tab;
};

// ---------------------------------------------------------------------------
// Start

TEST_F(Column, StartsWithItsFieldsTheWeaponsAndTheTemplates)
{
    EXPECT_EQ(tab->CategoryPanel1->Caption(), QStringLiteral("Neuer Kämpfer"));
    EXPECT_EQ(tab->CategoryPanel2->Caption(), QStringLiteral("Kämpfer &hinzufügen"));
    EXPECT_FALSE(tab->CategoryPanelGroup1->AutoScroll());
    EXPECT_EQ(tab->CategoryPanelGroup1->width(), 221);
    EXPECT_EQ(tab->AdvEdit1->placeholderText(), QStringLiteral("Name..."));
    EXPECT_TRUE(tab->AdvEdit1->font().italic());
    EXPECT_EQ(tab->AdvEdit2->placeholderText(), QStringLiteral("Suche..."));
    // SpinEdit1 to SpinEdit6 hold LeP, AuP, AsP, INI base, RS and WS, as the "+" test reads them
    // back from the built combatant.
    EXPECT_EQ((QList<int>{tab->SpinEdit1->value(), tab->SpinEdit2->value(), tab->SpinEdit3->value(),
                          tab->SpinEdit4->value(), tab->SpinEdit5->value(), tab->SpinEdit6->value()}),
              (QList<int>{30, 40, 0, 10, 1, 7}));
    // AsP has no lower bound and LeP has no upper bound.
    EXPECT_EQ(tab->SpinEdit3->minimum(), std::numeric_limits<int>::min());
    EXPECT_EQ(tab->SpinEdit1->maximum(), std::numeric_limits<int>::max());
    // The empty mask reads as blanks around the colon. Once typed into, text() shows "_" in the
    // unfilled places.
    EXPECT_EQ(tab->MaskEdit1->valueText(), QStringLiteral("  :  "));
    EXPECT_FALSE(tab->Button5->isVisible());
    EXPECT_FALSE(tab->Button6->isVisible());

    // The first weapon is chosen and brings its damage text.
    EXPECT_EQ(tab->ComboBox1->count(), 2);
    EXPECT_EQ(tab->ComboBox1->currentText(), QStringLiteral("Dolch"));
    EXPECT_EQ(tab->Edit1->text(), QStringLiteral("1W6+1"));
    // The list shows file order, not alphabetical order.
    EXPECT_EQ(listNames(), (QStringList{"Ork", "Goblin", "Wolf"}));
    EXPECT_EQ(tab->ListBox1->currentRow(), 0);

    // The second panel fills the group below the first; the file buttons
    // share the row under the list.
    const int h2 = tab->CategoryPanel2->height();
    // The two panels plus 3 pixels fill the group exactly. The list is 94 pixels shorter than the
    // second panel. The file buttons sit 53 pixels above that panel's bottom.
    EXPECT_EQ(tab->CategoryPanel1->height() + h2 + 3, tab->CategoryPanelGroup1->height());
    EXPECT_EQ(tab->ListBox1->height(), h2 - 94);
    EXPECT_EQ(tab->Button7->y(), h2 - 53);
    EXPECT_EQ(tab->Button8->geometry().right(), tab->ListBox1->geometry().right());
    // The two file buttons split the list's width with a 2-pixel gap. For example, a list 200
    // pixels wide gives buttons 99 pixels wide.
    EXPECT_EQ(tab->Button7->width(), (tab->ListBox1->width() - 2) / 2);
}

TEST_F(Column, CollapsingTheNewFighterPanelGivesTheTemplatesItsRoom)
{
    const int before = tab->ListBox1->height();
    // The header is clicked through the top-level window, as a user would click it, so it reaches
    // the panel by Qt's own routing.
    testsupport::clickThroughWindow(tab->CategoryPanel1->header());
    EXPECT_TRUE(tab->CategoryPanel1->Collapsed());
    EXPECT_FALSE(tab->AdvEdit1->isVisible());
    EXPECT_EQ(tab->CategoryPanel1->height(), TMyCategoryPanel::kHeaderHeight);
    // The list gains exactly what the first panel lost, which is its expanded height minus the
    // header height.
    EXPECT_EQ(tab->ListBox1->height(),
              before + tab->CategoryPanel1->expandedHeight() - TMyCategoryPanel::kHeaderHeight);
    // After collapsing, the second panel ends one pixel above the group's bottom.
    EXPECT_EQ(tab->CategoryPanel2->y() + tab->CategoryPanel2->height() + 1, tab->CategoryPanelGroup1->height());

    // A taller tab: the list grows with it.
    tab->resize(1000, 740);
    // The sum rule must hold again after the resize, and again after the first panel opens once
    // more.
    EXPECT_EQ(tab->CategoryPanel1->height() + tab->CategoryPanel2->height() + 3, tab->CategoryPanelGroup1->height());
    testsupport::clickThroughWindow(tab->CategoryPanel1->header());
    EXPECT_TRUE(tab->AdvEdit1->isVisible());
    EXPECT_EQ(tab->CategoryPanel1->height() + tab->CategoryPanel2->height() + 3, tab->CategoryPanelGroup1->height());
}

// ---------------------------------------------------------------------------
// A new fighter

TEST_F(Column, PlusAddsTheBuiltFighterWithFullPointsAndTheListsExtraActions)
{
    // The name is set directly, while the AT/PA digits are typed. One digit per half leaves the
    // "_" placeholder after each digit.
    typeFighter(QStringLiteral("Räuber"), QStringLiteral("8:3"));
    EXPECT_EQ(tab->MaskEdit1->text(), QStringLiteral("8_:3_"));
    tab->SpinEdit1->setValue(25);
    tab->SpinEdit3->setValue(12);
    // 104 is a valid INI base, showing that the field takes more than two digits.
    tab->SpinEdit4->setValue(104);
    // Schwert from the weapon box brings its damage text.
    tab->ComboBox1->setFocus();
    // Down moves from Dolch to Schwert. The weapon's damage text follows the selection.
    QTest::keyClick(tab->ComboBox1, Qt::Key_Down);
    EXPECT_EQ(tab->ComboBox1->currentText(), QStringLiteral("Schwert"));
    EXPECT_EQ(tab->Edit1->text(), QStringLiteral("1W6+4"));
    // A typed weapon keeps the damage text.
    tab->ComboBox1->lineEdit()->selectAll();
    // A typed weapon name is not added to the box, which keeps its two entries. It also leaves the
    // damage text from Schwert.
    QTest::keyClicks(tab->ComboBox1, QStringLiteral("Keule"));
    QTest::keyClick(tab->ComboBox1, Qt::Key_Return);
    EXPECT_EQ(tab->ComboBox1->currentText(), QStringLiteral("Keule"));
    EXPECT_EQ(tab->ComboBox1->count(), 2);
    EXPECT_EQ(tab->Edit1->text(), QStringLiteral("1W6+4"));
    // Ticking "INI - &8" puts -8 into the tab's list of extra actions. Clicking Button4 also moves
    // focus out of the mask, which is what realigns its digits.
    withActionMenu([&](QMenu *m) { item(m, QStringLiteral("INI - &8"))->trigger(); });
    EXPECT_EQ(tab->mainActions(), (QList<int>{-8}));
    // The field lines its digits up at the right once left.
    EXPECT_EQ(tab->MaskEdit1->text(), QStringLiteral("_8:_3"));

    testsupport::clickThroughWindow(tab->BitBtn1);
    ASSERT_EQ(tab->panelCount(), 1);
    const TFighter *f = tab->panel(0);
    EXPECT_EQ(f->kname(), QStringLiteral("Räuber"));
    // A new combatant starts with full points, so each maximum equals the value entered. Here that
    // is LeP 25/25, AuP 40/40 and AsP 12/12.
    EXPECT_EQ((QList<int>{f->LeP(), f->LePMax(), f->AuP(), f->AuPMax(), f->AsP(), f->AsPMax()}),
              (QList<int>{25, 25, 40, 40, 12, 12}));
    EXPECT_EQ(f->weapon(),
              (TFighterWeapon{.name = QStringLiteral("Keule"), .tp = QStringLiteral("1W6+4"), .at = 8, .pa = 3}));
    EXPECT_EQ((QList<int>{f->IniBasis(), f->RS(), f->WS()}), (QList<int>{104, 1, 7}));
    EXPECT_EQ(extraActions(f), (QList<int>{-8}));
    // Adding a fighter leaves exactly one undo entry.
    EXPECT_TRUE(tab->undoStack().Count() == 1);

    // Again: a second combatant; the templates stay as they were.
    testsupport::clickThroughWindow(tab->BitBtn1);
    EXPECT_EQ(panelNames(), (QStringList{"Räuber", "Räuber"}));
    EXPECT_EQ(listNames(), (QStringList{"Ork", "Goblin", "Wolf"}));
    // Adding does not clear the chosen extra actions, so the next fighter gets them too.
    EXPECT_EQ(tab->mainActions(), (QList<int>{-8}));
}

TEST_F(Column, AFighterThatCannotBeBuiltSaysWhyAndAddsNothing)
{
    struct Case {
        const char *name;
        const char *weapon;
        const char *atPa;
        const char *message;
    };
    // Each case breaks one field: an empty name, an empty weapon, or "12", which fills only the AT
    // half. Both "+" (BitBtn1) and Save (BitBtn2) must show that case's message exactly once.
    for (const Case &c : {Case{"", "Schwert", "1212", "Name ist leer!"}, Case{"Ork2", "", "1212", "Waffe ist leer!"},
                          Case{"Ork2", "Schwert", "12", "AT/PA ausfüllen!"}}) {
        typeFighter(QString::fromUtf8(c.name), QString::fromUtf8(c.atPa));
        // typeFighter leaves the weapon alone, so the weapon text is set afterwards for each case.
        tab->ComboBox1->setEditText(QString::fromUtf8(c.weapon));
        for (QPushButton *b : {tab->BitBtn1, tab->BitBtn2}) {
            ScopedDialogRecorder rec;
            b->click();
            ASSERT_EQ(rec.requests.size(), 1) << c.message;
            EXPECT_EQ(rec.requests[0].text, QString::fromUtf8(c.message));
        }
    }
    // No failed case changed either the fight or the templates.
    EXPECT_EQ(tab->panelCount(), 0);
    EXPECT_EQ(databaseNames(), (QStringList{"Ork", "Goblin", "Wolf"}));
}

// ---------------------------------------------------------------------------
// Templates: save, edit, remove

TEST_F(Column, SaveStoresATemplateInThePerUserFileAndRefusesANameInOtherCapitals)
{
    // "1110" gives AT 11 and PA 10. The weapon stays the default Dolch, and the ticked "INI - &4"
    // is stored as aktionen "-4".
    typeFighter(QStringLiteral("Räuber"), QStringLiteral("1110"));
    tab->SpinEdit3->setValue(5);
    withActionMenu([&](QMenu *m) { item(m, QStringLiteral("INI - &4"))->trigger(); });
    testsupport::clickThroughWindow(tab->BitBtn2);
    // A saved template is appended at the end of the list, in memory, and in the file on disk at
    // once.
    EXPECT_EQ(listNames(), (QStringList{"Ork", "Goblin", "Wolf", "Räuber"}));
    EXPECT_EQ(databaseNames(), listNames());
    EXPECT_EQ(fileNames(), listNames());
    platform::XmlDocument d;
    const pugi::xml_node saved = fileTemplate(d, "Räuber");
    EXPECT_STREQ(saved.child("weapon").attribute("at").value(), "11");
    EXPECT_STREQ(saved.child("weapon").attribute("pa").value(), "10");
    EXPECT_STREQ(saved.child("weapon").text().get(), "Dolch");
    EXPECT_STREQ(saved.child("asp").text().get(), "5");
    EXPECT_STREQ(saved.child("aktionen").text().get(), "-4");
    EXPECT_EQ(tab->panelCount(), 0); // stored, not added

    // Names are compared without regard to case, including non-ASCII letters. "RÄUBER" clashes
    // with "Räuber", and "ork" with "Ork". The file stays unchanged.
    for (const char *taken : {"RÄUBER", "ork"}) {
        tab->AdvEdit1->setText(QString::fromUtf8(taken));
        ScopedDialogRecorder rec;
        tab->BitBtn2->click();
        ASSERT_EQ(rec.requests.size(), 1);
        EXPECT_EQ(rec.requests[0].text, QStringLiteral("Es existiert bereits ein Gegner mit gleichem Namen!"));
    }
    EXPECT_EQ(fileNames(), (QStringList{"Ork", "Goblin", "Wolf", "Räuber"}));
}

TEST_F(Column, AFailedSaveIsShownAndTheTemplateIsWrittenWithTheNextSave)
{
    // The per-user file's folder cannot be made: a file stands in its place.
    const QString blocked = dir.write(QStringLiteral("blocker"), "x") + QStringLiteral("/data.xml");
    // Only the datafile's user-file path is redirected. The tab itself is untouched.
    datafile->setXmlUserFile(blocked);
    typeFighter(QStringLiteral("Räuber"), QStringLiteral("1110"));
    {
        ScopedDialogRecorder rec;
        tab->BitBtn2->click();
        ASSERT_EQ(rec.requests.size(), 1);
        // Only the error type and a non-empty text are checked, not the wording.
        EXPECT_EQ(rec.requests[0].type, platform::dialogs::MsgType::Error);
        EXPECT_FALSE(rec.requests[0].text.isEmpty());
    }
    // The template stays in the list even though writing failed, so memory and disk now differ.
    EXPECT_EQ(listNames(), (QStringList{"Ork", "Goblin", "Wolf", "Räuber"}));
    EXPECT_EQ(fileNames(), (QStringList{"Ork", "Goblin", "Wolf"}));

    datafile->setXmlUserFile(userFile);
    typeFighter(QStringLiteral("Bandit"), QStringLiteral("1110"));
    tab->BitBtn2->click();
    // The next successful save writes the whole in-memory list. That includes Räuber, which the
    // failed save never got onto disk.
    EXPECT_EQ(fileNames(), (QStringList{"Ork", "Goblin", "Wolf", "Räuber", "Bandit"}));
}

TEST_F(Column, TheRightButtonOnATemplateOpensItsMenuAndEditingFillsThePanel)
{
    // Released on a row, through the window: that row becomes the chosen one.
    const QRect row = tab->ListBox1->visualItemRect(tab->ListBox1->item(2));
    // The row's centre is mapped to window coordinates. This way the press and release go through
    // the top-level window, as the user's would.
    const QPoint at = testsupport::windowPoint(tab->ListBox1->viewport(), row.center());
    QTest::mousePress(tab->windowHandle(), Qt::RightButton, {}, at);
    QTest::mouseRelease(tab->windowHandle(), Qt::RightButton, {}, at);
    // Releasing the right button on row 2 selects that row before the menu opens.
    EXPECT_EQ(tab->ListBox1->currentRow(), 2);
    EXPECT_TRUE(tab->PopupMenu2->isVisible());
    EXPECT_EQ(items(tab->PopupMenu2), (QStringList{"&Bearbeiten", "&Entfernen"}));
    tab->PopupMenu2->close();
    // Below the last row nothing opens.
    const QPoint empty =
        testsupport::windowPoint(tab->ListBox1->viewport(), QPoint(10, tab->ListBox1->viewport()->height() - 5));
    QTest::mousePress(tab->windowHandle(), Qt::RightButton, {}, empty);
    QTest::mouseRelease(tab->windowHandle(), Qt::RightButton, {}, empty);
    EXPECT_FALSE(tab->PopupMenu2->isVisible());

    tab->ListBox1->setCurrentRow(0);
    // The edit takes the current row, here 0 (Ork), and loads every field from the template.
    tab->Bearbeiten1->trigger();
    EXPECT_EQ(tab->CategoryPanel1->Caption(), QStringLiteral("Kämpfer bearbeiten"));
    EXPECT_TRUE(tab->Button5->isVisible());
    EXPECT_TRUE(tab->Button6->isVisible());
    EXPECT_EQ(tab->editingIndex(), 0);
    EXPECT_EQ(tab->AdvEdit1->text(), QStringLiteral("Ork"));
    EXPECT_EQ((QList<int>{tab->SpinEdit1->value(), tab->SpinEdit2->value(), tab->SpinEdit3->value(),
                          tab->SpinEdit4->value(), tab->SpinEdit5->value(), tab->SpinEdit6->value()}),
              (QList<int>{30, 31, 0, 10, 3, 7}));
    EXPECT_EQ(tab->ComboBox1->currentText(), QStringLiteral("Schwert"));
    EXPECT_EQ(tab->Edit1->text(), QStringLiteral("1W6+4"));
    // AT and PA are shown zero-padded to two digits, so 8 becomes "08".
    EXPECT_EQ(tab->MaskEdit1->text(), QStringLiteral("08:12"));
    EXPECT_EQ(tab->mainActions(), (QList<int>{-4, -12}));
    // The row of OK and Abbrechen takes room from the templates.
    EXPECT_EQ(tab->CategoryPanel1->height() + tab->CategoryPanel2->height() + 3, tab->CategoryPanelGroup1->height());
    // The list's bottom stays above 0, so part of it is still visible below the panel that grew.
    EXPECT_GT(tab->ListBox1->geometry().bottom(), 0);

    // Abbrechen: the caption goes back, the fields stay.
    testsupport::clickThroughWindow(tab->Button6);
    EXPECT_EQ(tab->CategoryPanel1->Caption(), QStringLiteral("Neuer Kämpfer"));
    EXPECT_FALSE(tab->Button5->isVisible());
    EXPECT_EQ(tab->AdvEdit1->text(), QStringLiteral("Ork"));
    EXPECT_EQ(tab->editingIndex(), -1);
}

TEST_F(Column, OkAndSaveWhileEditingReplaceTheTemplateWhateverItsName)
{
    tab->ListBox1->setCurrentRow(1);
    tab->Bearbeiten1->trigger();
    // Row 1 (Goblin) is the template being edited.
    tab->SpinEdit1->setValue(17);
    // "Save" acts as OK; a name another template has is accepted.
    tab->AdvEdit1->setText(QStringLiteral("WOLF"));
    {
        ScopedDialogRecorder rec;
        tab->BitBtn2->click();
        EXPECT_TRUE(rec.requests.isEmpty());
    }
    EXPECT_EQ(listNames(), (QStringList{"Ork", "WOLF", "Wolf"}));
    EXPECT_EQ(fileNames(), listNames());
    platform::XmlDocument d;
    EXPECT_STREQ(fileTemplate(d, "WOLF").child("lep").text().get(), "17");
    EXPECT_EQ(tab->CategoryPanel1->Caption(), QStringLiteral("Neuer Kämpfer"));
    EXPECT_EQ(tab->editingIndex(), -1);

    // OK with a field that cannot be read keeps the edit open.
    tab->ListBox1->setCurrentRow(0);
    tab->Bearbeiten1->trigger();
    // An empty name fails the same check the "+" button runs. OK then shows the message and keeps
    // the edit on index 0.
    tab->AdvEdit1->clear();
    {
        ScopedDialogRecorder rec;
        testsupport::clickThroughWindow(tab->Button5);
        ASSERT_EQ(rec.requests.size(), 1);
        EXPECT_EQ(rec.requests[0].text, QStringLiteral("Name ist leer!"));
    }
    EXPECT_EQ(tab->editingIndex(), 0);
    EXPECT_TRUE(tab->Button5->isVisible());
    // Keys can be typed here because the name is ASCII. The extra actions loaded from Ork survive
    // the rename into the file.
    QTest::keyClicks(tab->AdvEdit1, QStringLiteral("Orkchef"));
    testsupport::clickThroughWindow(tab->Button5);
    EXPECT_EQ(fileNames(), (QStringList{"Orkchef", "WOLF", "Wolf"}));
    EXPECT_STREQ(fileTemplate(d, "Orkchef").child("aktionen").text().get(), "-4,-12");
}

TEST_F(Column, RemovingATemplateAsksFirstAndAnEditStaysOnItsOwnTemplate)
{
    tab->ListBox1->setCurrentRow(2);
    // Editing Wolf starts at index 2. Selecting row 0 afterwards leaves the edit on Wolf.
    tab->Bearbeiten1->trigger(); // Wolf
    tab->ListBox1->setCurrentRow(0);
    {
        ScopedDialogRecorder rec;
        // The recorder answers No. The question quotes the selected row's name, and nothing is
        // removed.
        rec.answers = {mrNo};
        tab->Entfernen1->trigger();
        ASSERT_EQ(rec.requests.size(), 1);
        EXPECT_EQ(rec.requests[0].text, QStringLiteral("\"Ork\" wirklich löschen?"));
        EXPECT_EQ(rec.requests[0].type, platform::dialogs::MsgType::Confirmation);
        EXPECT_EQ(rec.requests[0].buttons, platform::dialogs::mbYesNo);
    }
    EXPECT_EQ(fileNames(), (QStringList{"Ork", "Goblin", "Wolf"}));
    {
        ScopedDialogRecorder rec;
        rec.answers = {mrYes};
        tab->Entfernen1->trigger();
    }
    EXPECT_EQ(listNames(), (QStringList{"Goblin", "Wolf"}));
    EXPECT_EQ(databaseNames(), listNames());
    EXPECT_EQ(fileNames(), listNames());
    // Removing Ork shifts Wolf from index 2 to index 1, and the edit index follows it.
    EXPECT_EQ(tab->editingIndex(), 1);

    // OK still writes Wolf, now at index 1.
    tab->SpinEdit2->setValue(44);
    tab->Button5->click();
    platform::XmlDocument d;
    // OK writes to Wolf only. Goblin, now at index 0, keeps its AuP of 20.
    EXPECT_STREQ(fileTemplate(d, "Wolf").child("aup").text().get(), "44");
    EXPECT_STREQ(fileTemplate(d, "Goblin").child("aup").text().get(), "20");

    // Removing the template being edited ends the edit.
    tab->ListBox1->setCurrentRow(0);
    // This time the removed template is the one being edited, so the edit ends and the OK row
    // hides.
    tab->Bearbeiten1->trigger();
    {
        ScopedDialogRecorder rec;
        rec.answers = {mrYes};
        tab->Entfernen1->trigger();
    }
    EXPECT_EQ(tab->editingIndex(), -1);
    EXPECT_FALSE(tab->Button5->isVisible());
    EXPECT_EQ(fileNames(), (QStringList{"Wolf"}));
}

// ---------------------------------------------------------------------------
// Adding templates to the fight

TEST_F(Column, TheSearchSuggestsTemplatesAndEnterAddsTheOneNamed)
{
    tab->AdvEdit2->setFocus();
    // Suggestions match the start of a name and ignore case. "o" offers only Ork, although Goblin
    // and Wolf also contain an "o".
    QTest::keyClicks(tab->AdvEdit2, QStringLiteral("o"));
    QCompleter *lookup = tab->AdvEdit2->findChild<QCompleter *>();
    ASSERT_TRUE(lookup);
    EXPECT_TRUE(lookup->popup()->isVisible());
    EXPECT_EQ(lookup->maxVisibleItems(), 8);
    auto shown = [&] {
        QStringList r;
        for (int i = 0; i < lookup->completionModel()->rowCount(); ++i)
            r << lookup->completionModel()->index(i, 0).data().toString();
        return r;
    };
    EXPECT_EQ(shown(), (QStringList{"Ork"}));
    // An empty search box hides the suggestions.
    QTest::keyClick(tab->AdvEdit2, Qt::Key_Backspace);
    EXPECT_FALSE(lookup->popup()->isVisible());
    QTest::keyClicks(tab->AdvEdit2, QStringLiteral("W"));
    EXPECT_EQ(shown(), (QStringList{"Wolf"}));

    // Enter on the suggestion takes its name; Enter again adds the template
    // to the fight, and the box keeps the focus.
    QTest::keyClick(lookup->popup(), Qt::Key_Down);
    QTest::keyClick(lookup->popup(), Qt::Key_Return);
    EXPECT_EQ(tab->AdvEdit2->text(), QStringLiteral("Wolf"));
    EXPECT_FALSE(lookup->popup()->isVisible());
    EXPECT_EQ(tab->panelCount(), 0);
    QTest::keyClick(tab->AdvEdit2, Qt::Key_Return);
    EXPECT_EQ(panelNames(), (QStringList{"Wolf"}));
    EXPECT_TRUE(tab->AdvEdit2->hasFocus());

    // A name in other capitals, by "+": added, the text selected.
    tab->AdvEdit2->setText(QStringLiteral("gOBLIN"));
    testsupport::clickThroughWindow(tab->Button1);
    EXPECT_EQ(panelNames(), (QStringList{"Wolf", "Goblin"}));
    EXPECT_EQ(tab->AdvEdit2->selectedText(), QStringLiteral("gOBLIN"));
    EXPECT_TRUE(tab->AdvEdit2->hasFocus());
    EXPECT_EQ(tab->panel(1)->LePMax(), 15);

    // No match: nothing.
    tab->AdvEdit2->setText(QStringLiteral("Gob"));
    QTest::keyClick(tab->AdvEdit2, Qt::Key_Return);
    EXPECT_EQ(tab->panelCount(), 2);
}

TEST_F(Column, DoubleClickAndEnterOnTheListAddTheChosenTemplate)
{
    const QRect row = tab->ListBox1->visualItemRect(tab->ListBox1->item(0));
    // The pointer is moved onto the row through the window before the double click at the same
    // point.
    testsupport::moveThroughWindow(tab->ListBox1->viewport(), row.center());
    QTest::mouseDClick(tab->windowHandle(), Qt::LeftButton, {},
                       testsupport::windowPoint(tab->ListBox1->viewport(), row.center()));
    EXPECT_EQ(panelNames(), (QStringList{"Ork"}));
    // A combatant added from a template carries that template's extra actions.
    EXPECT_EQ(extraActions(tab->panel(0)), (QList<int>{-4, -12}));
    tab->ListBox1->setFocus();
    tab->ListBox1->setCurrentRow(2);
    // Enter on the list adds the current row, here Wolf.
    QTest::keyClick(tab->ListBox1, Qt::Key_Return);
    EXPECT_EQ(panelNames(), (QStringList{"Ork", "Wolf"}));
}

TEST_F(Column, AltHGoesToTheSearchBoxAndOpensItsPanel)
{
    // First the second panel is collapsed and the whole group is hidden. This way Alt+H must undo
    // both.
    testsupport::clickThroughWindow(tab->CategoryPanel2->header());
    EXPECT_TRUE(tab->CategoryPanel2->Collapsed());
    testsupport::clickThroughWindow(tab->VertSpeedButton1);
    EXPECT_FALSE(tab->CategoryPanelGroup1->isVisible());
    // Alt+H is sent to the fight's scroll box, not the search box. The second panel's caption
    // "Kämpfer &hinzufügen" carries the h.
    QTest::keyClick(tab->FlowScrollBox1, Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(tab->CategoryPanelGroup1->isVisible());
    EXPECT_FALSE(tab->CategoryPanel2->Collapsed());
    EXPECT_TRUE(tab->AdvEdit2->hasFocus());
}

TEST_F(Column, TheFileButtonsExplainThemselves)
{
    // The hints are read as a hover through the window would show them.
    EXPECT_EQ(testsupport::hintThroughWindow(tab->Button7),
              QStringLiteral("Fügt Kämpfer aus einem Kampf dem aktuellen Kampf hinzu"));
    EXPECT_EQ(testsupport::hintThroughWindow(tab->Button8),
              QStringLiteral("Fügt Kämpfer aus einer Datei der Datenbank hinzu"));
}

// ---------------------------------------------------------------------------
// Fighters and templates from files

TEST_F(Column, DateiLadenAppendsTheFightsCombatantsWithOneUndoEntryEach)
{
    // A fight of two: Goblin hurt, Wolf; saved in round 5.
    tab->AddFighter(datafile->fighterlist()[1].get());
    tab->AddFighter(datafile->fighterlist()[2].get());
    tab->panel(0)->setLeP(4);
    const TFighterInternalData goblin = tab->panel(0)->CreateInternalData();
    const TFighterInternalData wolf = tab->panel(1)->CreateInternalData();
    const QString fight = dir.file(QStringLiteral("kampf.xml"));
    fightfiles::writeFight(fight, 5, {&goblin, &wolf});
    tab->FighterDelete(tab->panel(0));
    // The undo count and round are taken after the delete. The load must add exactly one entry per
    // combatant and leave the round alone.
    const int undo = tab->undoStack().Count();
    const int round = tab->krCounterValue();

    platform::dialogs::ScopedFileDialogRecorder files;
    // The file recorder answers the tab's open dialog with the written fight.
    files.answers = {{.fileName = fight, .filterIndex = 0}};
    testsupport::clickThroughWindow(tab->Button7);
    ASSERT_EQ(files.requests.size(), 1);
    EXPECT_EQ(files.requests[0].title, QStringLiteral("Kämpfer laden..."));
    EXPECT_EQ(files.requests[0].mode, platform::dialogs::FileRequest::Open);
    EXPECT_EQ(files.requests[0].filters, (QStringList{"XML-Dateien (*.xml)", "Alle Dateien (*)"}));
    // The file's combatants are appended after the fight's current ones, in file order.
    EXPECT_EQ(panelNames(), (QStringList{"Wolf", "Goblin", "Wolf"}));
    EXPECT_EQ(tab->panel(1)->number(), 1);
    EXPECT_EQ(tab->panel(2)->number(), 2);
    // The loaded Goblin keeps its hurt LeP of 4 rather than starting full.
    EXPECT_EQ(tab->panel(1)->LeP(), 4);
    EXPECT_EQ(tab->undoStack().Count(), undo + 2);
    // The file's round 5 does not replace the tab's round counter.
    EXPECT_EQ(tab->krCounterValue(), round);

    // Each of them goes with one undo.
    tab->DoUndo();
    EXPECT_EQ(panelNames(), (QStringList{"Wolf", "Goblin"}));

    // Cancelled: nothing.
    testsupport::clickThroughWindow(tab->Button7);
    EXPECT_EQ(tab->panelCount(), 2);
}

// The round counter is no business of "Datei laden...": one that does not
// read keeps no combatant out, whatever else the file holds.
TEST_F(Column, DateiLadenTakesTheCombatantsWhateverTheRoundCounterHolds)
{
    tab->AddFighter(datafile->fighterlist()[2].get());
    const TFighterInternalData wolf = tab->panel(0)->CreateInternalData();
    const QString good = dir.file(QStringLiteral("gut.xml"));
    fightfiles::writeFight(good, 5, {&wolf});
    // Each pass starts from a fresh copy of the written bytes. It swaps the round attribute for a
    // word, an empty value, or a number beyond int range.
    QByteArray bytes = testsupport::readFile(good);
    for (const char *kr : {"fünf", "", "99999999999"}) {
        const QString path = dir.write(QStringLiteral("kampf.xml"),
                                       QByteArray(bytes).replace("kr=\"5\"", QByteArray("kr=\"") + kr + '"'));
        platform::dialogs::ScopedFileDialogRecorder files;
        files.answers = {{.fileName = path, .filterIndex = 0}};
        const int before = tab->panelCount();
        testsupport::clickThroughWindow(tab->Button7);
        EXPECT_EQ(tab->panelCount(), before + 1) << kr;
        // The counter keeps its starting value of 1 whatever the file's round attribute holds.
        EXPECT_EQ(tab->krCounterValue(), 1);
    }
}

TEST_F(Column, FilesThatHoldNoFightOrNoTemplatesSaySoAndChangeNothing)
{
    struct Case {
        const char *content; // null: no such file
        const char *fightMessage;
        const char *templatesMessage;
    };
    // A null content means the path is never written. A fight root without combatants is silent
    // for Button7. A fighters list without entries is silent for Button8.
    for (const Case &c : {Case{nullptr, "Datei nicht gefunden!", "Datei nicht gefunden!"},
                          Case{"", "Datei ist leer oder kein gültiges XML!", "Datei ist leer oder kein gültiges XML!"},
                          Case{"<root><fighters/></root>", "Die Datei enthält keinen Kampf!", nullptr},
                          Case{"<fight kr=\"2\"/>", nullptr, "Die Datei enthält keine Kämpfer!"}}) {
        const QString path =
            c.content ? dir.write(QStringLiteral("file.xml"), c.content) : dir.file(QStringLiteral("nichts.xml"));
        // Each file is tried with both buttons: Button7 loads into the fight and Button8 imports
        // templates. Each button gets its own file answer and message recorder.
        for (QPushButton *b : {tab->Button7, tab->Button8}) {
            const char *message = b == tab->Button7 ? c.fightMessage : c.templatesMessage;
            platform::dialogs::ScopedFileDialogRecorder files;
            files.answers = {{.fileName = path, .filterIndex = 0}};
            ScopedDialogRecorder rec;
            b->click();
            if (!message) {
                // gtest evaluates the streamed text only when the check fails. requests[0] is
                // therefore read only when a message did appear.
                EXPECT_TRUE(rec.requests.isEmpty()) << rec.requests[0].text.toStdString();
                continue;
            }
            ASSERT_EQ(rec.requests.size(), 1) << message;
            EXPECT_EQ(rec.requests[0].text, QString::fromUtf8(message));
        }
    }
    // None of the bad files changed the fight, the list, or the file on disk.
    EXPECT_EQ(tab->panelCount(), 0);
    EXPECT_EQ(listNames(), (QStringList{"Ork", "Goblin", "Wolf"}));
    EXPECT_EQ(fileNames(), listNames());
}

TEST_F(Column, ImportAddsNewNamesOnlyAndABadEntryKeepsWhatCameBefore)
{
    // ORK clashes with Ork and is skipped. The capitalised Fighter element is still read, so Troll
    // is imported. The later "troll" clashes with that new Troll. Kaputt's LeP "viel" cannot be
    // read, which stops the import, so Oger after it is never reached.
    const QString import = dir.write(QStringLiteral("import.xml"), R"(<?xml version="1.0" encoding="utf-8"?>
<fighters>
<fighter name="ORK"><lep>1</lep><aup>1</aup><weapon at="1" pa="1" tp="1W6">Faust</weapon><ini>1</ini><rs>0</rs><ws>1</ws></fighter>
<Fighter name="Troll"><lep>60</lep><aup>50</aup><weapon at="14" pa="6" tp="2W6+6">Keule</weapon><ini>8</ini><rs>3</rs><ws>12</ws><aktionen>-6</aktionen></Fighter>
<fighter name="troll"><lep>2</lep><aup>2</aup><weapon at="2" pa="2" tp="1W6">Faust</weapon><ini>2</ini><rs>0</rs><ws>2</ws></fighter>
<fighter name="Kaputt"><lep>viel</lep><aup>2</aup><weapon at="2" pa="2" tp="1W6">Faust</weapon><ini>2</ini><rs>0</rs><ws>2</ws></fighter>
<fighter name="Oger"><lep>40</lep><aup>40</aup><weapon at="12" pa="8" tp="2W6">Keule</weapon><ini>9</ini><rs>2</rs><ws>10</ws></fighter>
</fighters>
)");
    platform::dialogs::ScopedFileDialogRecorder files;
    files.answers = {{.fileName = import, .filterIndex = 1}};
    {
        ScopedDialogRecorder rec;
        testsupport::clickThroughWindow(tab->Button8);
        ASSERT_EQ(rec.requests.size(), 1);
        EXPECT_EQ(rec.requests[0].type, platform::dialogs::MsgType::Error);
        // The error names the entry that could not be read.
        EXPECT_TRUE(rec.requests[0].text.contains(QStringLiteral("Kaputt"))) << rec.requests[0].text.toStdString();
    }
    ASSERT_EQ(files.requests.size(), 1);
    EXPECT_EQ(files.requests[0].title, QStringLiteral("Kämpfer laden..."));
    // What was imported before the bad entry stays, in memory and on disk, appended in file order.
    EXPECT_EQ(listNames(), (QStringList{"Ork", "Goblin", "Wolf", "Troll"}));
    EXPECT_EQ(databaseNames(), listNames());
    EXPECT_EQ(fileNames(), listNames());
    platform::XmlDocument d;
    EXPECT_STREQ(fileTemplate(d, "Troll").child("aktionen").text().get(), "-6");

    // Only names that are there already: nothing added, no message, and the
    // file is still written.
    QFile::remove(userFile);
    const QString known = dir.write(QStringLiteral("known.xml"), R"(<root><fighters>
<fighter name="wolf"><lep>2</lep><aup>2</aup><weapon at="2" pa="2" tp="1W6">Faust</weapon><ini>2</ini><rs>0</rs><ws>2</ws></fighter>
</fighters></root>)");
    // This file nests the fighters under a root element, unlike the bare fighters root above. Both
    // forms are read.
    files.answers = {{.fileName = known, .filterIndex = 0}};
    {
        ScopedDialogRecorder rec;
        tab->Button8->click();
        EXPECT_TRUE(rec.requests.isEmpty());
    }
    EXPECT_EQ(fileNames(), (QStringList{"Ork", "Goblin", "Wolf", "Troll"}));
}

// ---------------------------------------------------------------------------
// The extra-action menu

TEST_F(Column, TheActionMenuShowsTheListsValuesAndDropsItsTemporaryItems)
{
    fighttest::ScriptedDialogs dialogs;
    // The scripted add-action dialog returns the entered value as a negative inimod, with mrOk.
    // Entering 0 yields 0, which is not kept.
    for (int entered : {2, 12, 0}) {
        dialogs.onAddAction = [entered](int &inimod) {
            inimod = -entered;
            return int(platform::dialogs::mrOk);
        };
        withActionMenu([&](QMenu *m) { item(m, QStringLiteral("&Hinzufügen..."))->trigger(); });
    }
    // An entered 0 is no extra action.
    EXPECT_EQ(tab->mainActions(), (QList<int>{-2, -12}));
    withActionMenu([&](QMenu *m) { item(m, QStringLiteral("INI - &4"))->trigger(); });
    // The list stays ordered from the value nearest zero downwards. Adding -4 to {-2, -12} gives
    // {-2, -4, -12}.
    EXPECT_EQ(tab->mainActions(), (QList<int>{-2, -4, -12}));

    // While open, the menu shows its fixed items for 4 and 8. It adds temporary items for the
    // list's other values, -2 and -12, placed before the separator. Ticked values are marked by
    // items() with " +".
    const QStringList expected = {"INI - &4 +", "INI - &8", "INI - &2 +", "INI - 12 +", "-", "&Hinzufügen..."};
    for (int round = 0; round < 2; ++round) {
        QStringList shown;
        withActionMenu([&](QMenu *m) {
            shown = items(m);
            QTest::keyClick(m, Qt::Key_Escape);
        });
        EXPECT_EQ(shown, expected) << "opening " << round + 1;
        // Once closed, the temporary items are gone. The second opening proves they do not pile
        // up.
        EXPECT_EQ(items(tab->PopupMenu1), (QStringList{"INI - &4 +", "INI - &8", "-", "&Hinzufügen..."}));
    }

    // A temporary item unticks itself and leaves the list.
    withActionMenu([&](QMenu *m) { item(m, QStringLiteral("INI - 12"))->trigger(); });
    EXPECT_EQ(tab->mainActions(), (QList<int>{-2, -4}));
    withActionMenu([&](QMenu *m) { item(m, QStringLiteral("INI - &4"))->trigger(); });
    EXPECT_EQ(tab->mainActions(), (QList<int>{-2}));
    // The dialog opened once for each "&Hinzufügen...", including the entry of 0.
    EXPECT_EQ(dialogs.opened, (QStringList{"action", "action", "action"}));
}

} // namespace
