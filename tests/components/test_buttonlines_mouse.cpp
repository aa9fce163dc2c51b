// Pressing, releasing, hot tracking and hints of the button list.
#include "buttonlinestestutil.h"

#include <QAction>
#include <QHelpEvent>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace blt;

namespace {

// Records the list's events in the order they come.
struct Recorder {
    // Event names in order of arrival, so tests can compare whole sequences.
    std::vector<std::string> events;

    // Replaces the list's handlers, so it must be attached before the actions being recorded.
    void attach(TButtonLines *list)
    {
        list->OnSelectedItemChange = [this](QObject *, TBlButtonItem *b) {
            events.push_back("select " + (b ? b->Caption().toStdString() : std::string("none")));
        };
        list->OnSelectedCategoryChange = [this](QObject *, TBlButtonCategory *) { events.push_back("category"); };
        list->OnMouseDown = [this](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            events.push_back("down");
        };
        list->OnMouseUp = [this](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            events.push_back("up");
        };
        list->OnButtonClicked = [this](QObject *, TBlButtonItem *b) {
            events.push_back("clicked " + b->Caption().toStdString());
        };
        list->OnClick = [this](QObject *) { events.push_back("click"); };
        list->OnHotButton = [this](QObject *, TBlButtonItem *b) {
            events.push_back("hot " + (b ? b->Caption().toStdString() : std::string("none")));
        };
    }
};

using Events = std::vector<std::string>;

TEST(ButtonLinesMouse, SelectionChangesOnPressAndClickComesOnRelease)
{
    ListFixture f = formRow(484, 36, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    Recorder r;
    r.attach(f.list);

    QTest::mousePress(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(f.centre(1)));
    // The press alone raises OnMouseDown and then the selection change, before any release.
    EXPECT_EQ(r.events, (Events{"down", "select B"}));
    EXPECT_EQ(f.list->selectedCaption(), QStringLiteral("B"));
    QTest::mouseRelease(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(f.centre(1)));
    // A release on the pressed button gives up, then the button click, then the list's general
    // click.
    EXPECT_EQ(r.events, (Events{"down", "select B", "up", "clicked B", "click"}));

    // pressing the selected button again changes nothing
    r.events.clear();
    QTest::mouseClick(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(f.centre(1)));
    EXPECT_EQ(r.events, (Events{"down", "up", "clicked B", "click"}));

    // released elsewhere: selected, but no button click
    r.events.clear();
    QTest::mousePress(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(f.centre(2)));
    // Pressed on C and released over A: C is selected on press, but no button click follows
    // because the release is off the pressed button.
    QTest::mouseRelease(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(f.centre(0)));
    EXPECT_EQ(r.events, (Events{"down", "select C", "up", "click"}));

    // the right button and the gaps select nothing
    r.events.clear();
    // The right button gives down and up only; 480,20 lies beside the buttons, giving a general
    // click and no selection.
    QTest::mouseClick(f.list, Qt::RightButton, Qt::NoModifier, f.widgetPoint(f.centre(0)));
    QTest::mouseClick(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(QPoint(480, 20)));
    EXPECT_EQ(f.list->selectedCaption(), QStringLiteral("C"));
    EXPECT_EQ(r.events, (Events{"down", "up", "down", "up", "click"}));
}

TEST(ButtonLinesMouse, PressTakesTheFocusAndTheLowestRowOfPixelsCounts)
{
    ListFixture f = formRow(350, 24, {QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("-2")});
    const QRect r = f.list->GetButtonRect(f.button(2));
    // r.bottom() is the last pixel row inside the rectangle, and a press there still hits button
    // 2.
    QTest::mouseClick(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(QPoint(r.center().x(), r.bottom())));
    EXPECT_EQ(f.list->selectedIndex(), 2);
    EXPECT_EQ(f.window->focusWidget(), f.list);
}

TEST(ButtonLinesMouse, HotButtonFollowsThePointer)
{
    ListFixture f = formRow(484, 36, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    Recorder r;
    r.attach(f.list);
    QTest::mouseMove(f.list, f.widgetPoint(f.centre(0)));
    // Moving within the same button reports nothing; OnHotButton fires only when the hot button
    // changes.
    QTest::mouseMove(f.list, f.widgetPoint(f.centre(0) + QPoint(3, 0)));
    QTest::mouseMove(f.list, f.widgetPoint(f.centre(2)));
    EXPECT_EQ(f.list->hotCaption(), QStringLiteral("C"));
    QTest::mouseMove(f.list, f.widgetPoint(QPoint(480, 20)));
    EXPECT_EQ(f.list->hotCaption(), QString());
    QTest::mouseMove(f.list, f.widgetPoint(f.centre(1)));
    // A Leave event clears the hot button and reports "hot none".
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.list, &leave);
    EXPECT_EQ(f.list->HotButton(), nullptr);
    EXPECT_EQ(r.events, (Events{"hot A", "hot C", "hot none", "hot B", "hot none"}));

    // keys clear the hot button without telling
    QTest::mouseMove(f.list, f.widgetPoint(f.centre(1)));
    // Key navigation clears the hot button without raising OnHotButton, so the recorded events
    // stay as they were.
    QTest::keyClick(f.list, Qt::Key_Right);
    EXPECT_EQ(f.list->HotButton(), nullptr);
}

// The hint the list shows for a client point ("" for none).
QString hintAt(ListFixture &f, QPoint client)
{
    // hideText() lets a shown tip fade out later; take it away at once
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel"))
            w->hide();
    // The help event carries both the widget position and the global position that Qt's tooltip
    // handling uses.
    const QPoint w = f.widgetPoint(client);
    QHelpEvent e(QEvent::ToolTip, w, f.list->mapToGlobal(w));
    QApplication::sendEvent(f.list, &e);
    // Reads back what QToolTip shows; an empty string means no tip is shown.
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(ButtonLinesMouse, EachButtonShowsItsOwnHintNeverTheLists)
{
    ListFixture f = formRow(350, 24, {QStringLiteral("nah"), QStringLiteral("fern"), QStringLiteral("<b>x</b>")});
    f.list->SetHint(QStringLiteral("the row's hint"));
    f.button(0)->SetHint(QStringLiteral("innerhalb einer Meile (7 AsP)"));

    EXPECT_EQ(hintAt(f, f.centre(0)), QStringLiteral("innerhalb einer Meile (7 AsP)"));
    EXPECT_EQ(hintAt(f, f.centre(1)), QStringLiteral("fern")); // no hint: the caption
    // markup in a caption is shown as it is written
    EXPECT_TRUE(hintAt(f, f.centre(2)).contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt;")));
    EXPECT_EQ(hintAt(f, QPoint(345, 10)), QString()); // beside the buttons: nothing, not the list's hint

    // OnGetHint can replace a hint by setting handled; it receives the category even for a button,
    // and buttons it leaves alone keep their own hints.
    f.list->OnGetHint = [](QObject *, TBlButtonItem *b, TBlButtonCategory *c, QString &hint, bool &handled) {
        EXPECT_NE(c, nullptr);
        if (b && b->Caption() == u"fern") {
            hint = QStringLiteral("weit weg");
            handled = true;
        }
    };
    EXPECT_EQ(hintAt(f, f.centre(1)), QStringLiteral("weit weg"));
    // With ShowHint off no tip appears, even for a button that has a hint.
    f.list->SetShowHint(false);
    EXPECT_EQ(hintAt(f, f.centre(0)), QString());
}

TEST(ButtonLinesMouse, ButtonClickHandlersAndActions)
{
    ListFixture f = formRow(484, 36, {QStringLiteral("A"), QStringLiteral("B")});
    std::vector<std::string> calls;
    f.list->OnButtonClicked = [&](QObject *, TBlButtonItem *) { calls.push_back("list"); };
    // A button's own OnClick is raised with the list as sender, and the list's OnButtonClicked is
    // then not called, so "list" never appears.
    f.button(0)->OnClick = [&](QObject *sender) {
        EXPECT_EQ(sender, f.list);
        calls.push_back("own");
    };
    QAction action(QStringLiteral("Aktion"));
    action.setToolTip(QStringLiteral("Tipp"));
    QObject::connect(&action, &QAction::triggered, [&] { calls.push_back("action"); });
    // SetAction takes the caption from the action's text and the hint from its tooltip.
    f.button(1)->SetAction(&action);
    EXPECT_EQ(f.button(1)->Caption(), QStringLiteral("Aktion"));
    EXPECT_EQ(f.button(1)->Hint(), QStringLiteral("Tipp"));

    QTest::mouseClick(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(f.centre(0)));
    QTest::mouseClick(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(f.centre(1)));
    // Button 1 has no handler of its own, so its action is triggered in place of OnButtonClicked.
    EXPECT_EQ(calls, (std::vector<std::string>{"own", "action"}));

    // The caption follows later changes to the action's text.
    action.setText(QStringLiteral("Neu"));
    EXPECT_EQ(f.button(1)->Caption(), QStringLiteral("Neu"));

    // a handler of its own wins over the action
    calls.clear();
    f.button(1)->OnClick = [&](QObject *) { calls.push_back("own 2"); };
    QTest::mouseClick(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(f.centre(1)));
    EXPECT_EQ(calls, (std::vector<std::string>{"own 2"}));
}

TEST(ButtonLinesMouse, RemovedActionLeavesItsButton)
{
    ListFixture f = formRow(484, 36, {QStringLiteral("A")});
    auto *action = new QAction(QStringLiteral("Weg"));
    f.button(0)->SetAction(action);
    ASSERT_EQ(f.button(0)->Action(), action);
    // Deleting the action clears the button's action and its link, and leaves the button itself in
    // place.
    delete action;
    EXPECT_EQ(f.button(0)->Action(), nullptr);
    EXPECT_EQ(f.button(0)->ActionLink(), nullptr);
    int list = 0;
    f.list->OnButtonClicked = [&](QObject *, TBlButtonItem *) { ++list; };
    // With neither an action nor a handler of its own, the click falls back to the list's
    // OnButtonClicked.
    f.button(0)->OnClick = nullptr;
    QTest::mouseClick(f.list, Qt::LeftButton, Qt::NoModifier, f.widgetPoint(f.centre(0)));
    EXPECT_EQ(list, 1);
}

} // namespace
