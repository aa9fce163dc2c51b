// Editing a caption of the button list in place.
#include "buttonlinestestutil.h"

#include <QLineEdit>
#include <QWindow>
#include <gtest/gtest.h>

using namespace blt;

namespace {

// An active window with a list of full-width buttons A, B, C that may be
// edited, and an edit beside it that can take the focus.
struct EditFixture {
    // Declared first, so that it outlives the list, whose end ends an edit too.
    std::vector<std::string> events;
    ListFixture f;
    QLineEdit *other = nullptr;

    EditFixture()
    {
        // A 200 by 120 list of 180 by 24 buttons, made with none, so that the three captioned
        // buttons added below are its only ones.
        f = plainList(200, 120, 180, 24, 0);
        // Editing a button needs both options together;
        // ButtonsAreEditedOnlyInAFullSizeListWithCaptions checks that either one alone refuses the
        // edit.
        f.list->SetButtonOptions(TCatButtonOptions(boFullSize) | boShowCaptions);
        for (const char *c : {"A", "B", "C"})
            f.category()->Items().Add()->SetCaption(QString::fromLatin1(c));
        // The edit is a child of the window, outside the list; moving the focus to it ends a
        // running edit.
        other = new QLineEdit(f.window.get());
        other->setGeometry(10, 140, 100, 20);
        other->show();
        // The window must be active for the editor to take the focus, which the first test
        // expects.
        f.window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
        // The item's caption is read while the handler runs, so it still holds the old text beside
        // the new one, as in "edited B Brust".
        f.list->OnEdited = [this](QObject *, TBlBaseItem *item, QString &s) {
            events.push_back("edited " + item->Caption().toStdString() + " " + s.toStdString());
        };
        // Records the caption, which a cancelled edit leaves unchanged.
        f.list->OnCancelEdit = [this](QObject *, TBlBaseItem *item) {
            events.push_back("cancel " + item->Caption().toStdString());
        };
    }

    // Null while no edit runs, so the tests assert it only after an edit has started.
    TInplaceEdit *editor() const { return f.list->InplaceEdit(); }
    // Types into the current editor, so an edit must be running.
    void type(const char *text) const { QTest::keyClicks(editor(), QString::fromLatin1(text)); }
};

using Events = std::vector<std::string>;

TEST(ButtonLinesEdit, EnterAppliesTheTextAndEscapeKeepsTheCaption)
{
    EditFixture e;
    ASSERT_TRUE(e.f.button(1)->EditText());
    EXPECT_TRUE(e.f.list->IsEditing());
    EXPECT_EQ(e.f.list->SelectedItem(), e.f.button(1));
    ASSERT_NE(e.editor(), nullptr);
    EXPECT_TRUE(e.editor()->hasFocus());
    // the caption stands in the editor, all of it selected, so typing replaces it
    EXPECT_EQ(e.editor()->text(), QStringLiteral("B"));
    EXPECT_EQ(e.editor()->selectedText(), QStringLiteral("B"));
    // The whole caption is selected, so typing replaces it: the result is "Brust", not "BBrust".
    e.type("Brust");
    QTest::keyClick(e.editor(), Qt::Key_Return);
    EXPECT_FALSE(e.f.list->IsEditing());
    EXPECT_EQ(e.f.button(1)->Caption(), QStringLiteral("Brust"));
    EXPECT_EQ(e.events, (Events{"edited B Brust"}));
    // Ending the edit hands the focus back to the list.
    EXPECT_TRUE(e.f.list->hasFocus());

    e.events.clear();
    ASSERT_TRUE(e.f.button(2)->EditText());
    e.type("Bauch");
    QTest::keyClick(e.editor(), Qt::Key_Escape);
    EXPECT_FALSE(e.f.list->IsEditing());
    EXPECT_EQ(e.f.button(2)->Caption(), QStringLiteral("C"));
    EXPECT_EQ(e.events, (Events{"cancel C"}));
}

TEST(ButtonLinesEdit, TheEditedTextCanBeChangedOrTheEditRefused)
{
    EditFixture e;
    // Replaces the fixture's recorder; the text comes by reference, so trimming it changes the
    // caption that is stored: "  Kopf " becomes "Kopf".
    e.f.list->OnEdited = [](QObject *, TBlBaseItem *, QString &s) { s = s.trimmed(); };
    ASSERT_TRUE(e.f.list->EditItem(e.f.button(0)));
    e.type("  Kopf ");
    // The keypad's Enter applies the text just as Return does.
    QTest::keyClick(e.editor(), Qt::Key_Enter);
    EXPECT_EQ(e.f.button(0)->Caption(), QStringLiteral("Kopf"));

    // Refusing is decided per item through the reference flag; only the button captioned "B" is
    // refused.
    e.f.list->OnEditing = [](QObject *, TBlBaseItem *item, bool &allow) { allow = item->Caption() != u"B"; };
    EXPECT_FALSE(e.f.button(1)->EditText());
    EXPECT_FALSE(e.f.list->IsEditing());
    EXPECT_TRUE(e.f.button(2)->EditText());
    // a second edit while one runs changes nothing
    EXPECT_TRUE(e.f.button(0)->EditText());
    // Button 0's call still returns true, but the running edit stays on button 2.
    EXPECT_EQ(e.editor()->Item(), e.f.button(2));
}

TEST(ButtonLinesEdit, ButtonsAreEditedOnlyInAFullSizeListWithCaptions)
{
    struct Case {
        TCatButtonOptions options;
        bool editable;
    };
    for (const Case c : {Case{TCatButtonOptions(boFullSize) | boShowCaptions, true},
                         Case{TCatButtonOptions(boShowCaptions), false}, Case{TCatButtonOptions(boFullSize), false}}) {
        EditFixture e;
        e.f.list->SetButtonOptions(c.options);
        EXPECT_EQ(e.f.button(0)->EditText(), c.editable) << int(c.options);
        // a category's caption can always be edited
        e.f.list->EndEdit(true);
        EXPECT_TRUE(e.f.category()->EditText());
    }
}

TEST(ButtonLinesEdit, TheEditorStandsInsideTheButton)
{
    EditFixture e;
    const QRect b = e.f.list->GetButtonRect(e.f.button(1));
    // inset by 3, the left 2 further in
    EXPECT_EQ(e.f.list->GetEditRect(e.f.button(1)), QRect(b.left() + 5, b.top() + 3, b.width() - 8, b.height() - 6));
    TImageList images;
    images.SetSize(16, 16);
    images.Add(QPixmap(16, 16));
    e.f.list->SetImages(&images);
    e.f.button(1)->SetImageIndex(0);
    // An existing image moves the editor right by its width plus one, 16 + 1 = 17.
    EXPECT_EQ(e.f.list->GetEditRect(e.f.button(1)).left(), b.left() + 5 + 17);
    e.f.button(1)->SetImageIndex(3); // no such image
    EXPECT_EQ(e.f.list->GetEditRect(e.f.button(1)).left(), b.left() + 5);
    // The image list is local and is destroyed before the fixture, so the list must let go of it
    // first.
    e.f.list->SetImages(nullptr);

    ASSERT_TRUE(e.f.button(1)->EditText());
    // The editor sits in widget coordinates, so the client rectangle is shifted by the client
    // origin.
    EXPECT_EQ(e.editor()->geometry(), e.f.list->GetEditRect(e.f.button(1)).translated(e.f.list->ClientOrigin()));
    // the selected button's colour behind readable text
    EXPECT_EQ(e.editor()->palette().color(QPalette::Base), e.f.list->SelectedButtonColor());
    EXPECT_EQ(e.editor()->palette().color(QPalette::Text), QColor(Qt::black));
}

TEST(ButtonLinesEdit, LeavingTheEditorKeepsTheText)
{
    struct Case {
        const char *name;
        void (*leave)(EditFixture &);
    };
    // Each way out applies the typed text, reporting the same single event that Enter would.
    const Case cases[] = {
        {"focus elsewhere", [](EditFixture &e) { e.other->setFocus(); }},
        {"click on the list", [](EditFixture &e) {
             // widgetPoint turns the client-coordinate centre of button 2 into a point on the
             // widget.
             QTest::mouseClick(e.f.list, Qt::LeftButton, Qt::NoModifier, e.f.widgetPoint(e.f.centre(2)));
         }},
        {"wheel", [](EditFixture &e) { wheel(e.f.list, e.f.widgetPoint(e.f.centre(2)), -120); }},
        {"resize", [](EditFixture &e) { e.f.list->resize(190, 120); }},
        {"item's own call", [](EditFixture &e) { e.f.button(0)->EndEdit(false); }},
    };
    for (const Case &c : cases) {
        // A fresh fixture for each case, so the recorded events start empty.
        EditFixture e;
        ASSERT_TRUE(e.f.button(0)->EditText());
        e.type("Neu");
        c.leave(e);
        EXPECT_FALSE(e.f.list->IsEditing()) << c.name;
        EXPECT_EQ(e.f.button(0)->Caption(), QStringLiteral("Neu")) << c.name;
        EXPECT_EQ(e.events, (Events{"edited A Neu"})) << c.name;
    }
}

TEST(ButtonLinesEdit, KeysTypedIntoTheEditorReachTheListsEvents)
{
    EditFixture e;
    std::vector<int> keys;
    QString chars;
    int doubleClicks = 0;
    // Keys typed into the editor reach the list's handlers with the list as sender.
    e.f.list->OnKeyDown = [&](QObject *sender, int &key, Qt::KeyboardModifiers) {
        EXPECT_EQ(sender, e.f.list);
        keys.push_back(key);
    };
    e.f.list->OnKeyPress = [&](QObject *, QChar &c) { chars += c; };
    e.f.list->OnDblClick = [&](QObject *) { ++doubleClicks; };
    ASSERT_TRUE(e.f.button(0)->EditText());
    QTest::keyClicks(e.editor(), QStringLiteral("xy"));
    // arrows move in the text, not in the list
    QTest::keyClick(e.editor(), Qt::Key_Left);
    // A double-click inside the editor reaches OnDblClick without changing the selection or ending
    // the edit.
    QTest::mouseDClick(e.editor(), Qt::LeftButton);
    EXPECT_EQ(e.f.list->SelectedItem(), e.f.button(0));
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_X, Qt::Key_Y, Qt::Key_Left}));
    EXPECT_EQ(chars, QStringLiteral("xy"));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_TRUE(e.f.list->IsEditing());
}

TEST(ButtonLinesEdit, AButtonRemovedWhileEditedTakesTheEditWithIt)
{
    EditFixture e;
    ASSERT_TRUE(e.f.button(1)->EditText());
    // Removing the edited button ends the edit with neither OnEdited nor OnCancelEdit, so no event
    // is recorded.
    e.f.category()->Items().Delete(1);
    EXPECT_FALSE(e.f.list->IsEditing());
    EXPECT_TRUE(e.events.empty());
    // Return on the list applies nothing afterwards: the former button C, now at index 1, keeps
    // its caption.
    QTest::keyClick(e.f.list, Qt::Key_Return);
    EXPECT_EQ(e.f.button(1)->Caption(), QStringLiteral("C"));
}

TEST(ButtonLinesEdit, EditThroughTheWindow)
{
    EditFixture e;
    // The first click of the double-click selects button 2, which this handler then edits.
    e.f.list->OnDblClick = [&](QObject *) { e.f.list->EditItem(e.f.list->SelectedItem()); };
    QWindow *w = e.f.window->windowHandle();
    const QPoint at = e.f.list->mapTo(e.f.window.get(), e.f.widgetPoint(e.f.centre(2)));
    // Sent through the window, so the events reach the widget under the point, as real input does.
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(e.f.list->IsEditing());
    EXPECT_EQ(e.editor()->Item(), e.f.button(2));
    // the editor stands over the button and takes the typing
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(e.f.list->IsEditing());
    // End moves the cursor past the selected "C", so "!" is appended instead of replacing it.
    QTest::keyClick(w, Qt::Key_End);
    QTest::keyClicks(e.editor(), QStringLiteral("!"));
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(e.f.button(2)->Caption(), QStringLiteral("C!"));
}

} // namespace
