#pragma once

// The largest numbers the spin edits of the calculator tabs take. Each lies
// well above what the game's rules let a player reach, so no legitimate value
// is refused, and low enough that every result still fits on the screen.

namespace summoning::limits {

// TaP* left over from a talent roll: never more than the talent value, which
// the rules hold at the highest of its three attributes plus 3.
constexpr int kTapStar = 99;

// Beings summoned at once: each one makes the summoning roll at least one
// point harder, so not even a hundred can be summoned by any spell value.
constexpr int kBeings = 999;

// The summoning or control difficulty of a spirit, either way: a roll can
// make up for a few dozen points at the very most.
constexpr int kDifficulty = 99;

// The strength of a node of ley lines, the sum of the lines that meet there.
constexpr int kNodeStrength = 999;

// Amounts that cost at least 1 AsP apiece (miles times GS, LeP healed, the AsP
// of a spell or of an own service): no summoner can raise this many AsP.
constexpr int kAsp = 9999;

// Counts that cost several AsP apiece or whose cost stops growing (opponents,
// attackers, beings controlled, W6 days, days of madness).
constexpr int kCount = 999;

// Small levels: the level of a disease (below 20 in the rules) and further
// services of a bound demon (each makes the control 5 points harder).
constexpr int kLevel = 99;

} // namespace summoning::limits
