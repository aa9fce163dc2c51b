#pragma once

// The summary record a calculator adds its rows into: modifiers of the rolls,
// the spell's and the being's costs, and the service cost in two channels.
struct TValues {
    int ZfWmod = 0;            // ZfW modifiers
    int bProbe = 0;            // modifiers of the summoning roll (B)
    int kProbe = 0;            // modifiers of the control roll (K)
    int zauberAsp = 0;         // AsP cost of the spell (row functions only)
    int zfp = 0;               // ZfP* the chosen options need (row functions only)
    int AsPDBasis = 0;         // base cost of the being (row functions only)
    double AsPglobalFac = 1.0; // factor on the whole service cost
    double C1BasisMod = 1.0;   // channel 1: factor on its base AsP
    int C1BasisAsP = 0;        // channel 1: base AsP
    int C1ConstAsP = 0;        // channel 1: constant AsP
    double C2BasisMod = 1.0;   // channel 2, the second part of a combined service
    int C2BasisAsP = 0;
    int C2ConstAsP = 0;
};

// Every field 0, the three factors 1.0.
inline void resetValues(TValues &v)
{
    v = TValues{};
}
