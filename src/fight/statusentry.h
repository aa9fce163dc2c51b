#pragma once

// The predefined status effects of the status dialog and the rule that turns
// the spell values ZfW and ZfP* into an effect's duration and modifiers.
// Qt Core only.

#include <QString>
#include <vector>

// One predefined status effect: the name the dialog lists, the name the
// effect gets, and coefficients. With W = ZfW and P = ZfP*, each value is
// W x (its ZfW coefficient) + P x (its ZfP* coefficient) + its constant,
// rounded half away from zero; AT and PA do not depend on ZfW.
struct TStatusEntry {
    QString name{};      // shown in the dialog's list
    QString shortname{}; // the created effect's name; "" stands for name
    double AktZfw = 0; // number of actions
    double AktZfP = 0;
    double Akt = 0;
    double IniZfw = 0; // INI modifier
    double IniZfP = 0;
    double Ini = 0;
    double AtZfP = 0; // AT modifier
    double at = 0;
    double PaZfP = 0; // PA modifier
    double pa = 0;
    // A modifier given for only one of AT and PA is shared out over both.
    bool spreadAtPA = false;
    bool canfight = true; // the combatant may fight on
    QString msgText{};    // preset end message; "" for none
    int msgSelStart = 0;  // the part of msgText selected when it is preset:
    int msgSelEnd = 0;    // its start (0 = before the first character) and length

    // The entry computes something from ZfW (ZfP*).
    bool needZfW() const;
    bool needZfP() const;
    // The user enters the duration: no coefficient of the actions is set.
    bool entersAktionen() const;
    // shortname, or name when that is empty.
    QString effectName() const;

    int getAktionen(int zfw, int zfp) const;
    int getIniMod(int zfw, int zfp) const;
    // With spreadAtPA a modifier given for AT alone is split, the larger
    // half to AT; one given for PA alone is split, the larger half to PA.
    // Halves truncate toward zero (-7 gives -4 and -3).
    int getAtMod(int zfw, int zfp) const;
    int getPaMod(int zfw, int zfp) const;
};

// The predefined effects in the order the dialog lists them.
std::vector<TStatusEntry> BuildStatusList();

namespace fight {

// What an entry gives for the entered spell values.
struct StatusValues {
    int aktionen = 0;
    int inimod = 0;
    int atmod = 0;
    int pamod = 0;
    bool canfight = true;

    friend bool operator==(const StatusValues &, const StatusValues &) = default;
};

StatusValues CalcStatus(const TStatusEntry &entry, int zfw, int zfp);

} // namespace fight
