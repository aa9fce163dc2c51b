// The combatant panel: its commands with their change events, the dialogs
// they open (scripted here), the snapshot load and the export.

#include "components/htmlabel.h"
#include "fight/fighter.h"
#include "fight/fighterdialogs.h"
#include "platform/balloonhint.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/filedialogs.h"
#include "platform/xmldoc.h"
#include "scripteddialogs.h"
#include "testsupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using platform::dialogs::mrCancel;
using platform::dialogs::mrNo;
using platform::dialogs::mrOk;
using platform::dialogs::mrYes;

namespace {

using fighttest::ScriptedDialogs;

// A selected panel with a weapon, WS 6 and 30 LeP; every event it fires is
// logged. Its owner runs each change it is handed and logs "edit" when the
// change changed the combatant, "same" when it left it as it was.
class Panel : public ::testing::Test {
protected:
    // Each row of the Command table and each Panel test starts from this combatant. The owner
    // handler here stands in for the fight: it applies the change and reports whether anything in
    // the whole internal data moved.
    void SetUp() override
    {
        f.setKname(QStringLiteral("Alrik"));
        f.setLeP(30);
        f.setLePMax(30);
        f.setAuP(30);
        f.setAuPMax(30);
        f.setWeapon(
            TFighterWeapon{.name = QStringLiteral("Schwert"), .tp = QStringLiteral("1W6+4"), .at = 12, .pa = 10});
        f.setWS(6);
        f.setSelected(true);
        // Logs "select" so tests can check that a command on an unselected panel selects it before
        // its change.
        f.onSelect = [this](TFighter *s) { log(s, "select"); };
        // The return value tells the panel whether the change had an effect; the "same" entries in
        // the tables are the cases where it returns false.
        f.onEdit = [this](TFighter *s, const fight::CombatantChange &change) {
            const TFighterInternalData before = f.CreateInternalData();
            // The change runs against f.model(), the combatant the panel shows. A default Step is
            // enough because the test only compares the data before and after.
            change(f.model(), fight::Step{});
            const bool changed = !(f.CreateInternalData() == before);
            log(s, changed ? "edit" : "same");
            // Labels are refreshed after the change, as the panel itself would do, so label checks
            // made after a command see the new values.
            f.RefreshAllLabels();
            return changed;
        };
    }

    // Checks that every event comes from the fixture's own panel. A test that builds a second
    // TFighter gives it its own handlers.
    void log(TFighter *sender, const char *what)
    {
        EXPECT_EQ(sender, &f);
        events.append(QLatin1String(what));
    }

    // Joins with spaces and then clears, so each check sees only the events since the previous
    // call. For example, a command on an unselected panel yields "select edit".
    QString takeEvents()
    {
        const QString s = events.join(u' ');
        events.clear();
        return s;
    }

    TFighter f;
    // These are the scripted dialogs the panel opens.
    // TheProgramsSaveDialogIsDrivenThroughItsWindow reinstalls this object after its one use of
    // the program's own dialogs.
    ScriptedDialogs dialogs;
    QStringList events;
};

// ---------------------------------------------------------------------------
// Commands: each hands its owner one change, the dialogs it opens included.

struct CommandCase {
    // This is printed by operator<< as the name of the row.
    const char *what;
    std::function<void(TFighter &, ScriptedDialogs &)> act;
    // These are the expected owner events, space-joined as takeEvents returns them.
    const char *events;
    // These are the dialogs the command opened, joined with '|'. It is empty when the command
    // opens none.
    const char *opened;
};

// Lets gtest print a failing row by its description instead of by its bytes.
std::ostream &operator<<(std::ostream &os, const CommandCase &c)
{
    return os << c.what;
}

class Command : public Panel, public ::testing::WithParamInterface<CommandCase> {};

// Each row starts with one status, Blitz with 3 actions, and one ticked extra action at -4. Status
// index 0 and the -4 action therefore exist for the edit, delete and tick-off rows.
TEST_P(Command, HandsItsOwnerOneChange)
{
    const CommandCase &c = GetParam();
    // There is only this one status, so editStatusCommand(1) in "status edit of no effect"
    // addresses no entry and opens no dialog.
    f.AddStatus(makeStatus(QStringLiteral("Blitz"), 3));
    // This -4 ticked action is what "extra action ticked off" removes. The -7 row finds nothing to
    // remove, and its change is "same".
    f.AddAction(-4, true);
    // Clears the events from the two setup calls above, so only the command's own events are
    // compared.
    takeEvents();
    c.act(f, dialogs);
    EXPECT_EQ(takeEvents(), QString::fromUtf8(c.events));
    EXPECT_EQ(dialogs.opened.join(u'|'), QString::fromUtf8(c.opened));
}

// Builds a zone-dialog script that puts the requested number of wounds into the given zone and
// confirms. On the full zone, where setWound(3, 255) has already logged one edit, the added wound
// leaves the combatant unchanged, hence "edit same".
const auto placeIn = [](int zone) {
    return [zone](fight::Combatant &p, int wcount) {
        p.addWounds(zone, wcount);
        return int(mrOk);
    };
};
// Answers "no" without placing anything. The wound command still hands over a change, but it is
// one with no effect.
const auto noZone = [](fight::Combatant &, int) { return int(mrNo); };

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Command, ::testing::Values(
    CommandCase{"one more wound, placed",
                [](TFighter &p, ScriptedDialogs &d) { d.onWoundZone = placeIn(2); p.addWoundCommand(); },
                "edit", "zone 1"},
    CommandCase{"one more wound, no zone chosen",
                [](TFighter &p, ScriptedDialogs &d) { d.onWoundZone = noZone; p.addWoundCommand(); },
                "same", "zone 1"},
    CommandCase{"one more wound on a full zone",
                [](TFighter &p, ScriptedDialogs &d) { p.setWound(3, 255); d.onWoundZone = placeIn(3); p.addWoundCommand(); },
                "edit same", "zone 1"},
    CommandCase{"wound counts changed",
                [](TFighter &p, ScriptedDialogs &d) {
                    // Sets zone 6 to 2 in the counts dialog. mrNo ends the dialog without asking
                    // for a further wound.
                    d.onEditWounds = [](fight::Combatant &q) { q.setWound(6, 2); return int(mrNo); };
                    p.editWoundsCommand(QPoint(5, 5)); },
                "edit", "counts"},
    CommandCase{"wound counts left as they were",
                [](TFighter &p, ScriptedDialogs &d) {
                    // Zone 6 is already 0, so writing 0 again produces a change that leaves the
                    // combatant as it was.
                    d.onEditWounds = [](fight::Combatant &q) { q.setWound(6, 0); return int(mrNo); };
                    p.editWoundsCommand(QPoint(5, 5)); },
                "same", "counts"},
    CommandCase{"wound counts: plus asks for one more",
                [](TFighter &p, ScriptedDialogs &d) {
                    // mrYes plays the plus button: the counts dialog hands on to the zone dialog,
                    // and both appear in the opened list.
                    d.onEditWounds = [](fight::Combatant &) { return int(mrYes); };
                    d.onWoundZone = placeIn(1);
                    p.editWoundsCommand(QPoint(5, 5)); },
                "edit", "counts|zone 1"},
    CommandCase{"wound counts: plus, then no zone",
                [](TFighter &p, ScriptedDialogs &d) {
                    // Both dialogs open but the zone dialog places nothing, so the single change
                    // reports "same".
                    d.onEditWounds = [](fight::Combatant &) { return int(mrYes); };
                    d.onWoundZone = noZone;
                    p.editWoundsCommand(QPoint(5, 5)); },
                "same", "counts|zone 1"},
    CommandCase{"new status confirmed",
                [](TFighter &p, ScriptedDialogs &d) {
                    // The dialog replaces the new status with its own entry and confirms.
                    d.onStatus = [](TStatus &s) { s = makeStatus(QStringLiteral("am Boden"), 2); return int(mrOk); };
                    p.addStatusCommand(); },
                "edit", "new status"},
    CommandCase{"new status cancelled",
                [](TFighter &p, ScriptedDialogs &d) { d.onStatus = [](TStatus &) { return int(mrCancel); }; p.addStatusCommand(); },
                "same", "new status"},
    CommandCase{"status edited",
                [](TFighter &p, ScriptedDialogs &d) { d.onStatus = [](TStatus &s) { s.aktionen = 9; return int(mrOk); }; p.editStatusCommand(0); },
                "edit", "edit status Blitz"},
    CommandCase{"status edit cancelled",
                [](TFighter &p, ScriptedDialogs &d) { d.onStatus = [](TStatus &) { return int(mrCancel); }; p.editStatusCommand(0); },
                "same", "edit status Blitz"},
    CommandCase{"status edit of no effect",
                [](TFighter &p, ScriptedDialogs &) { p.editStatusCommand(1); },
                "same", ""},
    CommandCase{"status deleted",
                [](TFighter &p, ScriptedDialogs &) { p.deleteStatusCommand(0); },
                "edit", ""},
    CommandCase{"count-down",
                [](TFighter &p, ScriptedDialogs &) { p.countDownCommand(false); },
                "edit", ""},
    CommandCase{"count-down without effects",
                [](TFighter &p, ScriptedDialogs &) { p.deleteStatusCommand(0); p.countDownCommand(false); },
                "edit", ""},
    CommandCase{"extra action ticked on",
                [](TFighter &p, ScriptedDialogs &) { p.extraActionCommand(-8, false); },
                "edit", ""},
    CommandCase{"extra action ticked off",
                [](TFighter &p, ScriptedDialogs &) { p.extraActionCommand(-4, true); },
                "edit", ""},
    CommandCase{"ticked off, but already gone",
                [](TFighter &p, ScriptedDialogs &) { p.extraActionCommand(-7, true); },
                "same", ""},
    CommandCase{"extra action from the dialog",
                [](TFighter &p, ScriptedDialogs &d) { d.onAddAction = [](int &v) { v = -3; return int(mrOk); }; p.addExtraActionCommand(QPoint()); },
                "edit", "action"},
    CommandCase{"extra action the panel has",
                [](TFighter &p, ScriptedDialogs &d) { d.onAddAction = [](int &v) { v = 0; return int(mrOk); }; p.addExtraActionCommand(QPoint()); },
                "same", "action"},
    CommandCase{"extra action cancelled",
                [](TFighter &p, ScriptedDialogs &d) { d.onAddAction = [](int &) { return int(mrCancel); }; p.addExtraActionCommand(QPoint()); },
                "same", "action"}));
// clang-format on

TEST_F(Panel, DamagePlacesTheWoundsItCauses)
{
    // The inner zone-dialog roll lowers LeP again. Trace: 30 - 13 = 17 after the hit, then 17 - 4
    // = 13. Both wounds go to zone 2, and each chest wound costs 1 AT, so weapon AT 12 becomes 10.
    int asked = 0;
    dialogs.onWoundZone = [&](fight::Combatant &p, int wcount) {
        asked = wcount;
        // The zone dialog's SP roll deals damage without further wounds.
        p.hit(4, tpk_SP, false, 0);
        p.addWounds(2, wcount);
        return int(mrOk);
    };
    // A hit of 13 SP on WS 6 asks the zone dialog for 2 wounds.
    f.hit(13, tpk_SP, true, 0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(f.LeP(), 13);
    EXPECT_EQ(f.Wunden()[2], 2);
    EXPECT_EQ(f.actAT(), 10);
    EXPECT_EQ(takeEvents(), QStringLiteral("edit")); // the damage and its wounds: one change

    // 13 - 6 = 7 LeP, and the dialog count stays at the one opening from the first hit.
    f.hit(6, tpk_SP, true, 0); // no wound: no dialog
    EXPECT_EQ(dialogs.opened.size(), 1);
    EXPECT_EQ(f.LeP(), 7);
    EXPECT_EQ(takeEvents(), QStringLiteral("edit"));
}

TEST_F(Panel, CountDownShowsTheEndMessages)
{
    TStatus a = makeStatus(QStringLiteral("Blitz"), 1);
    a.endmsg = QStringLiteral("Blitz ist vorbei");
    TStatus b = makeStatus(QStringLiteral("Zaubern"), 1);
    b.endmsg = QStringLiteral("Zauber <Paralysis> fertig gezaubert!");
    f.AddStatus(a);
    f.AddStatus(b);
    f.AddStatus(makeStatus(QStringLiteral("am Boden"), 2));
    f.countDownCommand(false);
    EXPECT_TRUE(f.component<platform::TBalloonHint>("BalloonHint1")->Showing());
    EXPECT_EQ(f.component<platform::TBalloonHint>("BalloonHint1")->Title(), QStringLiteral("Statusänderungen  "));
    // The balloon is anchored at the name line, mapped to screen coordinates.
    EXPECT_EQ(f.component<platform::TBalloonHint>("BalloonHint1")->Anchor(), f.mapToGlobal(TFighter::kNameLinePos));
    EXPECT_EQ(f.component<platform::TBalloonHint>("BalloonHint1")->Description(),
              QStringLiteral("Blitz ist vorbei\r\nZauber <Paralysis> fertig gezaubert!  "));
    ASSERT_EQ(f.statusList().size(), 1u);
    EXPECT_EQ(f.statusList()[0].aktionen, 1);

    // The last one ends without a message: the balloon goes.
    f.countDownCommand(false);
    EXPECT_FALSE(f.component<platform::TBalloonHint>("BalloonHint1")->Showing());
    EXPECT_TRUE(f.statusList().empty());
}

TEST_F(Panel, MouseHandlingSelectsAnUnselectedPanelAndHidesTheBalloon)
{
    // The panel is selected, so the mouse handling fires no select event and only hides the
    // balloon.
    f.ShowBalloon(QStringLiteral("T"), QStringLiteral("x"), TFighter::kNameLinePos);
    f.commonMouseHandling();
    EXPECT_EQ(takeEvents(), QString());
    EXPECT_FALSE(f.component<platform::TBalloonHint>("BalloonHint1")->Showing());

    f.setSelected(false);
    f.AddStatus(makeStatus(QStringLiteral("Blitz"), 2));
    takeEvents();
    // With true, the panel first runs the mouse handling, which selects the unselected panel, and
    // only then hands over the count-down change.
    f.countDownCommand(true); // as the button: the mouse handling first
    EXPECT_EQ(takeEvents(), QStringLiteral("select edit"));
}

TEST_F(Panel, LoadingASnapshotReplacesActionsAndStatusAndRetiresOldActions)
{
    f.AddAction(-4, true);
    QList<TAktion *> list;
    f.AddActions(list);
    TAktion *const old = list[1];
    ASSERT_EQ(old->combatant, &f.model());

    TFighterInternalData d = f.CreateInternalData();
    // These values are kept as loaded: LeP -4 and also AuP -2, although setAuP clamps below 0 to
    // 0.
    d.LeP = -4;
    d.AuP = -2;
    // Of these three entries, the load keeps only the first two, as the read-back ActionArray
    // shows.
    d.ActionArray = {{0, false}, {-8, true}, {-8, false}};
    d.StatusArray = {makeStatus(QStringLiteral("Zaubern"), 5), makeStatus(QStringLiteral("am Boden"), 2)};
    takeEvents();
    f.LoadFromInternalData(d);
    // The whole load reaches the owner as a single change.
    EXPECT_EQ(takeEvents(), QStringLiteral("edit"));
    EXPECT_EQ(f.LeP(), -4);
    EXPECT_EQ(f.AuP(), -2);
    EXPECT_TRUE(old->isRemoved());
    EXPECT_EQ(old->combatant, &f.model()); // still valid until the list's rebuild
    ASSERT_EQ(f.actionList().size(), 2u);
    EXPECT_EQ(f.actionList()[1]->inimod, -8);
    // "am Boden" is the front entry, although it was loaded second.
    EXPECT_EQ(f.statusList().front().name, QStringLiteral("am Boden"));
    EXPECT_EQ(f.CreateInternalData().ActionArray, (QList<TAktionInternal>{{0, false}, {-8, true}}));
}

TEST_F(Panel, FromATemplate)
{
    TFighterData t;
    t.setName(QStringLiteral("Ork"));
    t.setLepMax(28);
    t.setLep(28);
    t.setIni(9);
    t.addAction(-4);
    TFighter p;
    int iniChanges = 0;
    p.onIniChange = [&](TFighter *) { ++iniChanges; };
    p.LoadFromFighterData(t);
    EXPECT_EQ(p.kname(), QStringLiteral("Ork"));
    EXPECT_EQ(p.property("actIni").toInt(), 9);
    EXPECT_EQ(p.actionList().size(), 2u);
    // The INI change handler is a counter here, so a load that touched INI several times would
    // show a higher number.
    EXPECT_EQ(iniChanges, 1); // alone, the panel shows the change once
}

// A panel of the fight tab shows a combatant the fight holds: it reads and
// changes that one, and after keepCopy a copy of its own.
TEST_F(Panel, ShowsACombatantHeldElsewhere)
{
    fight::Combatant held;
    held.setKname(QStringLiteral("Alrik"));
    held.setLePMax(30);
    held.setLeP(30);
    TFighter p(held);
    EXPECT_EQ(&p.model(), &held);
    EXPECT_TRUE(p.component<THTMLabel>("HTMLabel1")->plainText().contains(QStringLiteral("Alrik")));
    p.setLeP(12);
    EXPECT_EQ(held.LeP(), 12);

    // From here on the panel works on its own copy. held keeps LeP 12, while the copy starts from
    // the held values, name included.
    p.keepCopy();
    p.setLeP(5);
    EXPECT_EQ(held.LeP(), 12);
    EXPECT_EQ(p.LeP(), 5);
    EXPECT_EQ(p.kname(), QStringLiteral("Alrik"));
}

TEST_F(Panel, SettersClampEnduranceAndAstralPointsOnly)
{
    f.setAuP(-3);
    f.setAsP(-1);
    f.setLeP(-3);
    EXPECT_EQ(f.AuP(), 0);
    EXPECT_EQ(f.AsP(), 0);
    EXPECT_EQ(f.LeP(), -3);
    takeEvents();
    f.setRS(4);
    f.setIniDice(7);
    f.setIniMod(2);
    EXPECT_EQ(takeEvents(), QStringLiteral("edit edit edit")); // each a change
    // The INI base is never set in this fixture, so actIni is 7 + 2 = 9.
    EXPECT_EQ(f.actIni(), 9);
}

// ---------------------------------------------------------------------------
// Export

class Export : public Panel {
protected:
    // Builds a path inside the test's temporary directory.
    QString target(const char *name) const { return dir.file(QLatin1String(name)); }

    // The file name the user picks, with the filter.
    void pick(const QString &name, int filter)
    {
        // Captures by value because the script is called later, during Exportieren1Click, after
        // this function has returned.
        dialogs.onExportName = [=](const QString &, int &index) {
            index = filter;
            return name;
        };
    }

    testsupport::TempDir dir;
    // Records message dialogs and supplies their answers in order. An empty requests list means no
    // question was asked.
    platform::dialogs::ScopedDialogRecorder recorder;
};

TEST_F(Export, WritesOneCombatantAndSaysSo)
{
    f.AddStatus(makeStatus(QStringLiteral("Blitz"), 3));
    takeEvents();
    pick(target("alrik"), 0);
    f.Exportieren1Click();
    EXPECT_EQ(dialogs.opened, QStringList{"save Alrik.xml"});
    EXPECT_TRUE(recorder.requests.isEmpty());
    EXPECT_EQ(f.component<platform::TBalloonHint>("BalloonHint1")->Title(), QStringLiteral("Exportieren"));
    EXPECT_EQ(f.component<platform::TBalloonHint>("BalloonHint1")->Description(),
              QStringLiteral("Die Datei alrik.xml wurde gespeichert. "));
    // The success balloon is anchored at the LeP bar, unlike the count-down messages, which use
    // the name line.
    EXPECT_EQ(f.component<platform::TBalloonHint>("BalloonHint1")->Anchor(), f.mapToGlobal(TFighter::kLePBarPos));

    platform::XmlDocument doc;
    doc.loadFromFile(target("alrik.xml"));
    EXPECT_EQ(doc.encoding(), QStringLiteral("utf-8"));
    // The file holds one "fight" root and exactly one "fighterdata" child, which reads back equal
    // to the panel's internal data.
    const pugi::xml_node root = doc.documentElement();
    EXPECT_STREQ(root.name(), "fight");
    EXPECT_FALSE(root.first_attribute()); // no round counter
    TFighterInternalData back;
    back.ReadFromXML(root.child("fighterdata"));
    EXPECT_FALSE(root.child("fighterdata").next_sibling());
    EXPECT_EQ(back, f.CreateInternalData());
    EXPECT_EQ(takeEvents(), QString()); // exporting changes nothing
}

TEST_F(Export, TheSuggestedNameHoldsOnlyWhatFileNamesMay)
{
    f.setKname(QStringLiteral("Ork 1/2: \"Boss\" <alt>?"));
    pick(QString(), 0);
    f.Exportieren1Click();
    EXPECT_EQ(dialogs.opened, QStringList{"save Ork 1_2_ _Boss_ _alt__.xml"});
}

TEST_F(Export, AnExistingFileIsOverwrittenOnlyAfterYes)
{
    const QString file = dir.write(QStringLiteral("Alrik.xml"), "alt");
    pick(file, 0);
    recorder.answers = {mrNo};
    f.Exportieren1Click();
    ASSERT_EQ(recorder.requests.size(), 1);
    EXPECT_EQ(recorder.requests[0].text, QStringLiteral("Die Datei \"Alrik.xml\" existiert bereits. Überschreiben?"));
    EXPECT_EQ(recorder.requests[0].buttons, platform::dialogs::mbYesNo);
    EXPECT_EQ(testsupport::readFile(file), QByteArray("alt"));
    EXPECT_FALSE(f.component<platform::TBalloonHint>("BalloonHint1")->Showing());

    recorder.answers = {mrYes};
    f.Exportieren1Click();
    EXPECT_TRUE(testsupport::readFile(file).startsWith("<?xml"));
    EXPECT_TRUE(f.component<platform::TBalloonHint>("BalloonHint1")->Showing());
}

TEST_F(Export, CancelWritesNothingAFailedWriteRaisesAndKeepsTheOldFile)
{
    pick(QString(), 0);
    f.Exportieren1Click();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // "Alle Dateien" takes the name as typed: here a folder, which no file
    // can replace.
    QDir(dir.path()).mkdir(QStringLiteral("ziel"));
    pick(target("ziel"), 1);
    // The existing path triggers the overwrite question, and Yes lets the write go ahead. The
    // write fails on the folder and raises EInOutError. The folder survives and no success balloon
    // appears.
    recorder.answers = {mrYes};
    EXPECT_THROW(f.Exportieren1Click(), platform::EInOutError);
    EXPECT_TRUE(QFileInfo(target("ziel")).isDir());
    EXPECT_FALSE(f.component<platform::TBalloonHint>("BalloonHint1")->Showing());
}

TEST_F(Export, TheProgramsSaveDialogIsDrivenThroughItsWindow)
{
    // The program's own dialog, this once.
    fight::setFighterDialogs(nullptr);
    const auto previous = platform::dialogs::setFileInterceptor({});
    QString seen;
    QStringList filters;
    QTimer timer;
    // A zero-interval timer fires from the event loop that the modal dialog runs, which lets the
    // test act on the dialog while Exportieren1Click is blocked in it.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Until the dialog is up there is no modal QFileDialog, and the timer just fires again.
        auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        // Stopped first so that the click below is sent only once, even if another modal widget
        // follows.
        timer.stop();
        filters = dlg->nameFilters();
        auto *edit = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        seen = edit->text();
        edit->setText(target("export"));
        QPushButton *save = dlg->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save);
        ASSERT_NE(save, nullptr);
        // The Save button's centre is mapped into dialog coordinates, and the click is sent to the
        // dialog's window.
        QTest::mouseClick(dlg->windowHandle(), Qt::LeftButton, {}, save->mapTo(dlg, save->rect().center()));
    });
    timer.start();
    f.Exportieren1Click();
    fight::setFighterDialogs(&dialogs);
    platform::dialogs::setFileInterceptor(previous);
    EXPECT_EQ(seen, QStringLiteral("Alrik.xml"));
    EXPECT_EQ(filters, (QStringList{"XML-Dateien (*.xml)", "Alle Dateien (*)"}));
    // The typed "export" had ".xml" added by the XML filter, which is the first of the two
    // filters.
    EXPECT_TRUE(QFileInfo::exists(target("export.xml")));
    EXPECT_EQ(f.component<platform::TBalloonHint>("BalloonHint1")->Description(),
              QStringLiteral("Die Datei export.xml wurde gespeichert. "));
}

} // namespace
