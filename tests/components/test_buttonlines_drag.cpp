// Dragging buttons of a list to other places: reordering, copying with Ctrl,
// insertion marks, cursors and scrolling by itself at the edges.
#include "buttonlinestestutil.h"

#include "platform/dialogs.h"
#include "platform/styles.h"
#include "testsupport.h"
#include "widgettestsupport.h"

#include <QTimer>
#include <QWindow>
#include <stdexcept>
#include <gtest/gtest.h>

using namespace blt;

namespace {

// A list of full-width buttons that may be dragged and copied: category 0
// holds A, B, C, category 1 holds D, E. Buttons are 24 high; category 0
// spans 0..77 (buttons from 3), category 1 77..130 (buttons from 80).
ListFixture dragList(TCatButtonOptions extra = {})
{
    ListFixture f;
    f.window = std::make_unique<QWidget>();
    f.window->resize(260, 340);
    f.list = new TButtonLines(f.window.get());
    f.list->SetBorderStyle(TButtonLines::bsNone);
    f.list->setGeometry(10, 10, 200, 300);
    f.list->SetButtonHeight(24);
    f.list->SetButtonWidth(180);
    f.list->SetButtonOptions(TCatButtonOptions(boFullSize) | boShowCaptions | boAllowReorder | extra);
    const std::vector<std::vector<QString>> captions = {{"A", "B", "C"}, {"D", "E"}};
    int tag = 1;
    for (const auto &group : captions) {
        TBlButtonCategory *c = f.list->Categories().Add();
        for (const QString &caption : group) {
            TBlButtonItem *b = c->Items().Add();
            b->SetCaption(caption);
            b->SetHint(QStringLiteral("Hinweis ") + caption);
            b->SetTag(tag++);
        }
    }
    f.window->show();
    return f;
}

// The captions category by category: "A B C|D E".
std::string order(TButtonLines *list)
{
    std::string s;
    for (int c = 0; c < list->Categories().Count(); ++c) {
        if (c > 0)
            s += "|";
        TBlButtonCategory *cat = list->Categories()[c];
        for (int i = 0; i < cat->Items().Count(); ++i) {
            if (i > 0)
                s += ' ';
            s += cat->Items()[i]->Caption().toStdString();
        }
    }
    return s;
}

// A point of a button: its upper or lower half, 4 pixels from the edge.
QPoint upper(const ListFixture &f, int i, int cat = 0)
{
    const QRect r = f.list->GetButtonRect(f.button(i, cat));
    return QPoint(r.center().x(), r.top() + 4);
}

QPoint lower(const ListFixture &f, int i, int cat = 0)
{
    const QRect r = f.list->GetButtonRect(f.button(i, cat));
    return QPoint(r.center().x(), r.bottom() - 4);
}

// Presses at from, moves past the drag distance and on to the target (client points).
void startDrag(const ListFixture &f, QPoint from, QPoint to)
{
    QTest::mousePress(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(from));
    QTest::mouseMove(f.list, f.widgetPoint(from + QPoint(0, QApplication::startDragDistance() + 1)));
    QTest::mouseMove(f.list, f.widgetPoint(to));
}

void drag(const ListFixture &f, QPoint from, QPoint to, Qt::KeyboardModifiers atDrop = Qt::NoModifier)
{
    startDrag(f, from, to);
    QTest::mouseRelease(f.list, Qt::LeftButton, atDrop, f.widgetPoint(to));
}

struct ReorderCase {
    const char *name;
    int from;             // button of category 0
    QPoint (*to)(const ListFixture &);
    std::string expected; // the order afterwards
    bool reordered;       // OnReorderButton fired
    int targetCategory;   // as the event names it
};

class ButtonLinesReorder : public ::testing::TestWithParam<ReorderCase> {};

TEST_P(ButtonLinesReorder, DropMovesTheButtonToTheMarkedPlace)
{
    const ReorderCase &c = GetParam();
    ListFixture f = dragList();
    std::vector<std::string> events;
    f.list->OnReorderButton = [&](QObject *sender, TBlButtonItem *b, TBlButtonCategory *source,
                                  TBlButtonCategory *target) {
        EXPECT_EQ(sender, f.list);
        events.push_back(b->Caption().toStdString() + " " + std::to_string(source->Index()) + ">"
                         + std::to_string(target->Index()));
    };
    const QPoint to = c.to(f);
    drag(f, f.centre(c.from), to);

    EXPECT_EQ(order(f.list), c.expected);
    const std::string caption = c.from == 0 ? "A" : c.from == 1 ? "B" : "C";
    if (c.reordered)
        EXPECT_EQ(events, (std::vector<std::string>{caption + " 0>" + std::to_string(c.targetCategory)}));
    else
        EXPECT_TRUE(events.empty());
    EXPECT_FALSE(f.list->Dragging());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(f.list->InsertTop(), nullptr);
    EXPECT_EQ(f.list->InsertBottom(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonLinesReorder,
    ::testing::Values(
        // the first of three before the third
        ReorderCase{"FirstBeforeThird", 0, [](const ListFixture &f) { return upper(f, 2); }, "B A C|D E", true, 0},
        // the lower half of a button means before the next one
        ReorderCase{"ThirdAfterFirst", 2, [](const ListFixture &f) { return lower(f, 0); }, "A C B|D E", true, 0},
        // below the last button's middle: to the last place
        ReorderCase{"FirstToTheEnd", 0, [](const ListFixture &f) { return lower(f, 2); }, "B C A|D E", true, 0},
        // onto itself and just before the next button: refused
        ReorderCase{"OntoItself", 0, [](const ListFixture &f) { return upper(f, 0); }, "A B C|D E", false, 0},
        ReorderCase{"BeforeTheNext", 0, [](const ListFixture &f) { return upper(f, 1); }, "A B C|D E", false, 0},
        // into the other category, before its first button
        ReorderCase{"IntoOtherCategory", 0, [](const ListFixture &f) { return upper(f, 0, 1); }, "B C|A D E", true,
                    1},
        // below the other category's buttons, inside the category: after its last
        ReorderCase{"BelowOtherCategory", 1, [](const ListFixture &) { return QPoint(90, 129); }, "A C|D E B", true,
                    1},
        // below every category: nowhere to go
        ReorderCase{"BelowAll", 1, [](const ListFixture &) { return QPoint(90, 250); }, "A B C|D E", false, 0},
        // released outside the list
        ReorderCase{"OutsideTheList", 1, [](const ListFixture &) { return QPoint(90, 330); }, "A B C|D E", false,
                    0}),
    [](const ::testing::TestParamInfo<ReorderCase> &i) { return std::string(i.param.name); });

TEST(ButtonLinesDrag, MarksFollowThePointerAndTheCursorTellsWhetherTheDropIsTaken)
{
    ListFixture f = dragList();
    startDrag(f, f.centre(0), upper(f, 2));
    ASSERT_TRUE(f.list->Dragging());
    // one button per row: a mark on top of C, and at the bottom of B above it
    EXPECT_EQ(f.list->InsertTop(), f.button(2));
    EXPECT_EQ(f.list->InsertBottom(), f.button(1));
    EXPECT_EQ(f.list->DragCursor(), crDrag);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::DragMoveCursor);

    // after the last button: only the last one marked, at its bottom
    QTest::mouseMove(f.list, f.widgetPoint(lower(f, 2)));
    EXPECT_EQ(f.list->InsertTop(), nullptr);
    EXPECT_EQ(f.list->InsertBottom(), f.button(2));

    // onto itself: no mark, the no-drop cursor
    QTest::mouseMove(f.list, f.widgetPoint(upper(f, 0)));
    EXPECT_EQ(f.list->InsertTop(), nullptr);
    EXPECT_EQ(f.list->InsertBottom(), nullptr);
    EXPECT_EQ(f.list->DragCursor(), crNoDrop);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);

    // out of the list: the marks go
    QTest::mouseMove(f.list, f.widgetPoint(upper(f, 2)));
    EXPECT_EQ(f.list->InsertTop(), f.button(2));
    QTest::mouseMove(f.list, f.widgetPoint(QPoint(90, 320)));
    EXPECT_EQ(f.list->InsertTop(), nullptr);
    EXPECT_EQ(f.list->InsertBottom(), nullptr);
    EXPECT_EQ(f.list->DragCursor(), crNoDrop);

    // Escape ends the drag without a drop
    QTest::mouseMove(f.list, f.widgetPoint(upper(f, 2)));
    QTest::keyClick(f.list, Qt::Key_Escape);
    EXPECT_FALSE(f.list->Dragging());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(f.list->InsertTop(), nullptr);
    QTest::mouseRelease(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(upper(f, 2)));
    EXPECT_EQ(order(f.list), "A B C|D E");
}

TEST(ButtonLinesDrag, MarksArePaintedAsBarsBetweenTheButtons)
{
    struct Case {
        const char *style;
        bool lighter; // dark styles mark one shade lighter than the rim
    };
    for (const Case c : {Case{"Windows", false}, Case{"Golden Graphite 2", true}, Case{"Iceberg Classico", false}}) {
        platform::TStyleManager::setStyle(QString::fromLatin1(c.style));
        ListFixture f = dragList();
        startDrag(f, f.centre(0), upper(f, 2));
        const QImage img = testsupport::grab(f.list);
        QColor edge = platform::colorAdjustLuma(f.list->RegularButtonColor(), -50);
        if (platform::TStyleManager::isCustomStyleActive())
            edge = platform::StyleServices().categoryButtonColors(platform::CategoryButtonElement::ButtonNormal).border;
        const QColor mark = platform::colorAdjustLuma(edge, c.lighter ? 50 : -50);
        const QRect above = f.list->GetButtonRect(f.button(1));
        const QRect below = f.list->GetButtonRect(f.button(2));
        const int x = below.center().x();
        // two pixels along the top of C, two along the bottom of B
        for (int y : {below.top(), below.top() + 1, above.bottom() - 1, above.bottom()})
            EXPECT_EQ(img.pixelColor(f.widgetPoint(QPoint(x, y))), mark) << c.style << " y " << y;
        EXPECT_NE(img.pixelColor(f.widgetPoint(QPoint(x, below.top() + 2))), mark) << c.style;
        QTest::keyClick(f.list, Qt::Key_Escape);
    }
    platform::TStyleManager::setStyle(QStringLiteral("Windows"));
}

TEST(ButtonLinesDrag, SideMarksInARowOfButtons)
{
    ListFixture f = plainList(300, 60, 90, 24, 3);
    f.list->SetButtonOptions(TCatButtonOptions(boShowCaptions) | boAllowReorder);
    const QRect b1 = f.list->GetButtonRect(f.button(1));
    // the right half of B1 is before B2: B2 marked left, B1 right
    startDrag(f, f.centre(0), QPoint(b1.right() - 5, b1.center().y()));
    EXPECT_EQ(f.list->InsertLeft(), f.button(2));
    EXPECT_EQ(f.list->InsertRight(), f.button(1));
    EXPECT_EQ(f.list->InsertTop(), nullptr);
    QTest::mouseRelease(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(QPoint(b1.right() - 5, b1.center().y())));
    EXPECT_EQ(order(f.list), "B1 B0 B2");
}

TEST(ButtonLinesDrag, CtrlDropAddsACopyWithoutItsTag)
{
    ListFixture f = dragList(boAllowCopyingButtons);
    int data = 7;
    f.button(0)->SetData(&data);
    f.button(0)->SetImageIndex(2);
    std::vector<std::string> events;
    f.list->OnCopyButton = [&](QObject *, TBlButtonItem *source, TBlButtonItem *copy) {
        events.push_back(source->Caption().toStdString() + ">" + std::to_string(copy->Index()));
    };
    f.list->OnReorderButton = [&](QObject *, TBlButtonItem *, TBlButtonCategory *, TBlButtonCategory *) {
        events.push_back("reorder");
    };

    startDrag(f, f.centre(0), upper(f, 2));
    // Ctrl while dragging shows the copy cursor, drawn by the list itself
    QTest::keyPress(f.list, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(f.list->DragCursor(), crButtonDragCopy);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    EXPECT_EQ(QApplication::overrideCursor()->pixmap().cacheKey(),
              components::screenCursor(crButtonDragCopy).pixmap().cacheKey());
    QTest::keyRelease(f.list, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(f.list->DragCursor(), crDrag);
    QTest::mouseRelease(f.list, Qt::LeftButton, Qt::ControlModifier, f.widgetPoint(upper(f, 2)));

    EXPECT_EQ(order(f.list), "A B A C|D E");
    EXPECT_EQ(events, (std::vector<std::string>{"A>2"}));
    TBlButtonItem *copy = f.button(2);
    EXPECT_EQ(copy->Tag(), 0);
    EXPECT_EQ(f.button(0)->Tag(), 1);
    EXPECT_EQ(copy->Hint(), QStringLiteral("Hinweis A"));
    EXPECT_EQ(copy->ImageIndex(), 2);
    EXPECT_EQ(copy->Data(), &data);

    // a copy may be dropped onto the button itself: it comes before it
    drag(f, f.centre(1), upper(f, 1), Qt::ControlModifier);
    EXPECT_EQ(order(f.list), "A B B A C|D E");
    // without the option, Ctrl changes nothing: onto itself is refused
    f.list->SetButtonOptions(f.list->ButtonOptions() & ~TCatButtonOptions(boAllowCopyingButtons));
    drag(f, f.centre(0), upper(f, 0), Qt::ControlModifier);
    EXPECT_EQ(order(f.list), "A B B A C|D E");
}

TEST(ButtonLinesDrag, NothingIsDraggedWithoutTheOption)
{
    ListFixture f = dragList();
    f.list->SetButtonOptions(TCatButtonOptions(boFullSize) | boShowCaptions);
    std::vector<std::string> events;
    f.list->OnButtonClicked = [&](QObject *, TBlButtonItem *b) { events.push_back(b->Caption().toStdString()); };
    startDrag(f, f.centre(0), upper(f, 2));
    EXPECT_FALSE(f.list->Dragging());
    QTest::mouseRelease(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(upper(f, 2)));
    EXPECT_EQ(order(f.list), "A B C|D E");
    EXPECT_TRUE(events.empty());
}

TEST(ButtonLinesDrag, TheDragImageShowsTheButtonAtThePointer)
{
    ListFixture f = dragList();
    f.list->SetSelectedItem(f.button(1));
    startDrag(f, f.centre(1), upper(f, 0));
    TImageList *images = f.list->DragImageList();
    ASSERT_EQ(images->Count(), 1);
    const QRect r = f.list->GetButtonRect(f.button(1));
    EXPECT_EQ(QSize(images->Width(), images->Height()), r.size());
    ASSERT_NE(images->DragWindow(), nullptr);
    EXPECT_TRUE(images->DragWindow()->isVisible());
    // the hot spot: where the drag began, less the drag distance
    const QPoint began = f.centre(1) + QPoint(0, QApplication::startDragDistance() + 1);
    const int d = QApplication::startDragDistance();
    EXPECT_EQ(images->DragHotSpot(), began - r.topLeft() - QPoint(d, d));
    EXPECT_EQ(images->DragWindow()->pos(),
              f.list->mapToGlobal(f.widgetPoint(upper(f, 0))) - images->DragHotSpot());
    QTest::mouseRelease(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(upper(f, 0)));
    EXPECT_EQ(images->DragWindow(), nullptr);
}

TEST(ButtonLinesDrag, ACategoryMovesToTheCategoryItIsDroppedOn)
{
    ListFixture f = dragList();
    f.list->Categories().Add()->Items().Add()->SetCaption(QStringLiteral("F"));
    std::vector<std::string> events;
    f.list->OnReorderCategory = [&](QObject *, TBlButtonCategory *source, TBlButtonCategory *target) {
        events.push_back(source->Items()[0]->Caption().toStdString() + ">"
                         + (target ? target->Items()[0]->Caption().toStdString() : std::string("none")));
    };
    // a category is dragged once the program makes it the drag candidate
    f.list->SetDragCategory(f.category(0));
    QTest::mouseMove(f.list, f.widgetPoint(QPoint(5, 1)));
    f.list->BeginDragging(true, -1);
    QTest::mouseMove(f.list, f.widgetPoint(upper(f, 0, 2)));
    EXPECT_TRUE(f.list->property("dragging").toBool());
    QTest::mouseRelease(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(upper(f, 0, 2)));
    EXPECT_EQ(order(f.list), "D E|F|A B C");
    EXPECT_EQ(events, (std::vector<std::string>{"A>F"}));
}

TEST(ButtonLinesDrag, AutomaticDragModeStartsOnThePress)
{
    ListFixture f = dragList();
    f.list->SetDragMode(dmAutomatic);
    QTest::mousePress(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(f.centre(0)));
    EXPECT_TRUE(f.list->Dragging());
    QTest::mouseMove(f.list, f.widgetPoint(lower(f, 2)));
    QTest::mouseRelease(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(lower(f, 2)));
    EXPECT_EQ(order(f.list), "B C A|D E");
}

TEST(ButtonLinesDrag, DelayOfTheScrollingByItself)
{
    struct Case {
        int distance, zone, delay;
    };
    // Trunc(distance / zone * 400) + 20
    for (const Case c : {Case{0, 48, 20}, Case{2, 48, 36}, Case{24, 48, 220}, Case{47, 48, 411}, Case{48, 48, 420},
                         Case{3, 6, 220}})
        EXPECT_EQ(TButtonLines::AutoScrollDelay(c.distance, c.zone), c.delay) << c.distance << "/" << c.zone;

    ListFixture f = plainList(200, 100, 180, 24, 3);
    EXPECT_EQ(f.list->GetAutoScrollZone(), 48);
    f.list->SetButtonHeight(2);
    EXPECT_EQ(f.list->GetAutoScrollZone(), 6);
}

TEST(ButtonLinesDrag, ThePointerRestingAtAnEdgeScrollsLineByLine)
{
    ListFixture f = plainList(200, 100, 180, 24, 12);
    f.list->SetButtonOptions(TCatButtonOptions(boFullSize) | boShowCaptions | boAllowReorder);
    ASSERT_GT(f.list->ScrollMax(), 3);
    auto *timer = f.list->findChild<QTimer *>(QStringLiteral("autoScrollTimer"));
    ASSERT_NE(timer, nullptr);

    startDrag(f, f.centre(1), QPoint(90, 50));
    EXPECT_EQ(f.list->ScrollPosition(), 0);
    EXPECT_FALSE(timer->isActive());

    // 2 pixels inside the bottom edge: a line at once, the next after 36 ms
    QTest::mouseMove(f.list, f.widgetPoint(QPoint(90, 98)));
    EXPECT_EQ(f.list->ScrollPosition(), 1);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 36);
    EXPECT_EQ(f.list->InsertTop(), nullptr);
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(f.list->ScrollPosition(), 2);

    // back in the middle it stops, and the place under the pointer is marked
    QTest::mouseMove(f.list, f.widgetPoint(QPoint(90, 50)));
    EXPECT_FALSE(timer->isActive());
    EXPECT_NE(f.list->InsertTop(), nullptr);

    // at the top edge it scrolls back, up to the start, and stops there
    QTest::mouseMove(f.list, f.widgetPoint(QPoint(90, 0)));
    EXPECT_EQ(f.list->ScrollPosition(), 1);
    EXPECT_EQ(timer->interval(), 20);
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(f.list->ScrollPosition(), 0);
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(f.list->ScrollPosition(), 0);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(f.list->InsertTop(), f.button(0));

    QTest::mouseRelease(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(QPoint(90, 0)));
    EXPECT_FALSE(timer->isActive());
}

TEST(ButtonLinesDrag, AFailingDropHandlerLeavesNoDragBehind)
{
    ListFixture f = dragList();
    f.list->OnReorderButton = [](QObject *, TBlButtonItem *, TBlButtonCategory *, TBlButtonCategory *) {
        throw std::runtime_error("Die Liste ist voll.");
    };
    platform::dialogs::ScopedDialogRecorder dialogs;
    drag(f, f.centre(0), upper(f, 2));
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].text, QStringLiteral("Die Liste ist voll."));
    EXPECT_FALSE(f.list->Dragging());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(f.list->DragImageList()->DragWindow(), nullptr);
    EXPECT_EQ(order(f.list), "B A C|D E");
}

TEST(ButtonLinesDrag, ADropAfterScrollingLandsUnderThePointer)
{
    ListFixture f = plainList(200, 100, 180, 24, 8);
    f.list->SetButtonOptions(TCatButtonOptions(boFullSize) | boShowCaptions | boAllowReorder);
    auto *timer = f.list->findChild<QTimer *>(QStringLiteral("autoScrollTimer"));
    startDrag(f, f.centre(0), QPoint(90, 50));
    QTest::mouseMove(f.list, f.widgetPoint(QPoint(90, 90)));
    while (timer->isActive())
        QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(f.list->ScrollPosition(), f.list->ScrollMax());
    // the last step shows the space below the last category, where nothing is dropped
    EXPECT_EQ(f.list->DragCursor(), crNoDrop);
    // below the middle of the last button: after it
    const QPoint last = lower(f, 7);
    ASSERT_GT(last.y(), 0);
    QTest::mouseMove(f.list, f.widgetPoint(last));
    EXPECT_EQ(f.list->InsertBottom(), f.button(7));
    QTest::mouseRelease(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(last));
    EXPECT_EQ(order(f.list), "B1 B2 B3 B4 B5 B6 B7 B0");
}

// Released while the list still scrolls by itself: the drop is judged where
// the pointer stands then, not where the scrolling began.
TEST(ButtonLinesDrag, AReleaseWhileScrollingDropsUnderThePointer)
{
    struct Case {
        const char *name;
        int steps;            // timer steps before the release
        const char *expected; // the order afterwards
    };
    // The drag begins on B1's lower half, before B2, where it is refused;
    // at the bottom edge every line down brings another button under the
    // pointer, whose lower half it rests on.
    for (const Case c : {Case{"after one line", 0, "B0 B2 B3 B4 B1 B5 B6 B7 B8 B9 B10 B11"},
                         Case{"after two lines", 1, "B0 B2 B3 B4 B5 B1 B6 B7 B8 B9 B10 B11"}}) {
        ListFixture f = plainList(200, 100, 180, 24, 12);
        f.list->SetButtonOptions(TCatButtonOptions(boFullSize) | boShowCaptions | boAllowReorder);
        auto *timer = f.list->findChild<QTimer *>(QStringLiteral("autoScrollTimer"));
        std::vector<std::string> events;
        f.list->OnReorderButton = [&](QObject *, TBlButtonItem *b, TBlButtonCategory *, TBlButtonCategory *) {
            events.push_back(b->Caption().toStdString());
        };
        startDrag(f, f.centre(1), f.centre(1) + QPoint(0, 6));
        ASSERT_EQ(f.list->DragCursor(), crNoDrop) << c.name;
        const QPoint edge(90, 98);
        QTest::mouseMove(f.list, f.widgetPoint(edge));
        for (int i = 0; i < c.steps; ++i)
            QMetaObject::invokeMethod(timer, "timeout");
        ASSERT_TRUE(timer->isActive()) << c.name;
        const int scrolled = f.list->ScrollPosition();
        QTest::mouseRelease(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(edge));
        EXPECT_FALSE(timer->isActive()) << c.name;
        EXPECT_EQ(f.list->ScrollPosition(), scrolled) << c.name; // the release scrolls no further
        EXPECT_EQ(order(f.list), c.expected) << c.name;
        EXPECT_EQ(events, std::vector<std::string>{"B1"}) << c.name;
    }
}

TEST(ButtonLinesDrag, DragThroughTheWindow)
{
    ListFixture f = dragList();
    QWindow *w = f.window->windowHandle();
    ASSERT_NE(w, nullptr);
    auto at = [&](QPoint client) { return f.list->mapTo(f.window.get(), f.widgetPoint(client)); };
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at(f.centre(0)));
    QTest::mouseMove(w, at(f.centre(0) + QPoint(0, QApplication::startDragDistance() + 1)));
    QTest::mouseMove(w, at(upper(f, 0, 1)));
    EXPECT_EQ(f.list->InsertTop(), f.button(0, 1));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at(upper(f, 0, 1)));
    EXPECT_EQ(order(f.list), "B C|A D E");
    EXPECT_FALSE(f.list->Dragging());
}

} // namespace
