// Categories, buttons and their collections.
#include "buttonlinestestutil.h"

#include "platform/errors.h"
#include "platform/styles.h"

#include <gtest/gtest.h>

using namespace blt;

namespace {

// Two categories: "Erde" with "Golem", "Sand", and "Luft" with "Wind".
ListFixture twoCategories()
{
    ListFixture f = plainList(300, 200, 60, 24, 0);
    f.category(0)->SetCaption(QStringLiteral("Erde"));
    f.category(0)->Items().Add()->SetCaption(QStringLiteral("Golem"));
    f.category(0)->Items().Add()->SetCaption(QStringLiteral("Sand"));
    TBlButtonCategory *air = f.list->Categories().Add();
    air->SetCaption(QStringLiteral("Luft"));
    air->Items().Add()->SetCaption(QStringLiteral("Wind"));
    return f;
}

// VisibleCount counts categories and buttons in one flat sequence: two categories plus three
// buttons gives 5.
TEST(ButtonLinesItems, FlatNumberingPutsEachCategoryBeforeItsButtons)
{
    ListFixture f = twoCategories();
    const TBlButtonCategories &cats = f.list->Categories();
    EXPECT_EQ(cats.VisibleCount(), 5);
    const char *expected[] = {"Erde", "Golem", "Sand", "Luft", "Wind"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cats.ItemAt(i)->Caption(), QString::fromLatin1(expected[i])) << i;
    // Flat indices outside 0..4 give null here, while indexing a button collection out of range
    // throws (see SiblingsAndIndexAccess).
    EXPECT_EQ(cats.ItemAt(5), nullptr);
    EXPECT_EQ(cats.ItemAt(-1), nullptr);

    EXPECT_EQ(cats.ItemIndex(QStringLiteral("Wind")), 4);
    // The exact caption is looked for first; only when none matches does the lookup fall back to
    // ignoring case, so "luft" still finds Luft at flat index 3.
    EXPECT_EQ(cats.ItemIndex(QStringLiteral("luft")), 3); // case ignored when nothing matches exactly
    EXPECT_EQ(cats.ItemIndex(QStringLiteral("Feuer")), -1);
    // IndexOf on the categories counts categories only, so Luft is 1 here although its flat index
    // is 3.
    EXPECT_EQ(cats.IndexOf(QStringLiteral("Luft")), 1);
    EXPECT_EQ(f.category(1)->IndexOf(QStringLiteral("Wind")), 0);
    // IndexOf on a category searches only its own buttons, so Erde cannot find Wind in any case.
    EXPECT_EQ(f.category(0)->IndexOf(QStringLiteral("wind")), -1);

    // the current category is searched first
    f.category(1)->Items().Add()->SetCaption(QStringLiteral("Sand"));
    // Sand now exists at flat index 2 (in Erde) and 5 (in Luft, after Wind); before any selection
    // the Erde copy is found.
    EXPECT_EQ(cats.ItemIndex(QStringLiteral("Sand")), 2);
    // f.button takes the button index first and the category second, so this selects Wind in Luft.
    f.list->SetSelectedItem(f.button(0, 1));
    EXPECT_EQ(f.list->CurrentCategory(), f.category(1));
    // With Luft current its Sand is found first: Luft 3, Wind 4, Sand 5.
    EXPECT_EQ(cats.ItemIndex(QStringLiteral("Sand")), 5);
}

TEST(ButtonLinesItems, IndexOfPrefersTheExactCase)
{
    ListFixture f = plainList(300, 200, 60, 24, 0);
    for (const char *c : {"feuer", "Feuer", "FEUER"})
        f.category()->Items().Add()->SetCaption(QString::fromLatin1(c));
    EXPECT_EQ(f.category()->IndexOf(QStringLiteral("Feuer")), 1);
    EXPECT_EQ(f.category()->IndexOf(QStringLiteral("FEUER")), 2);
    // "fEUER" matches no caption exactly, so the first match ignoring case, index 0, is returned.
    EXPECT_EQ(f.category()->IndexOf(QStringLiteral("fEUER")), 0);
}

TEST(ButtonLinesItems, SiblingsAndIndexAccess)
{
    ListFixture f = plainList(300, 200, 60, 24, 4);
    // From button 1, GetNextSibling(2) lands on 1+2 = 3, and a count of 0 gives the next button,
    // 2.
    EXPECT_EQ(f.button(1)->GetNextSibling(2), f.button(3));
    EXPECT_EQ(f.button(1)->GetNextSibling(0), f.button(2));
    EXPECT_EQ(f.button(1)->GetPrevSibling(1), f.button(0));
    // 1-2 = -1 lies before the first button, so the result is null rather than a wrap-around.
    EXPECT_EQ(f.button(1)->GetPrevSibling(2), nullptr);
    EXPECT_EQ(f.button(3)->GetNextSibling(1), nullptr);
    // The collection's operator[] rejects index 4 of four buttons by throwing, unlike the null
    // from ItemAt.
    EXPECT_THROW((void)f.category()->Items()[4], platform::Exception);
    // A button built outside any collection has no category and no siblings, and its bounds are
    // the library's no-item rectangle.
    TBlButtonItem free;
    EXPECT_EQ(free.GetNextSibling(1), nullptr);
    EXPECT_EQ(free.Category(), nullptr);
    EXPECT_EQ(free.Bounds(), components::noItemRect());
}

TEST(ButtonLinesItems, AssignCopiesTheButtonButNotItsTag)
{
    ListFixture f = plainList(300, 200, 60, 24, 2);
    TBlButtonItem *a = f.button(0);
    TBlButtonItem *b = f.button(1);
    int data = 7;
    a->SetCaption(QStringLiteral("Kopf"));
    a->SetHint(QStringLiteral("19-20"));
    a->SetImageIndex(3);
    a->SetData(&data);
    a->SetInterfaceData(QStringLiteral("iface"));
    a->SetTag(1);
    b->SetTag(8);
    // Assign copies caption, hint, image index, data and interface data; b keeps its own tag 8.
    b->Assign(*a);
    EXPECT_EQ(b->Caption(), QStringLiteral("Kopf"));
    EXPECT_EQ(b->Hint(), QStringLiteral("19-20"));
    EXPECT_EQ(b->ImageIndex(), 3);
    // The data pointer is copied as a pointer, so both buttons refer to the same int.
    EXPECT_EQ(b->Data(), &data);
    EXPECT_EQ(b->InterfaceData(), QVariant(QStringLiteral("iface")));
    EXPECT_EQ(b->Tag(), 8);

    // categories copy their own values, not their buttons or tag
    TBlButtonCategory *other = f.list->Categories().Add();
    f.category(0)->SetCaption(QStringLiteral("Zonen"));
    f.category(0)->SetTag(4);
    // A category Assign copies caption and colour but leaves the target's buttons and its tag of
    // 0.
    other->Assign(*f.category(0));
    EXPECT_EQ(other->Caption(), QStringLiteral("Zonen"));
    EXPECT_EQ(other->Color(), f.category(0)->Color());
    EXPECT_EQ(other->Items().Count(), 0);
    EXPECT_EQ(other->Tag(), 0);
    // Assigning a category into a button is refused with EConvertError.
    EXPECT_THROW(a->Assign(*other), platform::EConvertError);
}

TEST(ButtonLinesItems, RemovingTheSelectedButtonClearsTheSelectionOnce)
{
    ListFixture f = plainList(300, 200, 60, 24, 3);
    f.list->SetSelectedItem(f.button(1));
    std::vector<TBlButtonItem *> changes;
    f.list->OnSelectedItemChange = [&](QObject *, TBlButtonItem *b) { changes.push_back(b); };

    // Deleting B0 shifts the selected B1 to index 0, but the selection stays on it and no event
    // fires.
    f.category()->Items().Delete(0); // another button: no event
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(f.list->selectedCaption(), QStringLiteral("B1"));

    f.category()->Items().Delete(0); // the selected one
    // Exactly one change event, carrying null; the focused item is cleared together with the
    // selection.
    EXPECT_EQ(changes, std::vector<TBlButtonItem *>{nullptr});
    EXPECT_EQ(f.list->SelectedItem(), nullptr);
    EXPECT_EQ(f.list->FocusedItem(), nullptr);

    // freeing a button directly does the same
    changes.clear();
    f.list->SetSelectedItem(f.button(0));
    changes.clear();
    // Hovering makes the button hot, so the check after the delete also shows the hot button is
    // cleared.
    QTest::mouseMove(f.list, f.widgetPoint(f.centre(0)));
    // Deleting the object itself takes it out of its collection and clears selection and hot
    // button, just as Delete does.
    delete f.button(0);
    EXPECT_EQ(changes, std::vector<TBlButtonItem *>{nullptr});
    EXPECT_EQ(f.list->HotButton(), nullptr);
    EXPECT_EQ(f.category()->Items().Count(), 0);
}

TEST(ButtonLinesItems, DeletingACategoryTakesItsButtonsAndSelection)
{
    ListFixture f = twoCategories();
    // Selects Sand, button 1 of Erde, which the deletion below removes.
    f.list->SetSelectedItem(f.button(1, 0));
    int events = 0;
    f.list->OnSelectedItemChange = [&](QObject *, TBlButtonItem *b) {
        EXPECT_EQ(b, nullptr);
        ++events;
    };
    // Deleting Erde removes Golem and Sand with it, so the selection is cleared with one null
    // event.
    f.list->Categories().Delete(0);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(f.list->Categories().Count(), 1);
    // Luft moves to the top, so its layout is recomputed to start at 0.
    EXPECT_EQ(f.category(0)->FStart, 0); // laid out again
    // Wind is now the first button of the first category and sits at top 3.
    EXPECT_EQ(f.list->GetButtonRect(f.button(0)).top(), 3);
}

TEST(ButtonLinesItems, DestroyingTheListFiresNothing)
{
    int events = 0;
    {
        ListFixture f = twoCategories();
        f.list->SetSelectedItem(f.button(0));
        f.list->OnSelectedItemChange = [&](QObject *, TBlButtonItem *) { ++events; };
        f.list->OnSelectedCategoryChange = [&](QObject *, TBlButtonCategory *) { ++events; };
    }
    EXPECT_EQ(events, 0);
}

TEST(ButtonLinesItems, AddingAndMovingButtonsReLaysOutTheList)
{
    // 166 wide with 160-wide buttons gives one button per row; FEnd is rows times 40 plus 5, so
    // four rows make 165, which fits in 200.
    ListFixture f = plainList(166, 200, 160, 40, 4);
    EXPECT_FALSE(f.list->ScrollBarShown());
    f.category()->Items().Add();
    EXPECT_TRUE(f.list->ScrollBarShown()); // 5 x 40 + 5 > 200
    EXPECT_EQ(f.category()->FEnd, 205);

    TBlButtonItem *last = f.button(4);
    // AddItem with an index moves a button already in this collection, here from the last place to
    // the first.
    f.category()->Items().AddItem(last, 0);
    EXPECT_EQ(f.button(0), last);
    EXPECT_EQ(f.list->GetButtonRect(last).top(), 3);

    // a button moved into another category leaves the first
    TBlButtonCategory *other = f.list->Categories().Add();
    // Index -1 appends; moving into another collection removes the button from the first one,
    // leaving 4.
    other->Items().AddItem(last, -1);
    EXPECT_EQ(last->Category(), other);
    EXPECT_EQ(f.category()->Items().Count(), 4);
    // The rectangle follows the new category's start, shifted up by the scroll position in
    // 40-pixel rows.
    EXPECT_EQ(f.list->GetButtonRect(last).top(), other->FStart - 0 + 3 - f.list->ScrollPosition() * 40);

    // in a bracket, one layout at its end
    f.category()->Items().BeginUpdate();
    f.category()->Items().Add();
    f.category()->Items().Add();
    EXPECT_EQ(f.category()->FEnd, 4 * 40 + 5);
    f.category()->Items().EndUpdate();
    EXPECT_EQ(f.category()->FEnd, 6 * 40 + 5);
}

TEST(ButtonLinesItems, CategoryMovesReportTheCategoryTheyPassed)
{
    ListFixture f = twoCategories();
    TBlButtonCategory *earth = f.category(0);
    TBlButtonCategory *air = f.category(1);
    std::vector<std::pair<TBlButtonCategory *, TBlButtonCategory *>> moves;
    f.list->OnReorderCategory = [&](QObject *, TBlButtonCategory *s, TBlButtonCategory *t) { moves.push_back({s, t}); };
    // Moving Erde to index 1 passes over Luft; OnReorderCategory reports the moved category first
    // and the passed one second.
    earth->SetIndex(1);
    EXPECT_EQ(f.category(0), air);
    EXPECT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].first, earth);
    EXPECT_EQ(moves[0].second, air);
    // Erde is laid out again, directly after Luft's end.
    EXPECT_EQ(earth->FStart, air->FEnd);
    earth->SetIndex(1); // no move, no event
    EXPECT_EQ(moves.size(), 1u);
    // Index 5 is past the last of two categories, so SetIndex throws.
    EXPECT_THROW(earth->SetIndex(5), platform::Exception);
}

TEST(ButtonLinesItems, NewCategoriesTakeTheDefaultColoursInTurn)
{
    const quint32 expected[10] = {0xFFEAFF, 0xF4F4F4, 0xEAEBFF, 0xFFEAFF, 0xFFEAEA,
                                  0xEAFFFF, 0xFFFFEA, 0xEAEBFF, 0xEBFFEA, 0xFFEAEA};
    QWidget window;
    auto *list = new TButtonLines(&window);
    // The default colour index is a class-wide counter shared by every list, so the expectations
    // start from its current value.
    const int start = TBlButtonCategory::NextDefaultColorIndex();
    for (int i = 0; i < 11; ++i) {
        TBlButtonCategory *c = list->Categories().Add();
        // Category i gets table entry (start+i) mod 10, so the eleventh category reuses the first
        // colour.
        EXPECT_EQ(platform::colorToBGR(c->Color()), expected[(start + i) % 10]) << i;
    }
    // Eleven new categories advance the counter by eleven, wrapping modulo 10.
    EXPECT_EQ(TBlButtonCategory::NextDefaultColorIndex(), (start + 11) % 10);
    // the first entry, as the first category of the program gets it: blue in the high byte
    EXPECT_EQ(platform::colorFromBGR(DefaultCategoryColors[0]), QColor(0xFF, 0xEA, 0xFF));
    EXPECT_EQ(platform::colorFromBGR(DefaultCategoryColors[2]), QColor(0xFF, 0xEB, 0xEA));
}

// A list that makes items of its own classes, as a list for a special purpose would.
class OwnButton : public TBlButtonItem {};
class OwnCategory : public TBlButtonCategory {};
// The list's factory methods are overridden, so every collection belonging to this list builds
// these subclasses.
class OwnItemsList : public TButtonLines {
public:
    using TButtonLines::TButtonLines;
    TBlButtonCategory *CreateButtonCategory() override { return new OwnCategory; }
    TBlButtonItem *CreateButtonItem() override { return new OwnButton; }
};

TEST(ButtonLinesItems, CollectionsMakeTheirItemsThroughTheListAndPlaceThemWhereAsked)
{
    QWidget window;
    auto *list = new OwnItemsList(&window);
    TBlButtonCategory *second = list->Categories().Add();
    // Insert(0) puts the new category before the one added first.
    TBlButtonCategory *first = list->Categories().Insert(0);
    EXPECT_NE(dynamic_cast<OwnCategory *>(first), nullptr);
    EXPECT_EQ(list->Categories()[0], first);
    EXPECT_EQ(list->Categories()[1], second);

    TButtonCollection &items = first->Items();
    items.Add()->SetCaption(QStringLiteral("Wind"));
    TBlButtonItem *inserted = items.Insert(0);
    inserted->SetCaption(QStringLiteral("Sturm"));
    EXPECT_NE(dynamic_cast<OwnButton *>(inserted), nullptr);
    EXPECT_EQ(list->captions(), QStringList({QStringLiteral("Sturm"), QStringLiteral("Wind")}));

    // a button given in copies another's values; a missing one changes nothing
    items.SetItem(1, inserted);
    items.SetItem(0, nullptr);
    EXPECT_EQ(list->captions(), QStringList({QStringLiteral("Sturm"), QStringLiteral("Sturm")}));

    // a category takes copies of another's buttons, made by its own list
    QWidget otherWindow;
    TButtonLines plain(&otherWindow);
    TBlButtonCategory *source = plain.Categories().Add();
    source->Items().Add()->SetCaption(QStringLiteral("Hagel"));
    // SetItems rebuilds second's buttons through its own list's factory, so the copy is an
    // OwnButton owned by list, not by plain.
    second->SetItems(source->Items());
    ASSERT_EQ(second->Items().Count(), 1);
    EXPECT_NE(dynamic_cast<OwnButton *>(second->Items()[0]), nullptr);
    EXPECT_EQ(second->Items()[0]->Caption(), QStringLiteral("Hagel"));
    EXPECT_EQ(second->Items()[0]->CategoryButtons(), list);
}

TEST(ButtonLinesItems, AssigningAListCopiesItsCategoriesAndSizes)
{
    ListFixture f = twoCategories();
    f.list->SetButtonHeight(36);
    QWidget window;
    TButtonLines copy(&window);
    // Assign copies button sizes and categories; the copied categories belong to copy, not to the
    // source list.
    copy.Assign(*f.list);
    EXPECT_EQ(copy.ButtonHeight(), 36);
    EXPECT_EQ(copy.ButtonWidth(), 60);
    ASSERT_EQ(copy.Categories().Count(), 2);
    EXPECT_EQ(copy.Categories()[1]->Caption(), QStringLiteral("Luft"));
    EXPECT_EQ(copy.Categories()[1]->CategoryButtons(), &copy);
}

} // namespace
