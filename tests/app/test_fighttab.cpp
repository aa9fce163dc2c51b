// The fight tab inside the main window, as the user meets it: the program's
// own dialogs and messages closing over the window (which activates it
// again) hand the keyboard back to where the user was, so that the fight's
// keys and an open entry go on working at once; a fight is never saved over
// the program's own files.

#include "apptest.h"

#include "app/mainwindow.h"
#include "app/tabcontrol.h"
#include "components/advedit.h"
#include "components/flowscrollbox.h"
#include "components/htmlabel.h"
#include "core/fighterdata.h"
#include "core/ownfiles.h"
#include "fight/fighter.h"
#include "fight/framekampf.h"
#include "platform/balloonhint.h"
#include "platform/filedialogs.h"
#include "updater/updater.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace apptest;
using testsupport::ModalSteps;

namespace {

TFighterData fighterTemplate(const QString &name, int ini)
{
    TFighterData d;
    d.setName(name);
    d.setLepMax(30);
    d.setLep(30);
    d.setAuPMax(30);
    d.setAuP(30);
    d.setWeapon(TFighterWeapon{.name = QStringLiteral("Säbel"), .tp = QStringLiteral("1W6+3"), .at = 12, .pa = 10});
    d.setIni(ini);
    d.setRS(0);
    d.setWs(7);
    return d;
}

// The main window with the fight tab (module flags 24) and the program's
// real dialogs and messages, each answered through its own window.
class FightTabInWindow : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_prog.write(QStringLiteral("cfg.ini"), "[CONFIG]\r\nmodules=24\r\n");
        m_previousDialogs = platform::dialogs::setInterceptor({});
        w = std::make_unique<TForm1>(QStringList());
        w->resize(1200, 800);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        tab = qobject_cast<TframeKampf *>(w->frame(0));
        ASSERT_NE(tab, nullptr);
        for (const auto &[name, ini] : {std::pair{"Alrik", 14}, std::pair{"Bosper", 12}, std::pair{"Cuano", 10}}) {
            const TFighterData d = fighterTemplate(QString::fromLatin1(name), ini);
            tab->AddFighter(&d);
        }
        // The user starts with a click on the first combatant's name.
        testsupport::clickThroughWindow(fighter(0)->component<THTMLabel>("HTMLabel1"), QPoint(40, 8));
        ASSERT_EQ(tab->selectedIndex(), 0);
    }
    void TearDown() override
    {
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::dialogs::setInterceptor(m_previousDialogs);
        AppTest::TearDown();
    }

    TFighter *fighter(int i) const { return tab->panel(i); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w->windowHandle(), k, m); }
    void type(const QString &text) { QTest::keyClicks(w->focusWidget(), text); }
    // What follows once a dialog has closed: the window manager activates
    // the main window again, and the window reacts to that.
    void settle()
    {
        QCoreApplication::processEvents();
        if (!w->isActiveWindow()) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        }
        QCoreApplication::processEvents();
    }
    // Where the keys go.
    static QString focusName()
    {
        QWidget *f = QApplication::focusWidget();
        return f ? f->objectName() : QStringLiteral("none");
    }

    // A key pressed in a dialog: its control with the focus takes it. As
    // with a window manager, the main window is activated again only once
    // the dialog has returned.
    static void dialogKey(QDialog *d, Qt::Key k) { QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, k); }
    static ModalSteps::Step press(Qt::Key k)
    {
        return [k](QDialog *d) { dialogKey(d, k); };
    }

    ModalSteps answers;
    std::unique_ptr<TForm1> w;
    TframeKampf *tab = nullptr;

private:
    platform::dialogs::Interceptor m_previousDialogs;
};

// After each dialog of the tab the focus is back on the combatants, and the
// arrow keys, W and N act at once, without a click.
TEST_F(FightTabInWindow, TheFightsKeysWorkAtOnceAfterEveryDialog)
{
    struct Case {
        const char *what;
        std::function<void()> open; // keys that open the dialog
        QList<ModalSteps::Step> answers;
    };
    const Case cases[] = {
        {"wound zone after 20 TP",
         [this] {
             key(Qt::Key_T);
             type(QStringLiteral("20"));
             key(Qt::Key_Return);
         },
         {[](QDialog *d) {
             dialogKey(d, Qt::Key_4); // the left arm: no rolls
             dialogKey(d, Qt::Key_Return);
         }}},
        {"wound zone by W", [this] { key(Qt::Key_W); }, {press(Qt::Key_Escape)}},
        {"wound counts by Shift+W", [this] { key(Qt::Key_W, Qt::ShiftModifier); }, {press(Qt::Key_Escape)}},
        {"status by S", [this] { key(Qt::Key_S); }, {press(Qt::Key_Escape)}},
        {"extra action", [this] { tab->selected()->addExtraActionCommand(QPoint(300, 300)); }, {press(Qt::Key_Escape)}},
        {"message after a refused number",
         [this] {
             key(Qt::Key_U);
             type(QStringLiteral("99999999999"));
             key(Qt::Key_Return);
         },
         {press(Qt::Key_Return)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int before = tab->selectedIndex();
        answers.expect(c.answers);
        c.open();
        settle();
        if (TFighter *f = tab->selected(); f && f->damageEntry())
            key(Qt::Key_Escape); // the entry kept the keyboard: Escape leaves it
        settle();
        EXPECT_EQ(focusName(), QStringLiteral("FlowScrollBox1"));
        EXPECT_EQ(tab->selectedIndex(), before);

        // Down and Up move the selection, N takes the due action.
        key(Qt::Key_Down);
        EXPECT_EQ(tab->selectedIndex(), before + 1);
        key(Qt::Key_Up);
        EXPECT_EQ(tab->selectedIndex(), before);
    }
    const QString due = tab->currentAction() ? tab->currentAction()->combatant->kname() : QString();
    key(Qt::Key_N);
    EXPECT_NE(tab->currentAction() ? tab->currentAction()->combatant->kname() : QString(), due);

    // W opens the zone dialog once more: the keys are the panel's again.
    answers.titles.clear();
    answers.expect({press(Qt::Key_Escape)});
    key(Qt::Key_W);
    settle();
    EXPECT_EQ(answers.titles, QStringList{QStringLiteral("Zone wählen (1 Wunde)")});
}

// Back on the fight tab from another tab, the keys are the fight's at once:
// Down selects the next combatant without a click on one.
TEST_F(FightTabInWindow, TheFightsKeysWorkAtOnceAfterATabSwitch)
{
    QTabBar *bar = w->findChild<TTabControl *>(QStringLiteral("TabControl1"))->tabBar();
    for (int other = 1; other < bar->count(); ++other) {
        SCOPED_TRACE(bar->tabText(other).toStdString());
        testsupport::clickThroughWindow(bar, bar->tabRect(other).center());
        ASSERT_FALSE(tab->isVisible());
        testsupport::clickThroughWindow(bar, bar->tabRect(0).center());
        ASSERT_TRUE(tab->isVisible());
        EXPECT_EQ(focusName(), QStringLiteral("FlowScrollBox1"));
        key(Qt::Key_Down);
        EXPECT_EQ(tab->selectedIndex(), 1);
        key(Qt::Key_Home);
        EXPECT_EQ(tab->selectedIndex(), 0);
    }
}

// Ctrl+S opens the save dialog in the documents folder. A fight saved as
// "database" in the program folder would replace the shipped database: the
// program says so and writes nothing, and the fight's keys work on. The next
// dialog opens where the user was.
TEST_F(FightTabInWindow, AFightIsNotSavedOverTheShippedDatabase)
{
    testsupport::TempDir home;
    QDir(home.path()).mkdir(QStringLiteral("Documents"));
    const testsupport::ScopedHome scopedHome(home.path());
    platform::dialogs::forgetLastFolder();
    const auto previousFiles = platform::dialogs::setFileInterceptor({}); // the program's own dialog
    const QString database = m_prog.file(QStringLiteral("database.xml"));
    const QByteArray shipped = testsupport::readFile(database);

    QString startedIn, message;
    answers.expect({[&](QDialog *d) {
                        auto *dlg = qobject_cast<QFileDialog *>(d);
                        ASSERT_NE(dlg, nullptr);
                        startedIn = dlg->directory().absolutePath();
                        auto *name = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                        ASSERT_NE(name, nullptr);
                        name->setText(m_prog.file(QStringLiteral("database")));
                        QPushButton *save = dlg->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save);
                        QTest::mouseClick(dlg->windowHandle(), Qt::LeftButton, {},
                                          save->mapTo(dlg, save->rect().center()));
                    },
                    [&](QDialog *d) {
                        if (auto *box = qobject_cast<QMessageBox *>(d))
                            message = box->text();
                        dialogKey(d, Qt::Key_Return);
                    }});
    key(Qt::Key_S, Qt::ControlModifier);
    settle();
    EXPECT_EQ(startedIn, QDir(home.file(QStringLiteral("Documents"))).absolutePath());
    EXPECT_EQ(message, QStringLiteral("\"%1\" ist eine Datei des Programms und kann nicht überschrieben werden. "
                                      "Bitte einen anderen Namen oder Ordner wählen.")
                           .arg(QDir::toNativeSeparators(database)));
    EXPECT_EQ(testsupport::readFile(database), shipped);

    EXPECT_EQ(focusName(), QStringLiteral("FlowScrollBox1"));
    key(Qt::Key_Down);
    EXPECT_EQ(tab->selectedIndex(), 1);

    // Loading starts where the user was; cancelled, it changes nothing.
    answers.expect({[&](QDialog *d) {
        startedIn = static_cast<QFileDialog *>(d)->directory().absolutePath();
        d->reject();
    }});
    key(Qt::Key_O, Qt::ControlModifier);
    settle();
    EXPECT_EQ(startedIn, QDir(m_prog.path()).absolutePath());
    EXPECT_EQ(tab->panelCount(), 3);
    platform::dialogs::setFileInterceptor(previousFiles);

    // The update folder of the window's updater, wherever it is set up to
    // lie, is the program's as well.
    for (const bool inTemp : {true, false}) {
        w->updater()->setUACcompatible(inTemp);
        for (const char *name : {"updateconfig.ini", "tokens.ini", "taviron.exe"})
            EXPECT_TRUE(core::isOwnFile(w->updater()->getUpdateDir() + QLatin1String(name))) << name << inTemp;
    }
}

// A number too large for the program: the message says so, and afterwards
// the entry has the keyboard with its text selected, so that what the user
// types next replaces it and Enter applies it; then the keyboard is back
// with the combatants.
TEST_F(FightTabInWindow, AnEntryKeepsTheKeyboardAfterARefusedNumber)
{
    struct Case {
        const char *what;
        std::function<void()> open; // through the window
        const char *entry;          // the entry's name
        std::function<QString()> result;
        const char *expected;               // after typing 5 and Enter
        std::function<void()> leave = nullptr; // how the number is given: Enter unless said
    };
    auto doubleClick = [this](QWidget *label) {
        QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, testsupport::windowPoint(label, QPoint(30, 8)));
    };
    const Case cases[] = {
        {"damage entry (T)", [this] { key(Qt::Key_T); }, "DamageEntry",
         [this] { return QString::number(fighter(0)->LeP()); }, "25"},
        {"RS editor", [&] { doubleClick(fighter(0)->component<THTMLabel>("HTMLabel8")); }, "LabelEditor",
         [this] { return QString::number(fighter(0)->RS()); }, "5"},
        {"round counter editor", [&] { doubleClick(tab->Label10); }, "Edit4", [this] { return tab->Label10->text(); },
         "Kampfrunde: 5"},
        {"amount of the multi edit",
         [this] {
             key(Qt::Key_M, Qt::ControlModifier);
             key(Qt::Key_T);
         },
         "Edit3", [this] { return QString::number(fighter(1)->LeP()); }, "25"},
        {"RS editor left by a click on the search box",
         [&] { doubleClick(fighter(0)->component<THTMLabel>("HTMLabel8")); }, "LabelEditor",
         [this] { return QString::number(fighter(0)->RS()); }, "5",
         [this] { testsupport::clickThroughWindow(tab->AdvEdit2); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        ASSERT_EQ(focusName(), QLatin1String(c.entry));
        auto *entry = static_cast<QLineEdit *>(QApplication::focusWidget());
        key(Qt::Key_End); // what the entry shows goes first
        for (qsizetype i = entry->text().size(); i > 0; --i)
            key(Qt::Key_Backspace);
        type(QStringLiteral("99999999999"));
        QString message;
        answers.expect({[&message](QDialog *d) {
            if (auto *box = qobject_cast<QMessageBox *>(d))
                message = box->text();
            // The message closes as Enter goes down...
            QTest::keyPress(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Return);
        }});
        if (c.leave)
            c.leave();
        else
            key(Qt::Key_Return);
        settle();
        // ...and the entry gets its release, which is not meant for it.
        QTest::keyRelease(w->windowHandle(), Qt::Key_Return);
        EXPECT_EQ(message, QStringLiteral("'99999999999' ist kein gültiger Integerwert."));
        settle();
        EXPECT_EQ(focusName(), QLatin1String(c.entry));
        EXPECT_EQ(entry->selectedText(), entry->text());
        type(QStringLiteral("5"));
        key(Qt::Key_Return);
        EXPECT_EQ(c.result(), QLatin1String(c.expected));
        // The entry is gone, and the keyboard is with the combatants.
        settle();
        EXPECT_EQ(focusName(), QStringLiteral("FlowScrollBox1"));
    }
}

// Closing the window with a fight changed since it was saved or loaded asks
// first: No keeps the program and the fight, with the keys where they were;
// Yes ends it. An empty or a saved fight closes without a question.
TEST_F(FightTabInWindow, ClosingAsksOnlyAboutAnUnsavedFight)
{
    const auto answer = [](const char *button) {
        return [button](QDialog *d) {
            auto *box = qobject_cast<QMessageBox *>(d);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QStringLiteral("Der Kampf wurde nicht gespeichert. Trotzdem beenden?"));
            for (QAbstractButton *b : box->buttons())
                if (b->text().remove(u'&') == QLatin1String(button))
                    QTest::mouseClick(d->windowHandle(), Qt::LeftButton, {}, b->mapTo(d, b->rect().center()));
        };
    };
    const auto reopen = [this] {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    };

    answers.expect({answer("Nein")});
    EXPECT_FALSE(w->close());
    settle();
    EXPECT_EQ(answers.titles.size(), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(tab->panelCount(), 3);
    EXPECT_EQ(focusName(), QStringLiteral("FlowScrollBox1"));
    key(Qt::Key_Down);
    EXPECT_EQ(tab->selectedIndex(), 1);

    // Saved: no question.
    testsupport::TempDir dir;
    tab->fight().save(dir.file(QStringLiteral("kampf.xml")));
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->isVisible());
    reopen();

    // Changed again, then emptied by a new fight: no question.
    key(Qt::Key_N);
    answers.expect({press(Qt::Key_Return)}); // "Alle aktuellen Kämpfer werden entfernt. Fortfahren?"
    key(Qt::Key_N, Qt::ControlModifier);
    settle();
    ASSERT_EQ(tab->panelCount(), 0);
    EXPECT_TRUE(w->close());
    reopen();

    // A combatant added: Yes ends the program.
    const TFighterData d = fighterTemplate(QStringLiteral("Dara"), 9);
    tab->AddFighter(&d);
    answers.expect({answer("Ja")});
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(answers.titles.size(), 3);
}

// A panel's balloon (a status effect's end message) goes when a dialog opens
// over the window: it would stand over the dialog's buttons.
TEST_F(FightTabInWindow, APanelsBalloonGoesWhenADialogOpens)
{
    TStatus zaubern = makeStatus(QStringLiteral("Zaubern"), 1);
    zaubern.endmsg = QStringLiteral("Zauber fertig gezaubert!");
    fighter(0)->AddStatus(zaubern);
    key(Qt::Key_A);
    ASSERT_TRUE(fighter(0)->component<platform::TBalloonHint>("BalloonHint1")->Showing());
    bool shownUnderTheDialog = true;
    answers.expect({[&](QDialog *d) {
        shownUnderTheDialog = fighter(0)->component<platform::TBalloonHint>("BalloonHint1")->Showing();
        dialogKey(d, Qt::Key_Escape);
    }});
    key(Qt::Key_W);
    settle();
    EXPECT_FALSE(shownUnderTheDialog);
    EXPECT_FALSE(fighter(0)->component<platform::TBalloonHint>("BalloonHint1")->Showing());
}

// In a window as large as the screen, the wound count window of a panel in
// the lowest row and the extra-action window opened at the screen's corner
// lie wholly on the screen.
TEST_F(FightTabInWindow, SmallWindowsOpenWhollyOnTheScreen)
{
    const QRect screen = w->screen()->availableGeometry();
    w->setGeometry(screen);
    for (int i = 0; i < 30; ++i) {
        const TFighterData d = fighterTemplate(QStringLiteral("K%1").arg(i), 8);
        tab->AddFighter(&d);
    }
    QCoreApplication::processEvents();
    // The visible panel whose wounds line stands lowest.
    TFighter *lowest = nullptr;
    int lowestY = -1;
    for (int i = 0; i < tab->panelCount(); ++i) {
        TFighter *f = fighter(i);
        const QPoint at = f->component<THTMLabel>("HTMLabel10")->mapToGlobal(QPoint(0, 0));
        if (f->visibleRegion().isEmpty() || !screen.contains(at))
            continue;
        if (at.y() > lowestY) {
            lowestY = at.y();
            lowest = f;
        }
    }
    ASSERT_NE(lowest, nullptr);
    testsupport::clickThroughWindow(lowest->component<THTMLabel>("HTMLabel1"), QPoint(40, 8));
    ASSERT_EQ(tab->selected(), lowest);

    QRect counts, action;
    QStringList zones;
    answers.expect({[&](QDialog *d) {
                        counts = d->frameGeometry();
                        for (QLabel *l : d->findChildren<QLabel *>())
                            zones.append(l->text());
                        dialogKey(d, Qt::Key_Escape);
                    },
                    [&](QDialog *d) {
                        action = d->frameGeometry();
                        d->reject();
                    }});
    key(Qt::Key_W, Qt::ShiftModifier);
    settle();
    ASSERT_TRUE(counts.isValid());
    EXPECT_GT(lowestY + counts.height(), screen.bottom()) << "the window would run off the screen at the label";
    EXPECT_TRUE(screen.contains(counts));
    EXPECT_EQ(zones.size(), 7);
    lowest->addExtraActionCommand(screen.bottomRight());
    settle();
    EXPECT_TRUE(screen.contains(action));
}

} // namespace
