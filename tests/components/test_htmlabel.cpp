/*
 * Checks how THTMLabel turns its markup into runs, which are pieces of text each with its own x,
 * font, colour and measured width, and how it draws, sizes and hints them. A table of markup cases
 * is checked run by run. A run without its own mark must start where the run before it on the same
 * line ended. Further tests cover FONT tags, the pixels drawn at IND marks, the opaque fill and
 * disabled colour, automatic sizing, the hint of a cut-off line (also for ElidingLabel) and the Qt
 * properties.
 */
#include "components/elidinglabel.h"
#include "components/htmlabel.h"
#include "platform/hints.h"
#include "testsupport.h"
#include "widgettestsupport.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <ostream>

namespace {

// What a piece of the laid-out text should be.
struct ExpectedRun {
    QString text;
    int x; // -1: right after the run before
    bool bold;
    bool italic;
};

// One markup case: the input, the text with all tags dropped and entities decoded, and the runs
// expected in order.
struct MarkupCase {
    const char *name;
    QString html;
    QString plain;
    QList<ExpectedRun> runs;
};

// gtest prints a parameter through this operator, so a failing case is reported by its name.
std::ostream &operator<<(std::ostream &os, const MarkupCase &c)
{
    return os << c.name;
}

class HtmlMarkup : public testing::TestWithParam<MarkupCase> {};

TEST_P(HtmlMarkup, LaysOutTextAndMarks)
{
    const MarkupCase &c = GetParam();
    THTMLabel l;
    l.resize(300, 40);
    l.setHTMLText(c.html);
    EXPECT_EQ(l.HTMLText(), c.html); // kept exactly as given
    EXPECT_EQ(l.plainText(), c.plain);

    const QList<THTMLabel::Run> runs = l.runs();
    ASSERT_EQ(runs.size(), c.runs.size());
    // next is the x where the previous run ended. It goes back to 0 whenever a run starts a new
    // line, so an expected x of -1 is checked against the right line.
    int next = 0;
    int line = 0;
    for (int i = 0; i < runs.size(); ++i) {
        const THTMLabel::Run &r = runs[i];
        const ExpectedRun &e = c.runs[i];
        SCOPED_TRACE(e.text.toStdString());
        if (r.line != line)
            next = 0;
        line = r.line;
        EXPECT_EQ(r.text, e.text);
        EXPECT_EQ(r.x, e.x < 0 ? next : e.x);
        EXPECT_EQ(r.font.bold(), e.bold);
        EXPECT_EQ(r.font.italic(), e.italic);
        // Each run is measured in its own font, so a bold run is exactly as wide as its bold text.
        EXPECT_EQ(r.width, QFontMetrics(r.font).horizontalAdvance(r.text));
        next = r.x + r.width;
    }
}

// In BoldThenBlanksThenItalic, -2 is placed at 90 by its mark, the three blanks follow at 90 plus
// the bold width of -2, and (3x) comes right after them. Entities decode by name and by decimal or
// hex number. Unknown tags are dropped while their contents stay. A lone < or & stays text. BR and
// CR LF both start a new line at x 0. A mark left of the text already laid out still puts the next
// run at its own x.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlMarkup,
    testing::Values(
        MarkupCase{"ResultLine", QStringLiteral("ZfW<IND x=\"90\"><B>+3</B>"), QStringLiteral("ZfW+3"),
                   {{QStringLiteral("ZfW"), 0, false, false}, {QStringLiteral("+3"), 90, true, false}}},
        MarkupCase{"BoldThenBlanksThenItalic",
                   QStringLiteral("Kontrolle<IND x=\"90\"><B>-2</B>   <I>(3x)</I>"),
                   QStringLiteral("Kontrolle-2   (3x)"),
                   {{QStringLiteral("Kontrolle"), 0, false, false},
                    {QStringLiteral("-2"), 90, true, false},
                    {QStringLiteral("   "), -1, false, false},
                    {QStringLiteral("(3x)"), -1, false, true}}},
        MarkupCase{"LowerCaseTagsAndSecondMark",
                   QStringLiteral("<b>12:</b> Alrik<IND x=\"115\"><i>(2x)</i>"),
                   QStringLiteral("12: Alrik(2x)"),
                   {{QStringLiteral("12:"), 0, true, false},
                    {QStringLiteral(" Alrik"), -1, false, false},
                    {QStringLiteral("(2x)"), 115, false, true}}},
        MarkupCase{"EntitiesDecoded", QStringLiteral("&lt;Zant&gt; &amp; &quot;Co&quot; &#228;&#x2019;"),
                   QStringLiteral("<Zant> & \"Co\" \u00e4\u2019"),
                   {{QStringLiteral("<Zant> & \"Co\" \u00e4\u2019"), 0, false, false}}},
        MarkupCase{"StrayAngleAndAmpersandStayText", QStringLiteral("a < b & c > d"),
                   QStringLiteral("a < b & c > d"), {{QStringLiteral("a < b & c > d"), 0, false, false}}},
        MarkupCase{"UnknownTagsSkipped", QStringLiteral("<P>x<SPAN a=1>y</SPAN></P>"), QStringLiteral("xy"),
                   {{QStringLiteral("xy"), 0, false, false}}},
        MarkupCase{"BreaksByTagAndLineEnd", QStringLiteral("eins<BR>zwei\r\ndrei"),
                   QStringLiteral("eins\nzwei\ndrei"),
                   {{QStringLiteral("eins"), 0, false, false},
                    {QStringLiteral("zwei"), 0, false, false},
                    {QStringLiteral("drei"), 0, false, false}}},
        MarkupCase{"MarkMovesBackToo", QStringLiteral("abcdefghij<IND x=\"2\">k"), QStringLiteral("abcdefghijk"),
                   {{QStringLiteral("abcdefghij"), 0, false, false}, {QStringLiteral("k"), 2, false, false}}}));

TEST(HtmlLabel, FontTagSetsColourAndPointSizeUntilItCloses)
{
    THTMLabel l;
    QFont f = l.font();
    f.setPointSize(8);
    l.setFont(f);
    l.setFontColor(Qt::black);
    // Five runs: bold TP, plain 1W+4, the size 7 text at the mark, the red text, and the trailing
    // x after both FONT tags have closed.
    l.setHTMLText(QStringLiteral("<b>TP</b> 1W+4<IND x=\"60\"><FONT size=\"7\">(Schwert)</FONT>"
                                 "<FONT color=\"#BF0000\">11 / 11</FONT>x"));
    const auto runs = l.runs();
    ASSERT_EQ(runs.size(), 5);
    EXPECT_EQ(runs[2].text, QStringLiteral("(Schwert)"));
    EXPECT_EQ(runs[2].font.pointSize(), 7); // points, not an HTML size step
    EXPECT_EQ(runs[2].x, 60);
    // Once a FONT tag closes, the size and colour go back to the label's own 8 points and black.
    EXPECT_EQ(runs[3].font.pointSize(), 8);
    EXPECT_EQ(runs[3].color, QColor(0xBF, 0x00, 0x00));
    EXPECT_EQ(runs[4].color, QColor(Qt::black));
    EXPECT_EQ(runs[4].font.pointSize(), 8);
}

TEST(HtmlLabel, DrawsTheIndentedColumnAtItsX)
{
    THTMLabel l;
    l.resize(200, 24);
    l.setTransparent(false);
    l.setColor(Qt::white);
    l.setFontColor(Qt::black);
    l.setHTMLText(QStringLiteral("<IND x=\"60\"><B>WWW</B><IND x=\"150\">|"));
    // Converted to RGB32 so that pixel() gives plain RGB values for the grey test.
    const QImage img = testsupport::grab(&l).convertToFormat(QImage::Format_RGB32);

    // Counts the pixels darker than mid grey in columns x0 up to x1 - 1, over the full height.
    auto inkIn = [&](int x0, int x1) {
        int ink = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < img.height(); ++y)
                if (qGray(img.pixel(x, y)) < 128)
                    ++ink;
        return ink;
    };
    EXPECT_EQ(inkIn(0, 59), 0);       // nothing left of the mark
    EXPECT_GT(inkIn(60, 72), 0);      // the column starts at 60
    EXPECT_EQ(inkIn(110, 149), 0);    // gap up to the second mark
    EXPECT_GT(inkIn(150, 156), 0);    // the bar at 150
}

TEST(HtmlLabel, OpaqueLabelFillsWithItsColourAndDisabledTextIsGreyed)
{
    THTMLabel l;
    l.resize(120, 20);
    l.setTransparent(false);
    l.setColor(Qt::red);
    l.setFontColor(Qt::white);
    l.setHTMLText(QStringLiteral("Dienst<IND x=\"90\"><B>30 / 20 Asp</B>"));
    QImage img = testsupport::grab(&l).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QColor(img.pixel(1, 1)), QColor(Qt::red));
    EXPECT_EQ(l.runs().first().color, QColor(Qt::white));

    l.setEnabled(false);
    // A disabled label colours its runs with the palette's disabled window text instead of its
    // font colour.
    EXPECT_EQ(l.runs().first().color, l.palette().color(QPalette::Disabled, QPalette::WindowText));

    l.setTransparent(true);
    l.setEnabled(true);
    // An invalid colour leaves the label without a font colour of its own, so its runs take the
    // palette's window text.
    l.setFontColor(QColor());
    EXPECT_EQ(l.runs().first().color, l.palette().color(QPalette::WindowText)); // follows the style
}

TEST(HtmlLabel, AutoSizingFollowsTheText)
{
    THTMLabel l;
    l.resize(72, 19);
    l.setAutoSizing(THTMLabel::AutoSizeType::Horizontal);
    l.setHTMLText(QStringLiteral("<b>LeP</b><IND x=\"24\">30/30"));
    // The right end of the last run, here the 30/30 that starts at the mark x of 24, is the width
    // the label takes.
    const int w = l.runs().last().x + l.runs().last().width;
    EXPECT_EQ(l.width(), w);
    EXPECT_EQ(l.height(), 19); // only the width follows

    l.setHTMLText(QStringLiteral("<b>LeP</b><IND x=\"24\">130/130"));
    EXPECT_GT(l.width(), w);

    l.setAutoSizing(THTMLabel::AutoSizeType::Vertical);
    l.setHTMLText(QStringLiteral("a<BR>b"));
    // With vertical sizing the height becomes that of the laid-out content, which is two font
    // lines for a text with one BR.
    EXPECT_EQ(l.height(), l.contentSize().height());
    EXPECT_EQ(l.height(), 2 * QFontMetrics(l.font()).height());
}

// A cut-off label tells its whole text in its hint, before its own hint;
// once the text fits again, only its own hint is left.
TEST(HtmlLabel, ACutOffLineStandsWholeInTheHint)
{
    THTMLabel l;
    l.resize(120, 20);
    l.show();
    l.setElide(true);
    platform::setHint(&l, QStringLiteral("Eigen"));
    l.setHTMLText(QStringLiteral("Dienst<IND x=\"90\"><B>66553344 / 15 AsP</B>"));
    // At 120 pixels the text after the mark at 90 does not fit, so the label is cut off.
    EXPECT_TRUE(l.elided());
    // The hint gives the text with a blank where the IND mark stood, unlike plainText, followed by
    // a newline and the label's own hint.
    EXPECT_EQ(l.toolTip(), QStringLiteral("Dienst 66553344 / 15 AsP\nEigen"));
    // Changing the own hint while the label is cut off rebuilds the tooltip, while hint() still
    // returns the own hint only.
    platform::setHint(&l, QStringLiteral("Neu"));
    EXPECT_EQ(l.toolTip(), QStringLiteral("Dienst 66553344 / 15 AsP\nNeu"));
    EXPECT_EQ(platform::hint(&l), QStringLiteral("Neu"));

    // Once the whole line fits, the label is no longer cut off and the tooltip falls back to the
    // own hint.
    l.resize(400, 20);
    EXPECT_FALSE(l.elided());
    EXPECT_EQ(l.toolTip(), QStringLiteral("Neu"));
    l.resize(120, 20);
    l.setElide(false); // drawn past the edge as before, the hint its own
    EXPECT_FALSE(l.elided());
    EXPECT_EQ(l.toolTip(), QStringLiteral("Neu"));

    // The same for a plain label, whose text stays whole.
    components::ElidingLabel p;
    p.resize(40, 20);
    p.show();
    // showText keeps text() whole even when only part of it can be shown. Without an own hint the
    // tooltip is the whole text alone.
    p.showText(QStringLiteral("2147483647 Asp"));
    EXPECT_TRUE(p.elided());
    EXPECT_EQ(p.text(), QStringLiteral("2147483647 Asp"));
    EXPECT_EQ(p.toolTip(), QStringLiteral("2147483647 Asp"));
    platform::setHint(&p, QStringLiteral("Eigen"));
    EXPECT_EQ(p.toolTip(), QStringLiteral("2147483647 Asp\nEigen"));
    p.showText(QStringLiteral("12"));
    EXPECT_FALSE(p.elided());
    EXPECT_EQ(p.toolTip(), QStringLiteral("Eigen"));
}

TEST(HtmlLabel, MarkupIsAQtProperty)
{
    THTMLabel l;
    const QString html = QStringLiteral("<B>x</B> &amp; y");
    // Setting and reading through QObject::property works only for names declared as Qt
    // properties. plainText reads back with the tags dropped and the entity decoded.
    l.setProperty("HTMLText", html);
    EXPECT_EQ(l.property("HTMLText").toString(), html);
    EXPECT_EQ(l.property("plainText").toString(), QStringLiteral("x & y"));
}

} // namespace
