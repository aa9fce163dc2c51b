// The rolls that new wounds call for, zone by zone.

#include "fight/woundzones.h"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace {

struct RollCase {
    int zone, existing, added;
    const char *ini; // dice of the INI roll, "" for none
    const char *sp;  // dice of the SP roll, "" for none
};

std::ostream &operator<<(std::ostream &os, const RollCase &c)
{
    return os << "zone " << c.zone << " with " << c.existing << " + " << c.added;
}

// clang-format off
const RollCase kRolls[] = {
    // Head: SP once it reaches three wounds; INI 4W6 for two or more at once
    // on an unhurt head, else 2W6 while it has at most one.
    {1, 0, 1, "2W6", ""},
    {1, 0, 2, "4W6", ""},
    {1, 0, 3, "4W6", "2W6"},
    {1, 1, 1, "2W6", ""},
    {1, 1, 2, "2W6", "2W6"},
    {1, 2, 1, "",    "2W6"},
    {1, 3, 1, "",    ""},
    {1, 200, 1, "",  ""},
    // Chest and belly: SP 2W6 for two or more at once on an unhurt zone,
    // else 1W6 while it has at most one.
    {2, 0, 1, "", "1W6"},
    {2, 0, 2, "", "2W6"},
    {2, 1, 1, "", "1W6"},
    {2, 1, 5, "", "1W6"},
    {2, 2, 1, "", ""},
    {2, 3, 1, "", ""},
    {3, 0, 3, "", "2W6"},
    {3, 1, 1, "", "1W6"},
    {3, 2, 2, "", ""},
    // Arms and legs never roll; nor does "no zone" or a number beyond.
    {4, 0, 2, "", ""},
    {5, 1, 1, "", ""},
    {6, 0, 3, "", ""},
    {7, 2, 1, "", ""},
    {0, 0, 2, "", ""},
    {8, 0, 2, "", ""},
    // A huge count of new wounds does not wrap around.
    {1, 1, std::numeric_limits<int>::max(), "2W6", "2W6"},
};
// clang-format on

class WoundRolls : public ::testing::TestWithParam<RollCase> {};

TEST_P(WoundRolls, FollowZoneAndCounts)
{
    const RollCase &c = GetParam();
    EXPECT_EQ(fight::woundRolls(c.zone, c.existing, c.added),
              (fight::WoundRolls{.ini = QString::fromLatin1(c.ini), .sp = QString::fromLatin1(c.sp)}));
}

INSTANTIATE_TEST_SUITE_P(Zones, WoundRolls, ::testing::ValuesIn(kRolls));

TEST(WoundZoneButtons, NoZoneFirstThenTheZonesInOrder)
{
    const auto &buttons = fight::woundZoneButtons();
    EXPECT_EQ(buttons[0].tag, fight::kNoZone);
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(buttons[size_t(i)].tag, i);
    EXPECT_EQ(fight::woundZoneHint(buttons[0]), QStringLiteral("Wunde ignorieren "));
    EXPECT_EQ(fight::woundZoneHint(buttons[4]), QStringLiteral("W20: 9, 11, 13\r\nW20 (Reiter): 3, 5, 7, 9 "));
}

} // namespace
