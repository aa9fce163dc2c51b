/*
 * Tests the dialog that asks how updates should run. The fixture's open() puts a mode into the
 * options and shows a fresh dialog bound to them. The tests then look at its three radio buttons,
 * its texts, how it draws in each style, and what closing it writes back. The QPointer field lets
 * freed() tell whether the dialog deleted itself once deferred deletions are delivered. TearDown
 * sets the style back to "Windows", so a test that walks every style hands the next test its usual
 * look.
 */
#include "core/options.h"
#include "platform/styles.h"
#include "updater/updatequestion.h"
#include "widgettestsupport.h"

#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using platform::TStyleManager;

namespace {

// Options that were never saved, in the light style every test starts with.
class UpdateQuestionTest : public ::testing::Test {
protected:
    void TearDown() override { TStyleManager::setStyle(QStringLiteral("Windows")); }

    // updateMode is a uint8_t, so 255 stays 255 and serves as a mode the dialog does not know. The
    // dialog has no parent and is held only through the QPointer, which the next open()
    // overwrites.
    TfrmUpdateQuestion *open(int mode)
    {
        options.updateMode = std::uint8_t(mode);
        auto *d = new TfrmUpdateQuestion;
        d->init(&options);
        d->show();
        dialog = d;
        return d;
    }
    QRadioButton *radio(int n) const
    {
        return dialog->findChild<QRadioButton *>(QStringLiteral("RadioButton%1").arg(n));
    }
    // Pending DeferredDelete events are delivered first, so a dialog that scheduled deleteLater on
    // closing is really destroyed and the QPointer reads null; true therefore means the dialog
    // freed itself.
    bool freed()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }
    TOptions options;
    QPointer<TfrmUpdateQuestion> dialog;
};

TEST_F(UpdateQuestionTest, SelectsTheChoiceOfTheModeOrTheFirst)
{
    // mode -> selected radio button
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {2, 3}, {255, 1}, {7, 1}};
    // Modes 0, 1 and 2 check buttons 1, 2 and 3; the unknown modes 255 and 7 both fall back to
    // button 1, and in every case exactly one button is checked.
    for (const auto &[mode, selected] : cases) {
        open(mode);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(radio(n)->isChecked(), n == selected) << mode << " " << n;
        dialog->close();
        EXPECT_TRUE(freed());
    }
}

TEST_F(UpdateQuestionTest, TextsAndHints)
{
    open(255);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Automatische Updates aktivieren"));
    EXPECT_EQ(radio(1)->text(), QStringLiteral("Automatisch herunterladen (empfohlen)"));
    EXPECT_EQ(radio(2)->text(), QStringLiteral("Automatisch suchen, manuell herunterladen"));
    EXPECT_EQ(radio(3)->text(), QStringLiteral("Manuell suchen"));
    EXPECT_EQ(radio(1)->toolTip(),
              QStringLiteral("Sobald neue Programmversionen verfügbar sind, werden sie automatisch heruntergeladen und "
                             "installiert. \r\nDadurch nutzen Sie immer die aktuellste Programmversion. "));
    EXPECT_EQ(radio(3)->toolTip(),
              QStringLiteral("Sie erhalten keine Meldung, wenn neue Programmversionen verfügbar sind. \r\nDadurch "
                             "nutzen Sie möglicherweise veraltete und fehlerhafte Versionen. "));
    dialog->close();
}

// The choices not taken are plainly visible in every style, the dark ones
// included: their circle's rim stands out from the dialog.
TEST_F(UpdateQuestionTest, UncheckedChoicesShowTheirCircleInEveryStyle)
{
    // With mode 255 button 1 is checked, so buttons 2 and 3 are the unchecked ones measured; the
    // rim contrast of each must reach a ratio of 3.0 in every style the manager lists.
    for (const QString &name : TStyleManager::styleNames()) {
        TStyleManager::setStyle(name);
        open(255);
        const QImage picture = testsupport::grab(dialog);
        for (int n : {2, 3})
            EXPECT_GE(testsupport::indicatorRimContrast(picture, radio(n)), 3.0) << name.toStdString() << " " << n;
        dialog->close();
        EXPECT_TRUE(freed());
    }
}

TEST_F(UpdateQuestionTest, EveryWayOfClosingStoresTheChoice)
{
    // OK, Escape and the close box; the options are not saved here.
    const std::function<void()> ways[] = {
        [this] { QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton); },
        [this] { QTest::keyClick(dialog.data(), Qt::Key_Escape); },
        [this] { dialog->close(); },
    };
    // choice runs 1, 2, 0 over the three ways, and button choice+1 is clicked each time. So every
    // button maps to mode n-1, and each way of closing is checked with a different value than the
    // last.
    int choice = 1;
    for (const auto &closeIt : ways) {
        open(255);
        radio(choice + 1)->click();
        closeIt();
        EXPECT_TRUE(freed());
        EXPECT_EQ(options.updateMode, choice);
        choice = (choice + 1) % 3;
    }
    // The choice is stored only in memory: closing by any way never writes the configuration file.
    EXPECT_FALSE(QFile::exists(options.configfile()));
}

} // namespace
