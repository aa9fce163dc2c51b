// What the button list paints: button fills by state, the styled look, the
// transparent background and the draw events.
#include "buttonlinestestutil.h"

#include "platform/styles.h"
#include "testsupport.h"
#include "widgettestsupport.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace blt;
using platform::colorAdjustLuma;
using platform::TStyleManager;

namespace {

class ButtonLinesPaint : public ::testing::Test {
protected:
    void TearDown() override { TStyleManager::setStyle(QStringLiteral("Windows")); }

    // A pixel of the list's picture at a client point.
    static QColor pixel(const QImage &img, const ListFixture &f, QPoint client)
    {
        return img.pixelColor(f.widgetPoint(client));
    }
    // A point inside the button's fill, clear of its frame and caption.
    static QPoint fillPoint(const ListFixture &f, int i)
    {
        return f.list->GetButtonRect(f.button(i)).topLeft() + QPoint(4, 4);
    }
};

TEST_F(ButtonLinesPaint, FillsTellPlainSelectedAndHotButtonsApart)
{
    ListFixture f = plainList(320, 40, 100, 30, 3);
    f.list->SetSelectedItem(f.button(1));
    QTest::mouseMove(f.list, f.widgetPoint(f.centre(2)));
    ASSERT_EQ(f.list->HotButton(), f.button(2));

    QImage img = testsupport::grab(f.list);
    const QColor regular = f.list->RegularButtonColor();
    EXPECT_EQ(pixel(img, f, fillPoint(f, 0)), regular);
    EXPECT_EQ(pixel(img, f, fillPoint(f, 1)), f.list->SelectedButtonColor());
    EXPECT_EQ(pixel(img, f, fillPoint(f, 2)), platform::colorFromBGR(0xEFD3C6));
    // each button is framed one pixel inside its rectangle with a darker shade of its fill
    const QRect r0 = f.list->GetButtonRect(f.button(0));
    EXPECT_EQ(pixel(img, f, QPoint(r0.left() + 1, r0.top() + 6)), colorAdjustLuma(regular, -50));
    EXPECT_EQ(pixel(img, f, QPoint(r0.left() + 6, r0.bottom() - 1)), colorAdjustLuma(regular, -50));

    // hot and selected: one shade darker than the hot colour
    QTest::mouseMove(f.list, f.widgetPoint(f.centre(1)));
    img = testsupport::grab(f.list);
    EXPECT_EQ(pixel(img, f, fillPoint(f, 1)), colorAdjustLuma(platform::colorFromBGR(0xEFD3C6), -10));
    EXPECT_EQ(pixel(img, f, fillPoint(f, 2)), regular);
}

TEST_F(ButtonLinesPaint, FocusedButtonShowsASecondFrame)
{
    ListFixture f = plainList(320, 40, 100, 30, 3);
    f.list->SetSelectedItem(f.button(1));
    f.list->SetFocusedItem(f.button(0));
    f.window->activateWindow();
    QApplication::processEvents();
    f.list->setFocus();
    ASSERT_TRUE(f.list->hasFocus());

    const QImage img = testsupport::grab(f.list);
    const QColor focusedEdge = colorAdjustLuma(f.list->SelectedButtonColor(), -50);
    const QRect r0 = f.list->GetButtonRect(f.button(0));
    EXPECT_EQ(pixel(img, f, QPoint(r0.left() + 1, r0.top() + 8)), focusedEdge);
    EXPECT_EQ(pixel(img, f, QPoint(r0.left() + 2, r0.top() + 8)), focusedEdge);
    EXPECT_EQ(pixel(img, f, QPoint(r0.left() + 3, r0.top() + 8)), f.list->RegularButtonColor());
    // the selected button has the single frame only
    const QRect r1 = f.list->GetButtonRect(f.button(1));
    EXPECT_EQ(pixel(img, f, QPoint(r1.left() + 2, r1.top() + 8)), f.list->SelectedButtonColor());
}

TEST_F(ButtonLinesPaint, TransparentListShowsItsParentBesideTheButtons)
{
    ListFixture f = formRow(350, 24, {QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("-2")});
    const QColor parentColor(200, 0, 200);
    QPalette pal = f.window->palette();
    pal.setColor(QPalette::Window, parentColor);
    f.window->setPalette(pal);
    f.window->setAutoFillBackground(true);
    f.list->SetRegularButtonColor(Qt::white);

    QImage img = testsupport::grab(f.window.get());
    const QPoint origin = f.list->pos() + f.list->ClientOrigin();
    auto at = [&](QPoint client) { return img.pixelColor(origin + client); };
    EXPECT_EQ(at(QPoint(1, 1)), parentColor);     // above the buttons
    EXPECT_EQ(at(QPoint(345, 12)), parentColor);  // beside the last button
    EXPECT_EQ(at(fillPoint(f, 1)), QColor(Qt::white));

    // a button without fill colour is neither filled nor framed
    f.list->SetRegularButtonColor(QColor());
    img = testsupport::grab(f.window.get());
    const QRect r = f.list->GetButtonRect(f.button(1));
    EXPECT_EQ(at(fillPoint(f, 1)), parentColor);
    EXPECT_EQ(at(QPoint(r.left() + 1, r.top() + 6)), parentColor);
    EXPECT_NE(at(fillPoint(f, 0)), parentColor); // the selected one keeps its fill
}

TEST_F(ButtonLinesPaint, OpaqueListFillsItsBackground)
{
    ListFixture f = plainList(320, 60, 100, 30, 3);
    f.list->SetColor(QColor(10, 20, 30));
    QImage img = testsupport::grab(f.list);
    EXPECT_EQ(pixel(img, f, QPoint(315, 50)), QColor(10, 20, 30));
    f.list->SetBackgroundGradientColor(QColor(250, 250, 250));
    img = testsupport::grab(f.list);
    EXPECT_NE(pixel(img, f, QPoint(1, 50)), pixel(img, f, QPoint(315, 50)));
}

// Layout, painting and hit testing agree: a row holds the buttons the layout
// gives it, even where one more would fit on the screen.
TEST_F(ButtonLinesPaint, ButtonsArePaintedWhereTheyAreHit)
{
    ListFixture f = plainList(305, 100, 100, 24, 5); // (305 - 8) div 100 = 2 per row
    const QColor background(255, 255, 255);
    f.list->SetColor(background);
    f.list->SetRegularButtonColor(QColor(200, 230, 200));
    const QImage img = testsupport::grab(f.list);
    EXPECT_EQ(pixel(img, f, QPoint(250, 10)), background); // no third button in the first row
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pixel(img, f, fillPoint(f, i)), QColor(200, 230, 200)) << i;
        EXPECT_EQ(f.list->GetButtonAt(fillPoint(f, i).x(), fillPoint(f, i).y()), f.button(i)) << i;
    }
}

TEST_F(ButtonLinesPaint, StyledButtonsUseTheStyleElements)
{
    TStyleManager::setStyle(QStringLiteral("Cobalt XEMedia"));
    ListFixture f = plainList(320, 40, 100, 30, 3);
    f.list->SetSelectedItem(f.button(1));
    QTest::mouseMove(f.list, f.widgetPoint(f.centre(2)));
    const QImage img = testsupport::grab(f.list);
    const QColor plain = pixel(img, f, f.centre(0) + QPoint(0, 10));
    const QColor selected = pixel(img, f, f.centre(1) + QPoint(0, 10));
    const QColor hot = pixel(img, f, f.centre(2) + QPoint(0, 10));
    EXPECT_NE(plain, selected);
    EXPECT_NE(plain, hot);
    EXPECT_NE(selected, hot);
    // a dark style draws dark buttons, not the light fills of the plain look
    EXPECT_LT(plain.lightness(), 128);
    EXPECT_NE(plain, f.list->RegularButtonColor());
}

TEST_F(ButtonLinesPaint, DrawEventsWrapOrReplaceTheDrawing)
{
    ListFixture f = plainList(320, 40, 100, 30, 3);
    std::vector<std::string> calls;
    f.list->OnBeforeDrawButton = [&](QObject *, TBlButtonItem *b, QPainter &, const QRect &, TButtonDrawState) {
        calls.push_back("before " + b->Caption().toStdString());
    };
    f.list->OnAfterDrawButton = [&](QObject *, TBlButtonItem *b, QPainter &, const QRect &, TButtonDrawState) {
        calls.push_back("after " + b->Caption().toStdString());
    };
    f.list->OnDrawText = [&](QObject *, TBlButtonItem *b, QPainter &, const QRect &r, TButtonDrawState) {
        calls.push_back("text " + b->Caption().toStdString());
        EXPECT_LT(r.right(), f.list->GetButtonRect(b).right());
    };
    testsupport::grab(f.list);
    EXPECT_EQ(calls, (std::vector<std::string>{"before B0", "text B0", "after B0", "before B1", "text B1", "after B1",
                                               "before B2", "text B2", "after B2"}));

    calls.clear();
    f.list->SetSelectedItem(f.button(2));
    f.list->OnDrawButton = [&](QObject *, TBlButtonItem *b, QPainter &p, const QRect &r, TButtonDrawState state) {
        calls.push_back("draw " + b->Caption().toStdString() + (state & bdsSelected ? " selected" : ""));
        p.fillRect(r, Qt::black);
    };
    const QImage img = testsupport::grab(f.list);
    EXPECT_EQ(calls, (std::vector<std::string>{"draw B0", "draw B1", "draw B2 selected"}));
    EXPECT_EQ(pixel(img, f, fillPoint(f, 0)), QColor(Qt::black));
}

TEST_F(ButtonLinesPaint, WideCaptionStartsLeftOfItsButtonAndEndsInsideIt)
{
    ListFixture f = plainList(320, 40, 100, 30, 3);
    f.list->SetColor(Qt::white);
    f.list->SetRegularButtonColor(Qt::white);
    f.button(1)->SetCaption(QStringLiteral("Eine viel zu lange Beschriftung für diesen Knopf"));
    const QImage img = testsupport::grab(f.list);
    const QRect r0 = f.list->GetButtonRect(f.button(0));
    const QRect r1 = f.list->GetButtonRect(f.button(1));
    auto darkIn = [&](int x0, int x1) {
        for (int x = x0; x <= x1; ++x)
            for (int y = r1.top() + 3; y < r1.bottom() - 2; ++y)
                if (pixel(img, f, QPoint(x, y)).lightness() < 100)
                    return true;
        return false;
    };
    EXPECT_TRUE(darkIn(r0.right() - 15, r0.right() - 2)); // the caption reaches into button 0
    EXPECT_FALSE(darkIn(r1.right() - 2, r1.right() + 30)); // and is cut before its own right edge
}

TEST_F(ButtonLinesPaint, ImagesSitBeforeTheCaptionAndGoWithTheirList)
{
    ListFixture f = plainList(320, 40, 100, 30, 2);
    auto *images = new TImageList;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    images->Add(red);
    f.list->SetImages(images);
    f.button(0)->SetImageIndex(0);
    f.button(1)->SetImageIndex(5); // not in the list: no image
    int textLeft[2] = {};
    f.list->OnDrawText = [&](QObject *, TBlButtonItem *b, QPainter &, const QRect &r, TButtonDrawState) {
        textLeft[b->Index()] = r.left();
    };
    const QImage img = testsupport::grab(f.list);
    const QRect r0 = f.list->GetButtonRect(f.button(0));
    const QRect r1 = f.list->GetButtonRect(f.button(1));
    EXPECT_EQ(pixel(img, f, QPoint(textLeft[0] - 17 + 8, r0.center().y())), QColor(Qt::red));
    // the caption moves right by the image's width and a pixel
    EXPECT_EQ(textLeft[0] - r0.left(), textLeft[1] - r1.left() + 17);

    delete images;
    EXPECT_EQ(f.list->Images(), nullptr);
    testsupport::grab(f.list); // paints without the list
}

} // namespace
