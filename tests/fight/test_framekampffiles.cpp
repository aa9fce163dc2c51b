// The fight tab's fight files: a new fight, loading and saving through the
// shortcuts and the buttons of the left strip, with the file dialogs and
// questions answered. Driven offscreen with QTest.

#include "components/flowscrollbox.h"
#include "components/pngspeedbutton.h"
#include "core/fighterdata.h"
#include "fight/combatant.h"
#include "fight/fighter.h"
#include "fight/fightfiles.h"
#include "fight/framekampf.h"
#include "fighttestsupport.h"
#include "fight/inilistbox.h"
#include "platform/dialogs.h"
#include "platform/filedialogs.h"
#include "platform/fileio.h"
#include "testsupport.h"
#include "widgettestsupport.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

using platform::dialogs::FileAnswer;
using platform::dialogs::FileRequest;
using platform::dialogs::mrNo;
using platform::dialogs::mrYes;
using platform::dialogs::MsgType;

// The confirmation text shown before the current fighters are removed; the tests compare the
// recorded message texts against it, both for a new fight and for a load into a tab that still has
// panels.
const char *const kQuestion = "Alle aktuellen Kämpfer werden entfernt. Fortfahren?";

using fight::Combatant;
using fighttest::tmpl;

// Each test gets its own tab, shown at 1000x600, plus a temporary folder and two recorders. The
// recorders capture every message box and file dialog and answer them from their queued answers. A
// file dialog with no answer queued ends as cancelled.
class FightFilesTab : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh tab per test, so panel numbering, rounds and the undo stack start from nothing
        // each time.
        tab = std::make_unique<TframeKampf>();
        tab->resize(1000, 600);
        tab->show();
        // Made the active window so that the key clicks sent by ctrl() reach the tab as they would
        // in the user's window.
        QApplication::setActiveWindow(tab.get());
    }

    void TearDown() override
    {
        // The tab goes first, then the deferred deletes are flushed, so panels removed with
        // deleteLater are gone before the next test builds its tab.
        tab.reset();
        // Flushing for every receiver (nullptr) also catches panels the tab handed to deleteLater
        // during the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Builds the fighter from the shared template with AuP 32 and AsP 12; extra is passed on to
    // tmpl unchanged. The TFighterData lives only for the AddFighter call.
    void add(const QString &name, int ini, QList<int> extra = {})
    {
        // Designated initializers set only these two values; the template supplies the rest.
        const TFighterData d = tmpl(name, ini, std::move(extra), {.aup = 32, .asp = 12});
        tab->AddFighter(&d);
    }

    // Ctrl with the key, pressed where the user's focus is: on the panels.
    void ctrl(Qt::Key key) { QTest::keyClick(tab->FlowScrollBox1, key, Qt::ControlModifier); }

    // The next file dialog chooses this file (with the XML filter unless said).
    void choose(const QString &file, int filter = 0) { files.answers.append(FileAnswer{file, filter}); }

    // The panels as they stand: objects and snapshots.
    QList<QWidget *> panelObjects() const { return tab->panels(); }
    // One CreateInternalData per panel in panel order, so comparing two vectors compares the whole
    // state of the fight, panel by panel.
    std::vector<TFighterInternalData> snapshots() const
    {
        std::vector<TFighterInternalData> out;
        for (int i = 0; i < tab->panelCount(); ++i)
            out.push_back(tab->panel(i)->CreateInternalData());
        return out;
    }

    // The texts of all recorded message boxes in the order they were shown, so a test can compare
    // the whole sequence at once.
    QStringList messages() const
    {
        QStringList l;
        for (const auto &r : msgs.requests)
            l.append(r.text);
        return l;
    }

    // A fight of three with changes of every kind, in round 3.
    void playSomeRounds()
    {
        // Three fighters added in this order become panels 0, 1 and 2; panel(1) below is therefore
        // the Ork.
        add(QStringLiteral("Alrik"), 14, {-8});
        add(QStringLiteral("Ork"), 10);
        add(QStringLiteral("Wolf"), 12, {3, -4});
        // The round counter starts at 1, so two new rounds leave it at 3, which the round-trip
        // test asserts before saving.
        tab->NeueKRClick(nullptr);
        tab->NeueKRClick(nullptr);
        TFighter *ork = tab->panel(1);
        // Negative amounts lower the values, so the saved state differs from the template in LeP,
        // AuP and wounds.
        ork->setLeP(-4);
        ork->setAuP(-2);
        ork->addWounds(3, 2);
        // Every field of the status is set, and the end message holds double quotes, so a save and
        // load must carry quoted text through the XML unchanged.
        ork->AddStatus(TStatus{.name = QStringLiteral("Betäubt"),
                               .aktionen = 2,
                               .inimod = 1,
                               .atmod = 2,
                               .pamod = 2,
                               .canfight = false,
                               .endmsg = QStringLiteral("Wieder \"wach\"."),
                               .zfw = 0,
                               .zfp = 0});
        // Two actions taken leave the initiative list's current row at 2, which the round-trip
        // test checks is restored.
        tab->NextActionClick(nullptr); // Wolf 15 acts
        tab->NextActionClick(nullptr); // Alrik 14 acts
    }

    // Owned here so TearDown can destroy the tab before the recorders and the temporary folder go
    // away.
    std::unique_ptr<TframeKampf> tab;
    // A temporary folder, so saved files never touch a real location.
    testsupport::TempDir dir;
    // Message boxes are recorded, not shown, and answered from msgs.answers in order.
    platform::dialogs::ScopedDialogRecorder msgs;
    // File dialogs are recorded with their mode, title, filters and start folder, and answered
    // from files.answers.
    platform::dialogs::ScopedFileDialogRecorder files;
};

// ---------------------------------------------------------------------------
// Save, new fight, load

TEST_F(FightFilesTab, ASavedFightLoadsBackEqual)
{
    // Sets up a fight in round 3 with two actions taken, so the file carries more than the start
    // state.
    playSomeRounds();
    const std::vector<TFighterInternalData> before = snapshots();
    const QStringList listBefore = tab->ListBox2->Items();
    const int dueBefore = tab->ListBox2->actualRow();
    // These preconditions fail the test outright, so a wrong setup is not mistaken for a load that
    // restores the wrong round.
    ASSERT_EQ(tab->Label10->text(), QStringLiteral("Kampfrunde: 3"));
    ASSERT_EQ(dueBefore, 2); // Wolf and Alrik have acted

    // The name is typed without an extension; with the XML filter (0), the save adds ".xml".
    choose(dir.file(QStringLiteral("kampf")));
    ctrl(Qt::Key_S);
    ASSERT_EQ(files.requests.size(), 1);
    EXPECT_EQ(files.requests[0].mode, FileRequest::Save);
    EXPECT_EQ(files.requests[0].title, QStringLiteral("Kampf speichern..."));
    EXPECT_EQ(files.requests[0].filters, (QStringList{"XML-Dateien (*.xml)", "Alle Dateien (*)"}));
    // The file exists under "kampf.xml" only because the XML filter appended the extension.
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("kampf.xml")))); // the XML filter adds the extension
    EXPECT_TRUE(msgs.requests.isEmpty());

    // The new fight asks before removing the three panels; Yes lets it empty the tab.
    msgs.answers = {mrYes};
    ctrl(Qt::Key_N);
    EXPECT_EQ(messages(), QStringList{kQuestion});
    EXPECT_EQ(tab->panelCount(), 0);

    // The load must name the extended file, since the save wrote "kampf.xml".
    choose(dir.file(QStringLiteral("kampf.xml")));
    ctrl(Qt::Key_O);
    ASSERT_EQ(files.requests.size(), 2);
    EXPECT_EQ(files.requests[1].mode, FileRequest::Open);
    EXPECT_EQ(files.requests[1].title, QStringLiteral("Kampf laden..."));
    EXPECT_EQ(files.requests[1].filters, files.requests[0].filters);
    // After the new fight there are no panels, so the load asks nothing and the message list still
    // holds only the first question.
    EXPECT_EQ(messages(), QStringList{kQuestion}); // an empty fight is not asked about

    const std::vector<TFighterInternalData> after = snapshots();
    ASSERT_EQ(after.size(), before.size());
    // The index is streamed with each mismatch so a failure names the panel.
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << i;
    EXPECT_EQ(tab->Label10->text(), QStringLiteral("Kampfrunde: 3"));
    EXPECT_EQ(tab->ListBox2->Items(), listBefore);
    EXPECT_EQ(tab->ListBox2->actualRow(), dueBefore);
    EXPECT_EQ(tab->panel(2)->objectName(), QStringLiteral("fighter5"));
    // The loaded fight selects panel 2, the same panel index the saved fight had selected.
    EXPECT_EQ(tab->selectedIndex(), 2);
    // A load records nothing to take back.
    EXPECT_FALSE(tab->PngSpeedButton1->isEnabled());
    EXPECT_FALSE(tab->PngSpeedButton2->isEnabled());
}

// Every file dialog of the tab (save, load, "Datei laden...", import, a
// combatant's export) opens in the documents folder, never where the
// program's own files lie, and after a file was chosen where that one was.
TEST_F(FightFilesTab, EveryFileDialogStartsInTheDocumentsFolderThenWhereTheLastFileWas)
{
    // A home folder of its own with a Documents folder inside, so the expected start folder is
    // known.
    testsupport::TempDir home;
    QDir(home.path()).mkdir(QStringLiteral("Documents"));
    // ScopedHome points the home folder at the temporary one for the rest of the test.
    const testsupport::ScopedHome scopedHome(home.path());
    // Clears the remembered folder, so the first dialogs start as in a fresh run.
    platform::dialogs::forgetLastFolder();
    add(QStringLiteral("Alrik"), 10);
    // The trailing slash is part of the expected string, so the recorded start folder must match
    // it exactly.
    const QString docs = home.file(QStringLiteral("Documents/"));

    // Each dialog, cancelled unless a file is chosen for it.
    const std::vector<std::pair<const char *, std::function<void()>>> dialogs = {
        {"save", [&] { ctrl(Qt::Key_S); }},
        {"load", [&] { ctrl(Qt::Key_O); }},
        {"Datei laden...", [&] { testsupport::clickThroughWindow(tab->Button7); }},
        {"import", [&] { testsupport::clickThroughWindow(tab->Button8); }},
        {"export", [&] { tab->panel(0)->Exportieren1Click(); }},
    };
    // No answer is queued, so each dialog is cancelled after it is recorded.
    for (const auto &[what, open] : dialogs) {
        open();
        ASSERT_FALSE(files.requests.isEmpty()) << what;
        // takeLast removes the request just made, so each check reads only its own dialog's
        // folder.
        EXPECT_EQ(files.requests.takeLast().directory, docs) << what;
    }

    // A fight saved elsewhere: from then on every dialog opens there.
    choose(dir.file(QStringLiteral("kampf.xml")));
    // Saving into the temporary folder makes that folder the remembered one for every dialog that
    // follows.
    ctrl(Qt::Key_S);
    ASSERT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("kampf.xml"))));
    // Cleared so the loop below sees only the requests it makes itself.
    files.requests.clear();
    for (const auto &[what, open] : dialogs) {
        open();
        ASSERT_FALSE(files.requests.isEmpty()) << what;
        EXPECT_EQ(files.requests.takeLast().directory, dir.path()) << what;
    }

    // Without a documents folder, a new run starts in the home folder.
    QDir(docs).removeRecursively();
    platform::dialogs::forgetLastFolder();
    ctrl(Qt::Key_O);
    ASSERT_EQ(files.requests.size(), 1);
    EXPECT_EQ(files.requests[0].directory, home.path());
    // None of the dialogs led to a message, cancelled or not.
    EXPECT_TRUE(msgs.requests.isEmpty());
}

// "Datei laden..." adds a file's combatants at once; the tab then shows
// exactly what adding them one by one shows: the panels in their places,
// the last one selected and scrolled to as each was in its turn, the
// initiative list and its scrolling, the undo steps.
struct AddedFileCase {
    const char *what;
    QSize tabSize;
    int before;  // panels in the fight already
    int steps;   // next-action steps taken before the file comes
    int inFile;  // combatants in the file
    // -1 leaves the list with no row chosen.
    int listRow = -1; // the row chosen in the initiative list before
};

// Lets gtest print a case by its description instead of its raw bytes.
std::ostream &operator<<(std::ostream &os, const AddedFileCase &c)
{
    return os << c.what;
}

// Not the fixture: each case builds two tabs of its own and needs no shared tab.
class AddedFile : public ::testing::TestWithParam<AddedFileCase> {};

TEST_P(AddedFile, LooksAsAddingTheCombatantsOneByOne)
{
    const AddedFileCase &c = GetParam();
    testsupport::TempDir dir;
    std::vector<TFighterInternalData> inFile;
    // Names run F0, F1 and so on. Initiative is 5 + (i*7)%13, e.g. i=3 gives 5 + 21%13 = 13, and
    // every third combatant (i%3 == 0) gets {-4}.
    for (int i = 0; i < c.inFile; ++i) {
        Combatant one;
        one.LoadFromFighterData(tmpl(QStringLiteral("F%1").arg(i), 5 + (i * 7) % 13, i % 3 ? QList<int>{} : QList<int>{-4}));
        TFighterInternalData d = one.CreateInternalData();
        // For i%4 == 1 (i = 1, 5, 9, ...) the first action is marked not available, so the file
        // carries action state as well.
        if (i % 4 == 1)
            d.ActionArray[0].available = false;
        inFile.push_back(std::move(d));
    }
    // Pointers into inFile, which is not resized after this, so they stay valid for writeFight.
    std::vector<const TFighterInternalData *> order;
    for (const auto &d : inFile)
        order.push_back(&d);
    const QString file = dir.file(QStringLiteral("kampf.xml"));
    // Written as round 2. Only the combatants are compared below, since "Datei laden..." adds them
    // to a fight under way.
    fightfiles::writeFight(file, 2, order);

    // Builds both tabs the same way, so any difference comes only from how the file's combatants
    // are added.
    const auto prepared = [&] {
        auto tab = std::make_unique<TframeKampf>();
        tab->resize(c.tabSize);
        tab->show();
        for (int i = 0; i < c.before; ++i) {
            // Initiative 3 + (i*5)%17, e.g. i=4 gives 3 + 20%17 = 6, so the old panels spread over
            // the initiative list.
            const TFighterData d = tmpl(QStringLiteral("Alt%1").arg(i), 3 + (i * 5) % 17);
            tab->AddFighter(&d);
        }
        for (int i = 0; i < c.steps; ++i)
            tab->NextActionClick(nullptr);
        // -1 from the default leaves no row chosen.
        tab->ListBox2->setItemIndex(c.listRow);
        return tab;
    };
    std::unique_ptr<TframeKampf> atOnce = prepared();
    {
        // The recorder is scoped to the click, so it answers only this dialog and is gone before
        // the comparison.
        platform::dialogs::ScopedFileDialogRecorder files;
        files.answers.append(FileAnswer{file, 0});
        testsupport::clickThroughWindow(atOnce->Button7);
    }
    std::unique_ptr<TframeKampf> oneByOne = prepared();
    // The one-by-one tab reads the same file and adds each snapshot in file order.
    for (const auto &d : fightfiles::readFight(file).fighters)
        oneByOne->AddFighterSnapshot(d.get());

    // Lets pending layout and scroll events run in both tabs before geometry and scroll bars are
    // read.
    QApplication::processEvents();
    ASSERT_EQ(atOnce->panelCount(), c.before + c.inFile);
    EXPECT_EQ(atOnce->selectedIndex(), oneByOne->selectedIndex());
    for (int i = 0; i < atOnce->panelCount(); ++i) {
        EXPECT_EQ(atOnce->panel(i)->geometry(), oneByOne->panel(i)->geometry()) << i;
        EXPECT_EQ(atOnce->panel(i)->Selected(), oneByOne->panel(i)->Selected()) << i;
        EXPECT_EQ(atOnce->panel(i)->objectName(), oneByOne->panel(i)->objectName()) << i;
    }
    EXPECT_EQ(atOnce->FlowScrollBox1->verticalScrollBar()->value(), oneByOne->FlowScrollBox1->verticalScrollBar()->value());
    EXPECT_EQ(atOnce->FlowScrollBox1->horizontalScrollBar()->value(),
              oneByOne->FlowScrollBox1->horizontalScrollBar()->value());
    EXPECT_EQ(atOnce->FlowScrollBox1->rowCount(), oneByOne->FlowScrollBox1->rowCount());
    EXPECT_EQ(atOnce->ListBox2->Items(), oneByOne->ListBox2->Items());
    EXPECT_EQ(atOnce->ListBox2->actualRow(), oneByOne->ListBox2->actualRow());
    EXPECT_EQ(atOnce->ListBox2->ItemIndex(), oneByOne->ListBox2->ItemIndex());
    EXPECT_EQ(atOnce->ListBox2->verticalScrollBar()->value(), oneByOne->ListBox2->verticalScrollBar()->value());
    EXPECT_EQ(atOnce->PngSpeedButton1->isEnabled(), oneByOne->PngSpeedButton1->isEnabled());
    // Compares the rendered pixels of both whole tabs, which also covers anything the checks above
    // miss.
    EXPECT_EQ(atOnce->grab().toImage(), oneByOne->grab().toImage());
    // The same undo steps: taken back one by one, both fights stay alike.
    for (int i = 0; i < std::min(c.inFile, 3); ++i) {
        atOnce->DoUndo();
        oneByOne->DoUndo();
        ASSERT_EQ(atOnce->panelCount(), oneByOne->panelCount());
    }
    // E.g. "a few that fit": 2 + 5 - 3 = 4 panels remain.
    EXPECT_EQ(atOnce->panelCount(), c.before + c.inFile - std::min(c.inFile, 3));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, AddedFile, ::testing::Values(
    AddedFileCase{"one into an empty tab",          {1000, 600}, 0, 0, 1},
    AddedFileCase{"a few that fit",                 {1000, 600}, 2, 1, 5},
    AddedFileCase{"more than fit, scrolled",        {1000, 600}, 0, 0, 60},
    AddedFileCase{"to a fight under way",           {1000, 600}, 9, 5, 41},
    AddedFileCase{"a narrow tab, one column",       {560, 500}, 3, 2, 23},
    AddedFileCase{"a wide tab",                     {1600, 700}, 30, 12, 77},
    AddedFileCase{"a row chosen in the list",        {1000, 460}, 12, 9, 50, 3},
    AddedFileCase{"the last row chosen", {900, 470}, 20, 30, 35, 21},
    AddedFileCase{"many actions taken",             {1000, 450}, 25, 40, 90}
));
// clang-format on

TEST_F(FightFilesTab, AFileWithoutRoundCounterLoadsIntoRoundOne)
{
    // Copies the fixture into the temporary folder, so the test reads from there and not from the
    // fixture itself.
    const QString file =
        dir.write(QStringLiteral("export.xml"),
                  testsupport::readFile(testsupport::fixture(QStringLiteral("fightfiles/export/input.xml"))));
    add(QStringLiteral("Alrik"), 10);
    // Moves to round 2, so the load visibly resets the counter to round 1 for a file with no round
    // counter.
    tab->NeueKRClick(nullptr);
    // A panel exists, so the load asks first; Yes lets it replace the fight.
    msgs.answers = {mrYes};
    choose(file);
    ctrl(Qt::Key_O);
    EXPECT_EQ(tab->panelCount(), 1);
    EXPECT_EQ(tab->panel(0)->kname(), QStringLiteral("Zwerg"));
    // The loaded combatant is numbered 0; numbering starts again after a load.
    EXPECT_EQ(tab->panel(0)->number(), 0);
    EXPECT_EQ(tab->Label10->text(), QStringLiteral("Kampfrunde: 1"));
}

TEST_F(FightFilesTab, LoadAnsweredNoKeepsTheFight)
{
    const QString file =
        dir.write(QStringLiteral("export.xml"),
                  testsupport::readFile(testsupport::fixture(QStringLiteral("fightfiles/saved/input.xml"))));
    add(QStringLiteral("Alrik"), 10);
    add(QStringLiteral("Ork"), 8);
    tab->NeueKRClick(nullptr);
    // The widget pointers are kept, so No must leave the very same panels, not equal copies.
    const QList<QWidget *> objects = panelObjects();
    const std::vector<TFighterInternalData> before = snapshots();

    msgs.answers = {mrNo};
    choose(file);
    ctrl(Qt::Key_O);
    EXPECT_EQ(messages(), QStringList{kQuestion});
    EXPECT_EQ(panelObjects(), objects);
    EXPECT_EQ(snapshots(), before);
    EXPECT_EQ(tab->Label10->text(), QStringLiteral("Kampfrunde: 2"));
    // The two entries made before the load are still on the undo stack.
    EXPECT_EQ(tab->undoStack().Count(), 2);
}

// No answers are queued, so both dialogs end cancelled.
TEST_F(FightFilesTab, CancelledDialogsDoNothing)
{
    add(QStringLiteral("Alrik"), 10);
    ctrl(Qt::Key_O);
    ctrl(Qt::Key_S);
    EXPECT_EQ(files.requests.size(), 2);
    EXPECT_TRUE(msgs.requests.isEmpty());
    EXPECT_EQ(tab->panelCount(), 1);
    // An empty folder shows that the cancelled save wrote nothing.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// ---------------------------------------------------------------------------
// Files that do not load

struct BrokenCase {
    const char *name;
    // The name is chosen but never written, so reading it fails as a missing file.
    const char *content; // null: the file is gone by the time it is read
    MsgType type;        // Custom: a plain message; Error: the error message
    // Compared whole for Custom messages, by substring for errors.
    const char *message; // the message, or a part of it for errors
};

std::ostream &operator<<(std::ostream &os, const BrokenCase &c)
{
    return os << c.name;
}

// Combines the shared fixture with the table parameter, so each broken file meets a two-panel
// fight in round 2.
class BrokenFile : public FightFilesTab, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFile, ShowsItsMessageAndKeepsTheFight)
{
    const BrokenCase &c = GetParam();
    add(QStringLiteral("Alrik"), 10);
    add(QStringLiteral("Ork"), 8);
    tab->NeueKRClick(nullptr);
    const QList<QWidget *> objects = panelObjects();
    const std::vector<TFighterInternalData> before = snapshots();
    const QStringList listBefore = tab->ListBox2->Items();

    const QString file =
        c.content ? dir.write(QStringLiteral("kampf.xml"), c.content) : dir.file(QStringLiteral("weg.xml"));
    choose(file);
    ctrl(Qt::Key_O);
    // One message only: a file that fails to read is reported without asking the confirmation
    // question first.
    ASSERT_EQ(msgs.requests.size(), 1) << messages().join(u'|').toStdString(); // no question
    EXPECT_EQ(msgs.requests[0].type, c.type);
    // Plain messages are compared whole; error texts carry more than the given part, so only
    // containment is checked.
    if (c.type == MsgType::Custom)
        EXPECT_EQ(msgs.requests[0].text, QString::fromUtf8(c.message));
    else
        EXPECT_TRUE(msgs.requests[0].text.contains(QString::fromUtf8(c.message)))
            << msgs.requests[0].text.toStdString();
    // The same widgets, state, list, round and undo count show that nothing of the file was
    // applied.
    EXPECT_EQ(panelObjects(), objects);
    EXPECT_EQ(snapshots(), before);
    EXPECT_EQ(tab->ListBox2->Items(), listBefore);
    EXPECT_EQ(tab->Label10->text(), QStringLiteral("Kampfrunde: 2"));
    EXPECT_EQ(tab->undoStack().Count(), 2);
}

// The first combatant is complete and the second has a word where LeP expects a number. A failure
// partway must not leave the first one added.
constexpr const char *kGoodThenBad =
    "<fight kr='4'><fighterdata name='Gut'><lep max='1'>1</lep><aup max='1'>1</aup><asp max='0'>0</asp>"
    "<weapon at='1' pa='1'>Stock</weapon><ini basis='1' dice='0' mod='0'/><rs>0</rs><ws>1</ws>"
    "<wunden w0='0' w1='0' w2='0' w3='0' w4='0' w5='0' w6='0' w7='0'/></fighterdata>"
    "<fighterdata name='Kaputt'><lep max='1'>viel</lep></fighterdata></fight>";

// The name generator uses each case's name as its test name.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenFile,
    ::testing::Values(BrokenCase{"Gone", nullptr, MsgType::Custom, "Datei nicht gefunden!"},
                      BrokenCase{"Empty", "", MsgType::Custom, "Datei ist leer oder kein gültiges XML!"},
                      BrokenCase{"NoFight", "<fighters/>", MsgType::Custom, "Die Datei enthält keinen Kampf!"},
                      BrokenCase{"BrokenMarkup", "<fight kr='1'><fighterdata></fight>", MsgType::Error, "kampf.xml"},
                      BrokenCase{"BadRound", "<fight kr='vier'/>", MsgType::Error, "kr"},
                      BrokenCase{"BadSecondCombatant", kGoodThenBad, MsgType::Error, "Kaputt"}),
    [](const ::testing::TestParamInfo<BrokenCase> &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// New fight

TEST_F(FightFilesTab, NewFightAsksThenEmptiesPanelsUndoAndRounds)
{
    add(QStringLiteral("Alrik"), 10);
    add(QStringLiteral("Ork"), 8);
    tab->NeueKRClick(nullptr);
    // Undoing the new round leaves one entry to redo and one to undo, so both buttons start
    // enabled.
    tab->DoUndo(); // one entry to redo, one to undo
    ASSERT_TRUE(tab->PngSpeedButton1->isEnabled());
    ASSERT_TRUE(tab->PngSpeedButton2->isEnabled());

    // No keeps everything; the single panel counts as something to remove, so the question is
    // asked.
    msgs.answers = {mrNo};
    ctrl(Qt::Key_N);
    EXPECT_EQ(tab->panelCount(), 1);
    EXPECT_EQ(msgs.requests.size(), 1);
    EXPECT_EQ(msgs.requests[0].type, MsgType::Confirmation);
    EXPECT_EQ(msgs.requests[0].buttons, platform::dialogs::mbYesNo);

    // QPointer turns null once the panel is deleted, which shows the new fight really destroys it.
    QPointer<QWidget> panel = tab->panel(0);
    msgs.answers = {mrYes};
    ctrl(Qt::Key_N);
    EXPECT_EQ(tab->panelCount(), 0);
    EXPECT_EQ(tab->selected(), nullptr);
    EXPECT_EQ(tab->Label10->text(), QStringLiteral("Kampfrunde: 1"));
    EXPECT_EQ(tab->ListBox2->count(), 0);
    EXPECT_EQ(tab->currentAction(), nullptr);
    EXPECT_FALSE(tab->PngSpeedButton1->isEnabled());
    EXPECT_FALSE(tab->PngSpeedButton2->isEnabled());
    EXPECT_EQ(tab->undoStack().Count(), 0);
    // The panel is deleted deferred, so it can only be seen as gone after this flush.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());

    // Nothing to remove, nothing asked; the new fight numbers from 0 again.
    ctrl(Qt::Key_N);
    EXPECT_EQ(msgs.requests.size(), 2);
    add(QStringLiteral("Neu"), 10);
    // The new fight numbers from 0 again, and the list shows "0: Neu".
    EXPECT_EQ(tab->panel(0)->number(), 0);
    EXPECT_EQ(tab->ListBox2->Items(), QStringList{"0: Neu"});
}

// ---------------------------------------------------------------------------
// Save

TEST_F(FightFilesTab, SaveKeepsTheTypedNameWithAllFilesAndAsksBeforeOverwriting)
{
    add(QStringLiteral("Alrik"), 10);
    // Filter 1, "Alle Dateien (*)", keeps the typed name without adding ".xml".
    choose(dir.file(QStringLiteral("kampf")), 1);
    ctrl(Qt::Key_S);
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("kampf"))).isFile());
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("kampf.xml"))));

    // A file whose upper-case ".XML" extension gets nothing appended, so the overwrite question
    // names it as typed.
    const QString old = dir.write(QStringLiteral("Alt.XML"), "alt");
    choose(dir.file(QStringLiteral("Alt.XML")));
    msgs.answers = {mrNo};
    ctrl(Qt::Key_S);
    EXPECT_EQ(messages(), QStringList{"Die Datei \"Alt.XML\" existiert bereits. Überschreiben?"});
    EXPECT_EQ(msgs.requests[0].type, MsgType::Confirmation);
    EXPECT_EQ(msgs.requests[0].buttons, platform::dialogs::mbYesNo);
    // No leaves the old content untouched.
    EXPECT_EQ(testsupport::readFile(old), QByteArray("alt"));

    choose(dir.file(QStringLiteral("Alt.XML")));
    msgs.answers = {mrYes};
    ctrl(Qt::Key_S);
    // After Yes, the file is replaced by a fight with the single Alrik.
    const fightfiles::Fight saved = fightfiles::readFight(old);
    ASSERT_EQ(saved.fighters.size(), 1u);
    EXPECT_EQ(saved.fighters[0]->kname, QStringLiteral("Alrik"));
}

TEST_F(FightFilesTab, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    add(QStringLiteral("Alrik"), 10);
    const QString file = dir.write(QStringLiteral("kampf.xml"), "<fight kr=\"9\" />\n");
    choose(file);
    // Yes answers the overwrite question, so the write itself is what fails.
    msgs.answers = {mrYes};
    {
        // The write fault lasts only for this scope and makes the flush fail during the save.
        platform::fileio::ScopedWriteFault fault(platform::fileio::ScopedWriteFault::Flush);
        ctrl(Qt::Key_S);
    }
    // The overwrite question comes first, then the error.
    ASSERT_EQ(msgs.requests.size(), 2);
    EXPECT_EQ(msgs.requests[1].type, MsgType::Error);
    EXPECT_TRUE(msgs.requests[1].text.contains(QStringLiteral("kann nicht geschrieben werden")))
        << msgs.requests[1].text.toStdString();
    // The old file's bytes are unchanged after the failed write.
    EXPECT_EQ(testsupport::readFile(file), QByteArray("<fight kr=\"9\" />\n"));
}

// ---------------------------------------------------------------------------
// Buttons, shortcuts and the program's own file dialog

TEST_F(FightFilesTab, TheButtonsOfTheLeftStripOpenTheDialogsThroughTheWindow)
{
    add(QStringLiteral("Alrik"), 10);
    // clickThroughWindow clicks via the window, as a user does. Button 6 opens the save dialog and
    // button 5 the load dialog; both are cancelled.
    testsupport::clickThroughWindow(tab->PngSpeedButton6);
    testsupport::clickThroughWindow(tab->PngSpeedButton5);
    ASSERT_EQ(files.requests.size(), 2);
    EXPECT_EQ(files.requests[0].title, QStringLiteral("Kampf speichern..."));
    EXPECT_EQ(files.requests[1].title, QStringLiteral("Kampf laden..."));

    msgs.answers = {mrYes};
    // Button 4 starts a new fight and asks the same question as Ctrl+N.
    testsupport::clickThroughWindow(tab->PngSpeedButton4);
    EXPECT_EQ(messages(), QStringList{kQuestion});
    EXPECT_EQ(tab->panelCount(), 0);
    // The hint text ends with a space, and the comparison includes it.
    EXPECT_EQ(testsupport::hintThroughWindow(tab->PngSpeedButton5), QStringLiteral("Ctrl+O: Kampf aus Datei laden "));
}

TEST_F(FightFilesTab, ShortcutsDoNothingWhileAModalDialogIsOpen)
{
    add(QStringLiteral("Alrik"), 10);
    // A modal child of the tab blocks the tab's shortcuts while it runs.
    QDialog dialog(tab.get());
    // The single shot runs inside exec's event loop, so the keys arrive while the dialog is modal,
    // and reject then ends exec.
    QTimer::singleShot(0, &dialog, [&] {
        for (Qt::Key k : {Qt::Key_N, Qt::Key_O, Qt::Key_S})
            QTest::keyClick(&dialog, k, Qt::ControlModifier);
        dialog.reject();
    });
    // Blocks until the timer's reject.
    dialog.exec();
    EXPECT_TRUE(files.requests.isEmpty());
    EXPECT_TRUE(msgs.requests.isEmpty());
    EXPECT_EQ(tab->panelCount(), 1);

    // Shift or Alt with Ctrl are not the tab's shortcuts.
    QTest::keyClick(tab->FlowScrollBox1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(tab->FlowScrollBox1, Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(files.requests.isEmpty());
}

TEST_F(FightFilesTab, TheProgramsOpenDialogIsDrivenThroughItsWindow)
{
    const QString file =
        dir.write(QStringLiteral("kampf.xml"),
                  testsupport::readFile(testsupport::fixture(QStringLiteral("fightfiles/nested/input.xml"))));
    // Kept to show that the real file dialog leaves the working folder as it was.
    const QString workingFolder = QDir::currentPath();
    // The program's own dialog, this once.
    const auto previous = platform::dialogs::setFileInterceptor({});
    QString title;
    QStringList filters;
    QTimer timer;
    // Interval 0 checks on every pass of the event loop until the file dialog is the active modal
    // widget.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        // Stopped first so the dialog is driven only once.
        timer.stop();
        title = dlg->windowTitle();
        filters = dlg->nameFilters();
        auto *edit = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        // The full path typed into the dialog's file name field.
        edit->setText(file);
        QPushButton *open = dlg->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open);
        ASSERT_NE(open, nullptr);
        // The click goes to the dialog's window at the Open button's center, mapped into the
        // dialog's coordinates.
        QTest::mouseClick(dlg->windowHandle(), Qt::LeftButton, {}, open->mapTo(dlg, open->rect().center()));
    });
    timer.start();
    ctrl(Qt::Key_O);
    // Restored before the checks, so a failing check cannot leave the real dialog in place for
    // later tests.
    platform::dialogs::setFileInterceptor(previous);
    EXPECT_EQ(title, QStringLiteral("Kampf laden..."));
    EXPECT_EQ(filters, (QStringList{"XML-Dateien (*.xml)", "Alle Dateien (*)"}));
    ASSERT_EQ(tab->panelCount(), 1);
    EXPECT_EQ(tab->panel(0)->kname(), QStringLiteral("Gardist"));
    // The round comes from the nested fixture file.
    EXPECT_EQ(tab->Label10->text(), QStringLiteral("Kampfrunde: 12"));
    EXPECT_EQ(QDir::currentPath(), workingFolder);
}

} // namespace
