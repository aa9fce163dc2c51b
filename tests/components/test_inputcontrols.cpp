#include "components/advedit.h"
#include "components/combobox.h"
#include "components/spinedit.h"
#include "components/trackbar.h"

#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <limits>

namespace {

// Turns the wheel over the control; true when the control kept the event
// (an ignored wheel event goes on to the parent, which scrolls).
bool turnWheel(QWidget *w)
{
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

TEST(TrackBar, ThumbTravelsFromElevenToWidthLessEleven)
{
    TTrackBar tb;
    tb.resize(350, 30);
    tb.setRange(-7, 7);
    EXPECT_EQ(tb.positionX(-7), 11);
    EXPECT_EQ(tb.positionX(7), 350 - 11);
    const QList<int> ticks = tb.tickPositions();
    ASSERT_EQ(ticks.size(), 15);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(ticks[i], 11 + 328 * i / 14) << i;
    tb.setValue(0);
    EXPECT_EQ(tb.thumbRect().center().x(), tb.positionX(0));

    tb.setRange(3, 3); // a single position stands at the left
    EXPECT_EQ(tb.positionX(3), 11);
}

TEST(TrackBar, WheelNeverMovesItAndGoesOnToTheParent)
{
    TTrackBar tb;
    tb.resize(350, 30);
    tb.setRange(0, 7);
    tb.setValue(3);
    EXPECT_FALSE(turnWheel(&tb));
    EXPECT_EQ(tb.value(), 3);
}

TEST(TrackBar, KeysAndClicksMoveItAndReportEachChange)
{
    TTrackBar tb;
    tb.resize(350, 30);
    tb.setRange(0, 8);
    tb.setPageStep(1);
    QList<QObject *> senders;
    tb.OnChange = [&](QObject *s) { senders << s; };

    QTest::keyClick(&tb, Qt::Key_Right);
    EXPECT_EQ(tb.value(), 1);
    QTest::keyClick(&tb, Qt::Key_End);
    EXPECT_EQ(tb.value(), 8);
    QTest::keyClick(&tb, Qt::Key_Left);
    EXPECT_EQ(tb.value(), 7);
    QTest::keyClick(&tb, Qt::Key_Home);
    EXPECT_EQ(tb.value(), 0);

    // A click beside the thumb moves one page towards the click.
    QTest::mouseClick(&tb, Qt::LeftButton, {}, QPoint(tb.positionX(6), 10));
    EXPECT_EQ(tb.value(), 1);

    // Dragging the thumb takes it to the value under the mouse.
    const QPoint from(tb.positionX(1), 10);
    QTest::mousePress(&tb, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(tb.positionX(5), 10), tb.mapToGlobal(QPointF(tb.positionX(5), 10)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tb, &move);
    QTest::mouseRelease(&tb, Qt::LeftButton, {}, QPoint(tb.positionX(5), 10));
    EXPECT_EQ(tb.value(), 5);

    tb.setValue(2); // the program's own change is reported too
    EXPECT_EQ(senders.size(), 7);
    EXPECT_EQ(senders.last(), &tb);
}

// The placeholder leans in the edit's own face and looks exactly as the
// leaning font with every fallback would draw it; typed text stands upright
// in the font the edit had; a placeholder the face cannot draw whole keeps
// the fallback fonts.
TEST(AdvEdit, PlaceholderLeansAndTypedTextStandsInTheEditsFont)
{
    QWidget window;
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(13);
    window.setFont(tahoma);
    window.resize(300, 100);
    auto *edit = new TAdvEdit(&window);
    edit->setPlaceholderText(QStringLiteral("Name..."));
    edit->setGeometry(5, 5, 180, 22);
    auto *plain = new QLineEdit(&window);
    plain->setPlaceholderText(QStringLiteral("Name..."));
    QFont leaning = plain->font();
    leaning.setItalic(true);
    plain->setFont(leaning);
    plain->setGeometry(5, 40, 180, 22);
    const QFont upright = edit->font();
    edit->setEmptyTextItalic(true);
    window.show();

    EXPECT_TRUE(edit->font().italic());
    EXPECT_EQ(QFontInfo(edit->font()).family(), QFontInfo(upright).family());
    EXPECT_EQ(edit->grab().toImage(), plain->grab().toImage());

    QTest::keyClicks(edit, QStringLiteral("Ab"));
    EXPECT_EQ(edit->font(), upright);
    EXPECT_EQ(edit->font().families(), upright.families());
    EXPECT_EQ(edit->font().styleStrategy(), upright.styleStrategy());
    edit->clear();
    EXPECT_TRUE(edit->font().italic());

    auto *foreign = new TAdvEdit(&window);
    foreign->setPlaceholderText(QString::fromUtf8("\u4e2d"));
    foreign->setEmptyTextItalic(true);
    EXPECT_TRUE(foreign->font().italic());
    EXPECT_FALSE(foreign->font().styleStrategy() & QFont::NoFontMerging);
}

TEST(ComboBox, StartsUnselectedAndReportsOnlyTheUsersChoice)
{
    TComboBox cb;
    int changes = 0;
    cb.OnChange = [&](QObject *s) {
        EXPECT_EQ(s, &cb);
        ++changes;
    };
    cb.addItem(QStringLiteral("Alptraum"));
    cb.addItems({QStringLiteral("Beratung"), QStringLiteral("Kampf")});
    EXPECT_EQ(cb.currentIndex(), -1);

    cb.setCurrentIndex(1); // the program's choice: no event
    EXPECT_EQ(changes, 0);

    cb.clear();
    cb.addItem(QStringLiteral("Heshthot"));
    EXPECT_EQ(cb.currentIndex(), -1); // a refill leaves nothing selected

    cb.setCurrentIndex(0);
    cb.addItem(QStringLiteral("Karmanath"));
    EXPECT_EQ(cb.currentIndex(), 0); // a chosen item stays chosen

    QTest::keyClick(&cb, Qt::Key_Down); // the user's choice
    EXPECT_EQ(cb.currentIndex(), 1);
    EXPECT_EQ(changes, 1);
}

TEST(ComboBox, WheelLeavesTheChoiceAlone)
{
    TComboBox cb;
    cb.addItems({QStringLiteral("a"), QStringLiteral("b")});
    cb.setCurrentIndex(0);
    EXPECT_FALSE(turnWheel(&cb));
    EXPECT_EQ(cb.currentIndex(), 0);
}

TEST(SpinEdit, EqualLimitsMeanTheWholeIntRange)
{
    TSpinEdit s;
    s.setLimits(0, 0);
    EXPECT_EQ(s.minimum(), std::numeric_limits<int>::min());
    EXPECT_EQ(s.maximum(), std::numeric_limits<int>::max());
    s.setValue(std::numeric_limits<int>::max());
    EXPECT_EQ(s.value(), std::numeric_limits<int>::max());

    s.setLimits(-1, 10000);
    EXPECT_EQ(s.value(), 10000);
    s.setValue(-5);
    EXPECT_EQ(s.value(), -1);
}

// Whatever the number, the German format's point never stands in it; a number
// typed beyond a limit is held at that limit when the edit is left.
TEST(SpinEdit, ShowsPlainNumbersAndHoldsTypedOnesAtTheLimits)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        int lo, hi;
        const char *typed;
        int value;
        const char *shown;
    };
    const Case cases[] = {
        {0, 0, "-2147483648", std::numeric_limits<int>::min(), "-2147483648"},
        {0, 0, "2147483647", std::numeric_limits<int>::max(), "2147483647"},
        {0, 0, "-1000", -1000, "-1000"},
        {1, 9999, "9999", 9999, "9999"},
        {1, 9999, "123456", 9999, "9999"},
        {1, 9999, "-2147483648", 1, "1"},
        {1, 9999, "0", 1, "1"},
        {-99, 99, "-5000", -99, "-99"},
    };
    QWidget window;
    auto *next = new QLineEdit(&window);
    for (const Case &c : cases) {
        auto *s = new TSpinEdit(&window);
        s->setLimits(c.lo, c.hi);
        window.show();
        s->show();
        QApplication::setActiveWindow(&window);
        s->setFocus();
        ASSERT_TRUE(s->hasFocus());
        QTest::keyClick(s, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(s, QString::fromLatin1(c.typed));
        next->setFocus(); // leaves the edit
        EXPECT_EQ(s->value(), c.value) << c.typed;
        EXPECT_EQ(s->text(), QString::fromLatin1(c.shown)) << c.typed;
        delete s;
    }
    QLocale::setDefault(before);
}

TEST(SpinEdit, ReportsChangesAndIgnoresTheWheel)
{
    TSpinEdit s;
    s.setLimits(1, 100);
    s.setValue(4);
    int changes = 0;
    s.OnChange = [&](QObject *) { ++changes; };
    EXPECT_FALSE(turnWheel(&s));
    EXPECT_EQ(s.value(), 4);
    s.setValue(5);
    EXPECT_EQ(changes, 1);
}

} // namespace
