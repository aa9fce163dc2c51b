// Up and Down while a calculator tab is shown in the main window: inside the
// tab they go from control to control; in a dialog shown above the tab they
// are the dialog's own arrow keys.

#include "apptest.h"

#include "app/mainwindow.h"
#include "app/tabcontrol.h"
#include "components/pngspeedbutton.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

using namespace apptest;
using testsupport::clickThroughWindow;

namespace {

// A key as the window system delivers it: to the widget's top-level window,
// which hands it to its focus widget.
void keyThroughWindow(QWidget *w, Qt::Key key)
{
    QTest::keyClick(w->window()->windowHandle(), key);
}

class CalculatorKeysTest : public AppTest, public ::testing::WithParamInterface<const char *> {
protected:
    // The main window with the tab of the test's caption current.
    std::unique_ptr<TForm1> create()
    {
        auto w = std::make_unique<TForm1>(QStringList{});
        TTabControl *tabs = w->findChild<TTabControl *>(QStringLiteral("TabControl1"));
        for (int i = 0; i < tabs->tabBar()->count(); ++i)
            if (tabs->tabBar()->tabText(i) == QString::fromUtf8(GetParam()))
                m_index = i;
        EXPECT_GE(m_index, 0) << GetParam();
        tabs->SetTabIndex(m_index);
        return w;
    }
    QWidget *frame(TForm1 &w) const { return w.frame(m_index); }

    // After a dialog closed: the window's focus is back in the tab, and once
    // the window is active again Down and Up go from control to control there.
    void expectTheTabsKeys(TForm1 &w)
    {
        QCoreApplication::processEvents();
        QWidget *f = frame(w);
        QWidget *start = w.focusWidget();
        ASSERT_TRUE(start && f->isAncestorOf(start)) << "the focus is not in the tab";
        w.activateWindow();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &w);
        ASSERT_EQ(QApplication::focusWidget(), start);
        keyThroughWindow(&w, Qt::Key_Down);
        QWidget *next = QApplication::focusWidget();
        EXPECT_NE(next, start);
        EXPECT_TRUE(next && f->isAncestorOf(next));
        keyThroughWindow(&w, Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), start);
    }

    int m_index = -1;
};

TEST_P(CalculatorKeysTest, TheOptionsStyleListTakesUpAndDown)
{
    auto w = create();
    w->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame(*w)->isVisible());

    QList<int> rows;
    WhenModal look([&](QWidget *d) {
        auto *list = d->findChild<QListWidget *>(QStringLiteral("ListBox1"));
        clickThroughWindow(list->viewport(), list->visualItemRect(list->item(1)).center());
        rows << list->currentRow();
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
            keyThroughWindow(d, k);
            rows << list->currentRow();
        }
        clickThroughWindow(d->findChild<QPushButton *>(QStringLiteral("BitBtn2")));
    });
    clickThroughWindow(w->findChild<TPngSpeedButton *>(QStringLiteral("PngSpeedButton1")));
    EXPECT_EQ(look.seen, QStringLiteral("Form2"));
    EXPECT_EQ(rows, (QList<int>{1, 2, 3, 2}));
    expectTheTabsKeys(*w);
}

TEST_P(CalculatorKeysTest, TheUpdateQuestionsRadioButtonsTakeUpAndDown)
{
    expectDialogs(); // the note after "Manuell suchen"
    options->updateMode = 255;
    auto w = create();
    QStringList checked;
    WhenModal answer([&](QWidget *d) {
        auto radio = [d](int n) { return d->findChild<QRadioButton *>(QStringLiteral("RadioButton%1").arg(n)); };
        auto which = [&] {
            for (int n = 1; n <= 3; ++n)
                if (radio(n)->isChecked() && radio(n)->hasFocus())
                    return QString::number(n);
            return QStringLiteral("-");
        };
        clickThroughWindow(radio(1));
        checked << which();
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down}) {
            keyThroughWindow(d, k);
            checked << which();
        }
        clickThroughWindow(d->findChild<QPushButton *>(QStringLiteral("BitBtn1")));
    });
    w->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(answer.seen, QStringLiteral("frmUpdateQuestion"));
    EXPECT_EQ(checked, (QStringList{"1", "2", "3", "2", "3"}));
    EXPECT_EQ(options->updateMode, 2);
    ASSERT_EQ(m_dialogs->requests.size(), 1);
    EXPECT_EQ(m_dialogs->requests.first().title, QStringLiteral("Manuelles Update"));
    ASSERT_TRUE(frame(*w)->isVisible());
    expectTheTabsKeys(*w);
}

INSTANTIATE_TEST_SUITE_P(Tabs, CalculatorKeysTest, ::testing::Values("Invokation", "Herbeirufung", "Geisterruf"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
