// The wheel on the three calculator tabs: wherever it turns over the page or
// the result panel, over a control too, it scrolls the page by its delta, no
// further than the page's ends, and changes nothing the user has set.

#include "invocatiotestsupport.h"
#include "summoning/framegeister.h"
#include "summoning/frameherbeirufung.h"
#include "summoning/herbeirufungrules.h"
#include "summoningtestsupport.h"

#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

enum class Calculator { Invocatio, Geister, Herbeirufung };

struct WheelCase {
    const char *name;
    Calculator tab;
    // Where the wheel turns: the control of the row with that section and
    // title; without a section, the widget of that name.
    const char *section, *control;
    int start, delta;
    int expected; // where the page stands afterwards; -1: at its bottom
};
std::ostream &operator<<(std::ostream &os, const WheelCase &c)
{
    return os << c.name;
}

// A calculator tab, shown and active; the invocation tab on its fixture
// database.
struct ShownTab {
    explicit ShownTab(Calculator c) : which(c)
    {
        platform::dialogs::ScopedDialogRecorder startup; // the fixture's unknown services
        switch (c) {
        case Calculator::Invocatio:
            frame = std::make_unique<TframeInvocatio>();
            break;
        case Calculator::Geister:
            frame = std::make_unique<TframeGeister>();
            break;
        case Calculator::Herbeirufung:
            frame = std::make_unique<TframeHerbeirufung>();
            break;
        }
        frame->resize(900, c == Calculator::Herbeirufung ? 640 : 600);
        frame->show();
        QApplication::setActiveWindow(frame.get());
    }

    QScrollBar *page() const
    {
        return frame->findChild<QScrollArea *>(QStringLiteral("ScrollBox1"))->verticalScrollBar();
    }

    const TContainer *container() const
    {
        if (which == Calculator::Invocatio)
            return static_cast<TframeInvocatio *>(frame.get())->Container();
        return static_cast<TframeGeister *>(frame.get())->Container();
    }

    QWidget *target(const WheelCase &c) const
    {
        if (!c.section)
            return frame->findChild<QWidget *>(QString::fromLatin1(c.control));
        return summoningtest::controlOf(
            summoningtest::findRow(container(), QString::fromUtf8(c.section), QString::fromUtf8(c.control)));
    }

    // What the user has set: the state of every row; on the elemental tab
    // the service and the modifiers of every row.
    QList<int> inputs() const
    {
        if (which != Calculator::Herbeirufung)
            return container()->states();
        const herbeirufung::Input in = static_cast<TframeHerbeirufung *>(frame.get())->input();
        QList<int> all{in.dienst};
        for (const herbeirufung::Modifier &m : herbeirufung::compute(in).rows)
            all << m.herbeirufung << m.kontrolle;
        return all;
    }

    Calculator which;
    invocatiotest::FixtureDb db; // outlives the tab
    std::unique_ptr<TCalculatorFrame> frame;
};

class Wheel : public ::testing::TestWithParam<WheelCase> {};

TEST_P(Wheel, ScrollsThePageByItsDeltaAndChangesNothing)
{
    const WheelCase &c = GetParam();
    ShownTab tab(c.tab);
    QScrollBar *bar = tab.page();
    ASSERT_GT(bar->maximum(), 1000);
    bar->setValue(c.start);
    QWidget *target = tab.target(c);
    ASSERT_TRUE(target);
    const QList<int> before = tab.inputs();
    summoningtest::turnWheel(target, c.delta);
    EXPECT_EQ(bar->value(), c.expected == -1 ? bar->maximum() : c.expected);
    EXPECT_EQ(tab.inputs(), before);
}

constexpr Calculator kInvocatio = Calculator::Invocatio;
constexpr Calculator kGeister = Calculator::Geister;
constexpr Calculator kHerbeirufung = Calculator::Herbeirufung;

INSTANTIATE_TEST_SUITE_P(
    Tabs, Wheel,
    ::testing::Values(
        WheelCase{"InvocatioSpinEditDown", kInvocatio, "Wesen", "Anzahl", 300, -120, 420},
        WheelCase{"InvocatioTrackBarUp", kInvocatio, "Wesen", "Wahrer Name", 300, 120, 180},
        WheelCase{"InvocatioButtonListDown", kInvocatio, "Dienst", "Bindung", 300, -120, 420},
        WheelCase{"InvocatioComboHalfNotch", kInvocatio, "Wesen", "Dämon", 300, -60, 360},
        WheelCase{"InvocatioResultPanel", kInvocatio, nullptr, "Panel1", 0, -240, 240},
        WheelCase{"InvocatioNotAboveTheTop", kInvocatio, "Wesen", "Anzahl", 50, 120, 0},
        WheelCase{"GeisterSpinEditDown", kGeister, "Geist", "Beherrschung", 300, -120, 420},
        WheelCase{"GeisterTrackBarUp", kGeister, "Geist", "Wahrer Name", 300, 120, 180},
        WheelCase{"GeisterServiceList", kGeister, "Dienst", "Dienst", 300, -60, 360},
        WheelCase{"GeisterButtonList", kGeister, "Dienst", "Art", 0, -120, 120},
        WheelCase{"GeisterNotAboveTheTop", kGeister, "Geist", "Beherrschung", 50, 120, 0},
        WheelCase{"GeisterNotBelowTheBottom", kGeister, "Geist", "Beherrschung", 0, -100000, -1},
        WheelCase{"HerbeirufungBeingButtons", kHerbeirufung, nullptr, "ButtonLines1", 300, -120, 420},
        WheelCase{"HerbeirufungClothingButtons", kHerbeirufung, nullptr, "ButtonLines2", 300, 120, 180},
        WheelCase{"HerbeirufungTrackBar", kHerbeirufung, nullptr, "TrackBar11", 300, -240, 540},
        WheelCase{"HerbeirufungSpinEdit", kHerbeirufung, nullptr, "SpinEdit1", 300, -60, 360},
        WheelCase{"HerbeirufungServiceList", kHerbeirufung, nullptr, "ComboBox1", 300, 120, 180},
        WheelCase{"HerbeirufungCheckBox", kHerbeirufung, nullptr, "CheckBox4", 300, -120, 420},
        WheelCase{"HerbeirufungResultPanel", kHerbeirufung, nullptr, "Panel1", 300, -120, 420},
        WheelCase{"HerbeirufungNotAboveTheTop", kHerbeirufung, nullptr, "ButtonLines1", 50, 120, 0},
        WheelCase{"HerbeirufungNotBelowTheBottom", kHerbeirufung, nullptr, "TrackBar3", 0, -100000, -1}),
    [](const ::testing::TestParamInfo<WheelCase> &info) { return std::string(info.param.name); });

} // namespace
