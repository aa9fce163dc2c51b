/*
 * Tests for the options dialog (TForm2), opened on its own and through the main window's options
 * button. They cover the style list with its live preview, the update-mode radio buttons, and what
 * OK, Cancel, Escape and the close box do to the options, the active style and the config file.
 * SetUp fixes a known style and mode, and records every style the onApplyStyle hook reports in
 * `refreshed`, so tests can check previews and restores in order. Failed saves are forced through
 * a user-data path below a regular file or through a read-only config file, and error messages are
 * captured in m_dialogs.
 */
#include "apptest.h"

#include "app/mainwindow.h"
#include "app/optionsform.h"
#include "components/pngspeedbutton.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/winefixes.h"
#include "widgettestsupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace platform;
using namespace apptest;

namespace {

class OptionsFormTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The style is set before the hook is installed, so this first apply is not recorded and
        // `refreshed` starts empty; the first test relies on that.
        options->stylename = QStringLiteral("Iceberg Classico");
        options->updateMode = 1;
        TStyleManager::setStyle(options->stylename);
        // The lambda reads the active style when the hook fires, so each entry is the style
        // actually in effect after a preview or a restore.
        options->onApplyStyle = [this] { refreshed.append(TStyleManager::activeStyleName()); };
    }

    // The dialog is shown non-modally, and the QPointer becomes null once the dialog is deleted,
    // which is how freed() detects that it has gone.
    TForm2 *open()
    {
        auto *d = new TForm2;
        d->show();
        dialog = d;
        return d;
    }
    QListWidget *list() const { return dialog->findChild<QListWidget *>(QStringLiteral("ListBox1")); }
    QRadioButton *radio(int n) const
    {
        return dialog->findChild<QRadioButton *>(QStringLiteral("RadioButton%1").arg(n));
    }
    // In these tests BitBtn1 acts as OK (it saves) and BitBtn2 as Cancel (it undoes the preview).
    QPushButton *button(int n) const { return dialog->findChild<QPushButton *>(QStringLiteral("BitBtn%1").arg(n)); }
    // Clicks the item's centre in the viewport, so the list's own mouse handling selects it and
    // the preview runs as it would for a user. The ASSERT only leaves this helper, not the calling
    // test.
    void pick(const QString &style)
    {
        const auto items = list()->findItems(style, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(items.first()).center());
    }
    // Whether the closed dialog has freed itself.
    bool freed()
    {
        // Deferred deletions are posted events; flushing them here lets the QPointer turn null
        // without running an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }
    // Only checks that the file exists, not what it contains.
    bool configWritten() const { return QFile::exists(options->configfile()); }

    QPointer<TForm2> dialog;
    QStringList refreshed;
};

TEST_F(OptionsFormTest, ShowsTheStylesSortedWithTheActiveOneSelected)
{
    open();
    QStringList shown;
    for (int i = 0; i < list()->count(); ++i)
        shown.append(list()->item(i)->text());
    // The styles are listed in alphabetical order, whatever order the style manager keeps them in.
    EXPECT_EQ(shown, (QStringList{"Cobalt XEMedia", "Cyan Dusk", "Emerald Light Slate", "Golden Graphite 2",
                                  "Iceberg Classico", "Windows"}));
    ASSERT_NE(list()->currentItem(), nullptr);
    EXPECT_EQ(list()->currentItem()->text(), QStringLiteral("Iceberg Classico"));
    EXPECT_TRUE(refreshed.isEmpty()); // showing previews nothing
    // The dialog has a fixed size.
    EXPECT_EQ(dialog->size(), QSize(325, 246));
    dialog->close();
}

// Every text of both pages: caption, page names, styles, modes and their hints.
TEST_F(OptionsFormTest, ShowsTheTextsOfBothPages)
{
    open();
    // Each page is made current in turn so its texts can be collected while they are visible. Both
    // pages together are compared against the stored "options" snapshot.
    auto *pages = dialog->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_EQ(pages->count(), 2);
    QStringList texts;
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        texts += testsupport::visibleTexts(dialog);
    }
    testsupport::expectSnapshot(QStringLiteral("options"), texts);
    dialog->close();
}

TEST_F(OptionsFormTest, UnderWineTheCaptionIsIndented)
{
    // The caption is fixed when the dialog is built, so the Wine flag is only needed during
    // open(). Resetting it at once keeps it from reaching later tests. The expected caption has
    // six leading spaces.
    setIsWine(true);
    open();
    setIsWine(false);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("      Optionen"));
    dialog->close();
}

TEST_F(OptionsFormTest, ChecksTheRadioButtonOfTheModeAndNoneOutsideZeroToTwo)
{
    // updateMode is a uint8, so 255 and 7 fit, but they lie outside 0..2. Mode i maps to
    // RadioButton(i+1); for 255 and 7 no button may be checked.
    for (const int mode : {0, 1, 2, 255, 7}) {
        options->updateMode = std::uint8_t(mode);
        open();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(radio(i + 1)->isChecked(), i == mode) << mode << " " << i;
        // OK without touching the update page keeps the mode.
        QTest::mouseClick(button(1), Qt::LeftButton);
        EXPECT_TRUE(freed());
        EXPECT_EQ(options->updateMode, mode);
        // The default of -1 tells a missing key apart from any stored mode. Out-of-range modes are
        // written back unchanged, e.g. 255 is stored as 255.
        EXPECT_EQ(IniFile(options->configfile()).readInteger("UPDATE", "mode", -1), mode);
    }
}

// The page of update modes, clicked open through the dialog, shows its
// unchecked choices plainly in every style.
TEST_F(OptionsFormTest, UncheckedModesShowTheirCircleInEveryStyle)
{
    // With mode 0, RadioButton2 and RadioButton3 are the unchecked ones measured below.
    options->updateMode = 0;
    for (const QString &name : TStyleManager::styleNames()) {
        TStyleManager::setStyle(name);
        open();
        auto *pages = dialog->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        ASSERT_NE(pages, nullptr);
        // Tab index 1 is the update page. It is opened by a click on its tab rather than with
        // setCurrentIndex, as a user would open it.
        testsupport::clickThroughWindow(pages->tabBar(), pages->tabBar()->tabRect(1).center());
        ASSERT_TRUE(radio(2)->isVisible()) << name.toStdString();
        const QImage picture = testsupport::grab(dialog);
        for (int n : {2, 3})
            EXPECT_GE(testsupport::indicatorRimContrast(picture, radio(n)), 3.0) << name.toStdString() << " " << n;
        dialog->close();
        // Each style gets a fresh dialog, and the old one must be freed before the next iteration
        // reassigns `dialog`.
        EXPECT_TRUE(freed());
    }
}

TEST_F(OptionsFormTest, OkSavesAndAppliesTheChoice)
{
    open();
    pick(QStringLiteral("Cyan Dusk"));
    // RadioButton3 stands for mode 2. Picking previews the style, but options keep their values
    // until OK.
    QTest::mouseClick(radio(3), Qt::LeftButton);
    EXPECT_EQ(options->stylename, QStringLiteral("Iceberg Classico")); // not yet
    QTest::mouseClick(button(1), Qt::LeftButton);

    EXPECT_TRUE(freed());
    EXPECT_EQ(options->stylename, QStringLiteral("Cyan Dusk"));
    EXPECT_EQ(options->updateMode, 2);
    const IniFile ini(options->configfile());
    EXPECT_EQ(ini.readString("DESIGN", "stylename", ""), QStringLiteral("Cyan Dusk"));
    EXPECT_EQ(ini.readInteger("UPDATE", "mode", -1), 2);
    EXPECT_EQ(TStyleManager::activeStyleName(), QStringLiteral("Cyan Dusk"));
    // The first recorded apply is the preview from the pick, so the style is applied before OK is
    // pressed.
    EXPECT_EQ(refreshed.first(), QStringLiteral("Cyan Dusk"));
}

enum class CloseWay { CancelButton, Escape, CloseBox };

// Gives gtest readable parameter names in failure output.
std::ostream &operator<<(std::ostream &os, CloseWay w)
{
    return os << (w == CloseWay::CancelButton ? "cancel button" : w == CloseWay::Escape ? "escape" : "close box");
}

class OptionsFormCloseTest : public OptionsFormTest, public ::testing::WithParamInterface<CloseWay> {
protected:
    void closeTheWay()
    {
        switch (GetParam()) {
        case CloseWay::CancelButton: QTest::mouseClick(button(2), Qt::LeftButton); break;
        case CloseWay::Escape: QTest::keyClick(dialog.data(), Qt::Key_Escape); break;
        case CloseWay::CloseBox: dialog->close(); break;
        }
    }
};

// Each pick previews its style at once. However the dialog is closed, the style of SetUp comes
// back as a third refresh, the mode stays 1 and no config file appears.
TEST_P(OptionsFormCloseTest, UndoesThePreviewAndSavesNothing)
{
    open();
    pick(QStringLiteral("Golden Graphite 2"));
    EXPECT_EQ(TStyleManager::activeStyleName(), QStringLiteral("Golden Graphite 2"));
    EXPECT_EQ(refreshed, QStringList{"Golden Graphite 2"});
    pick(QStringLiteral("Cobalt XEMedia"));
    QTest::mouseClick(radio(3), Qt::LeftButton);
    EXPECT_EQ(options->stylename, QStringLiteral("Iceberg Classico"));

    closeTheWay();
    EXPECT_TRUE(freed());
    EXPECT_EQ(TStyleManager::activeStyleName(), QStringLiteral("Iceberg Classico"));
    EXPECT_EQ(refreshed, (QStringList{"Golden Graphite 2", "Cobalt XEMedia", "Iceberg Classico"}));
    EXPECT_EQ(options->updateMode, 1);
    EXPECT_FALSE(configWritten());
}

INSTANTIATE_TEST_SUITE_P(Ways, OptionsFormCloseTest,
                         ::testing::Values(CloseWay::CancelButton, CloseWay::Escape, CloseWay::CloseBox));

TEST_F(OptionsFormTest, UnknownStoredStyleReturnsToTheUnstyledLookWithoutAnError)
{
    // The stored name is not among the listed styles, and the unstyled "Windows" look is active.
    options->stylename = QStringLiteral("Nebelgrau");
    TStyleManager::setStyle(QStringLiteral("Windows"));
    open();
    // With the stored name unknown, the list falls back to selecting the active "Windows" entry.
    EXPECT_EQ(list()->currentItem()->text(), QStringLiteral("Windows"));
    pick(QStringLiteral("Cyan Dusk"));
    QTest::mouseClick(button(2), Qt::LeftButton);
    EXPECT_TRUE(freed());
    EXPECT_FALSE(TStyleManager::isCustomStyleActive());
    // Cancel restores the unstyled look and leaves the unknown stored name as it was.
    EXPECT_EQ(options->stylename, QStringLiteral("Nebelgrau"));
}

TEST_F(OptionsFormTest, FailedSaveIsReportedAndTheDialogStaysOpen)
{
    expectDialogs();
    const QString saved = paths::userDataDir();
    // A regular file named "file" makes the user-data path below it impossible to create.
    testsupport::TempDir blocked;
    blocked.write(QStringLiteral("file"), "x");
    paths::setUserDataDir(blocked.file(QStringLiteral("file/Taviron")));
    const std::uint8_t mode = options->updateMode;
    // The new options are created while the blocked path is set, so saving them fails. The old
    // mode is copied over, and the real path is restored right after.
    connectStyleManager(core::Globals::current().newOptions());
    options->stylename = QStringLiteral("Iceberg Classico");
    options->updateMode = mode;
    paths::setUserDataDir(saved);

    open();
    QTest::mouseClick(button(1), Qt::LeftButton);
    // Exactly one message is shown, it is an error, and the dialog stays open for another try.
    ASSERT_EQ(m_dialogs->requests.size(), 1);
    EXPECT_EQ(m_dialogs->requests.first().type, dialogs::MsgType::Error);
    EXPECT_TRUE(dialog->isVisible());
    dialog->close();
    EXPECT_TRUE(freed());
}

// ---- through the main window, as the user opens and answers the dialog ----

// The main window with the fight tab, the dialog opened with its options
// button; every click lands where the user sees the control.
class OptionsInWindowTest : public OptionsFormTest {
protected:
    void SetUp() override
    {
        OptionsFormTest::SetUp();
        options->updateMode = 2;
        // The program folder gets a cfg.ini setting modules to 24 before any window is built.
        m_prog.write(QStringLiteral("cfg.ini"), "[CONFIG]\nmodules=24\n");
    }
    void TearDown() override
    {
        // The main window is destroyed before the base fixture tears down its state.
        window.reset();
        OptionsFormTest::TearDown();
    }
    void openWindow()
    {
        window = std::make_unique<TForm1>(QStringList{});
        window->show();
        QCoreApplication::processEvents();
        // Frame 0 must be the fight tab. The keyboard and edit checks below look up its AdvPanel1
        // and AdvEdit children.
        ASSERT_EQ(window->frame(0)->metaObject()->className(), std::string("TframeKampf"));
    }
    // Clicks the options button and runs the steps while the dialog is open.
    void withDialog(const std::function<void()> &steps)
    {
        // The callback receives the modal widget while the options button's click is still
        // running. It is stored in `dialog` so that list(), radio() and button() work on it inside
        // the steps.
        WhenModal run([&](QWidget *d) {
            dialog = qobject_cast<TForm2 *>(d);
            ASSERT_NE(dialog, nullptr);
            steps();
        });
        testsupport::clickThroughWindow(window->findChild<TPngSpeedButton *>(QStringLiteral("PngSpeedButton1")));
        // The modal widget that appeared must have been the options dialog.
        ASSERT_EQ(run.seen, QStringLiteral("Form2"));
        // Lets events left after the modal dialog closed be handled before the caller checks focus
        // or colours.
        QCoreApplication::processEvents();
    }
    void pickThroughWindow(const QString &style)
    {
        const auto items = list()->findItems(style, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        // Same as pick(), but the click is sent through the window at the item's on-screen
        // position.
        testsupport::clickThroughWindow(list()->viewport(), list()->visualItemRect(items.first()).center());
    }
    // After the dialog has closed the window's keyboard focus lies on the
    // fight tab again, and its keys work: Ctrl+M opens the multi edit.
    void expectTheKeyboardBackOnTheFightTab()
    {
        QWidget *tab = window->frame(0);
        QWidget *focus = window->focusWidget();
        ASSERT_NE(focus, nullptr);
        // Focus may rest on any widget inside the fight tab, not only on the tab itself.
        EXPECT_TRUE(focus == tab || tab->isAncestorOf(focus)) << focus->metaObject()->className();
        QWidget *multi = tab->findChild<QWidget *>(QStringLiteral("AdvPanel1"));
        ASSERT_NE(multi, nullptr);
        ASSERT_FALSE(multi->isVisible());
        // Ctrl+M goes to the focused widget. The multi edit panel must be hidden before and shown
        // after.
        QTest::keyClick(focus, Qt::Key_M, Qt::ControlModifier);
        EXPECT_TRUE(multi->isVisible());
    }

    std::unique_ptr<TForm1> window;
};

// OK in a per-user folder that cannot be written: the error is shown, the
// dialog stays open with the keyboard on its OK button; cancelling then
// returns to the style and the options of before.
TEST_F(OptionsInWindowTest, CancelAfterAFailedSaveBringsBackTheStyleOfBefore)
{
    expectDialogs();
    const QString saved = paths::userDataDir();
    testsupport::TempDir blocked;
    blocked.write(QStringLiteral("file"), "x");
    // The same blocked user-data path as in the dialog-only test makes the save fail.
    paths::setUserDataDir(blocked.file(QStringLiteral("file/Taviron")));
    connectStyleManager(core::Globals::current().newOptions());
    paths::setUserDataDir(saved);
    options->stylename = QStringLiteral("Iceberg Classico");
    options->updateMode = 2;
    openWindow();
    ASSERT_EQ(TStyleManager::activeStyleName(), QStringLiteral("Iceberg Classico"));

    withDialog([&] {
        pickThroughWindow(QStringLiteral("Cobalt XEMedia"));
        auto *pages = dialog->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        testsupport::clickThroughWindow(pages->tabBar(), pages->tabBar()->tabRect(1).center());
        testsupport::clickThroughWindow(radio(1));
        // OK is clicked after both a style and a mode were changed, so the failed save has
        // something to lose.
        testsupport::clickThroughWindow(button(1));
        ASSERT_EQ(m_dialogs->requests.size(), 1);
        EXPECT_EQ(m_dialogs->requests.first().type, dialogs::MsgType::Error);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), dialog.data());
        // After the error the keyboard is back on the OK button, and the previewed style is still
        // showing.
        EXPECT_EQ(QApplication::focusWidget(), button(1));
        EXPECT_EQ(TStyleManager::activeStyleName(), QStringLiteral("Cobalt XEMedia")); // still the preview
        // The dialog's keys work: Escape cancels it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });

    EXPECT_TRUE(freed());
    EXPECT_EQ(TStyleManager::activeStyleName(), QStringLiteral("Iceberg Classico"));
    EXPECT_EQ(options->stylename, QStringLiteral("Iceberg Classico"));
    EXPECT_EQ(options->updateMode, 2);
    EXPECT_FALSE(configWritten());
    // Cancelling shows no further message.
    EXPECT_EQ(m_dialogs->requests.size(), 1);
    expectTheKeyboardBackOnTheFightTab();
}

// OK with a "config.ini" the user made read-only, in a folder the user may
// write: the save is refused before anything is written, the message names
// the file and why, and the file keeps its bytes and its mode.
TEST_F(OptionsInWindowTest, OkWithAReadOnlyConfigShowsWhyAndLeavesTheFile)
{
    expectDialogs();
    const QString config = options->configfile();
    // The config's folder is created first, since the file is written directly here.
    QDir().mkpath(QFileInfo(config).absolutePath());
    // Known bytes with CRLF line ends, so any rewrite of the file would show up in the comparison
    // after the dialog closes.
    const QByteArray content = "[DESIGN]\r\nstylename=Iceberg Classico\r\n[UPDATE]\r\nmode=2\r\n";
    {
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Read permission for owner, group and others; no write bits are set.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(config, readOnly));
    openWindow();

    withDialog([&] {
        pickThroughWindow(QStringLiteral("Cobalt XEMedia"));
        testsupport::clickThroughWindow(button(1));
        ASSERT_EQ(m_dialogs->requests.size(), 1);
        EXPECT_EQ(m_dialogs->requests.first().type, dialogs::MsgType::Error);
        EXPECT_EQ(m_dialogs->requests.first().text,
                  QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden. Die Datei ist schreibgeschützt.")
                      .arg(QDir::toNativeSeparators(config)));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), button(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });

    EXPECT_TRUE(freed());
    EXPECT_EQ(testsupport::readFile(config), content);
    // Only the owner, group and other permission groups are compared, the same groups readOnly was
    // built from.
    const auto ownerGroupOthers = QFileDevice::Permissions(0x7077);
    EXPECT_EQ(QFile::permissions(config) & ownerGroupOthers, readOnly);
    EXPECT_EQ(options->stylename, QStringLiteral("Iceberg Classico"));
    EXPECT_EQ(TStyleManager::activeStyleName(), QStringLiteral("Iceberg Classico"));
    expectTheKeyboardBackOnTheFightTab();
    // Write permission is given back so the file can be removed and later tests start without it.
    QFile::setPermissions(config, readOnly | QFileDevice::WriteOwner);
    QFile::remove(config);
}

// Holds the style the window starts under and the style previewed in the dialog.
struct PreviewCase {
    const char *start;
    const char *preview;
};

std::ostream &operator<<(std::ostream &os, const PreviewCase &c)
{
    return os << c.start << " -> " << c.preview;
}

class EditPreviewTest : public OptionsInWindowTest, public ::testing::WithParamInterface<PreviewCase> {
protected:
    // What the edits of a fresh start under the style show: its edit colour
    // behind its edit text colour.
    static QColor editColor(const QString &style)
    {
        // A style's Base and Text colours for the active group are what a fresh start under that
        // style gives the edits.
        return TStyleManager::find(style)->palette().color(QPalette::Active, QPalette::Base);
    }
    static QColor textColor(const QString &style)
    {
        return TStyleManager::find(style)->palette().color(QPalette::Active, QPalette::Text);
    }
    // The background of the fight tab's name and search boxes as drawn, and
    // the colour they draw their text in.
    void expectEditsIn(const QString &style)
    {
        // Checks AdvEdit1 and AdvEdit2 of the fight tab.
        for (const char *name : {"AdvEdit1", "AdvEdit2"}) {
            auto *edit = window->frame(0)->findChild<QLineEdit *>(QLatin1String(name));
            ASSERT_NE(edit, nullptr);
            ASSERT_TRUE(edit->isVisible()) << name;
            const QImage picture = testsupport::grab(edit);
            // Samples 4 pixels in from the right edge at half height; for a 100×24 edit that is
            // pixel (96, 12).
            EXPECT_EQ(picture.pixelColor(edit->width() - 4, edit->height() / 2), editColor(style))
                << name << " under " << style.toStdString();
            // The text colour is checked through the edit's palette, not the drawn pixels.
            EXPECT_EQ(edit->palette().color(QPalette::Text), textColor(style))
                << name << " under " << style.toStdString();
        }
    }
};

// Previewing a style colours the hooked edits of the fight tab at once as a
// fresh start under that style would; Cancel gives them the old colours back.
TEST_P(EditPreviewTest, EditsTakeThePreviewedColoursAndTheOldOnesOnCancel)
{
    const QString start = QString::fromUtf8(GetParam().start);
    const QString preview = QString::fromUtf8(GetParam().preview);
    // The two styles must differ in edit colour, or the preview could not be told from the start.
    ASSERT_NE(editColor(start), editColor(preview));
    options->stylename = start;
    TStyleManager::setStyle(start);
    openWindow();
    expectEditsIn(start);

    withDialog([&] {
        pickThroughWindow(preview);
        expectEditsIn(preview);
        // BitBtn2 cancels, which must bring back the start style's colours.
        testsupport::clickThroughWindow(button(2));
    });
    EXPECT_TRUE(freed());
    expectEditsIn(start);
    expectTheKeyboardBackOnTheFightTab();
}

// The cases include a move from the unstyled "Windows" look to a custom style and a move back to
// it.
INSTANTIATE_TEST_SUITE_P(Styles, EditPreviewTest,
                         ::testing::Values(PreviewCase{"Windows", "Cobalt XEMedia"},
                                           PreviewCase{"Golden Graphite 2", "Cyan Dusk"},
                                           PreviewCase{"Cobalt XEMedia", "Iceberg Classico"},
                                           PreviewCase{"Cyan Dusk", "Windows"}));

} // namespace
