#pragma once

// Where the parts of the fight tab stand, in pixels: one table for the
// tab's form (framekampfform.cpp), its fighter management column
// (framekampfcolumn.cpp) and its multi edit (framekampfmulti.cpp). The
// tab's own widgets are made in code; their places come from here.

#include <QRect>

namespace fight::tablayout {

struct Layout {
    // Between the tab's parts.
    int gap = 8;
    // A combatant panel is as wide as its form makes it.
    int panelWidth = 247;

    // The left strip: the two toggles, the tool buttons below them, and the
    // focus helper of Alt+H, which stands out of sight.
    int stripWidth = 27;
    QRect toggle1{2, 8, 23, 96};
    QRect toggle2{2, 108, 23, 96};
    int toolLeft = 1;
    int toolSize = 25;
    int newFightTop = 216;
    int loadFightTop = 243;
    int saveFightTop = 270;
    int undoTop = 307;
    int redoTop = 334;
    int multiEditTop = 371;
    QRect focusHelper{2, 400, 20, 20};
    int focusHelperLeft = 500;

    // The initiative panel at the right edge: the round counter with its
    // editor, "Neue &KR" and "&Nächster", and the list below them.
    int iniPanelWidth = 230;
    int bevelWidth = 2;
    QRect roundLabel{8, 8, 150, 22};
    int roundLabelPixels = 13;
    QRect roundEditor{120, 6, 60, 24};
    QRect newRound{8, 36, 103, 28};
    QRect nextAction{119, 36, 103, 28};
    int listMargin = 8;
    int listTop = 70;

    // The management column: "Neuer Kämpfer" (its height, and the row of
    // "OK" and "Abbrechen" it grows by while a template is edited) and
    // "Kämpfer hinzufügen" (all but its template list: header, search row
    // and file buttons; the template list shows at least templateRows rows
    // at the smallest window). Fields stand in a grid of three columns.
    int columnWidth = 221;
    int newFighterHeight = 278;
    int editRowHeight = 30;
    int templatePanelChrome = 94;
    int templateRows = 5;
    int margin = 6;
    int fieldHeight = 24;
    int labelHeight = 16;
    int fullWidth = 207;
    int thirdWidth = 65;
    int columnStep = 71;
    int nameTop = 6;
    int pointsTop = 34;
    int weaponTop = 80;
    int tpTop = 126;
    int iniTop = 172;
    int buttonsTop = 220;
    int editButtonsTop = 250;
    int buttonHeight = 26;
    int searchTop = 6;
    int searchButtonWidth = 32;
    int templatesTop = 40;
    int fileButtonsFromBottom = 53;
    int suggestionRows = 8;

    // The multi edit: its caption bar, the space inside it around its
    // controls, and the height of its rows (the selection edit, the tool
    // bar, the amount field).
    int captionHeight = 28;
    int captionRadius = 6;
    int inset = 8;
    int rowHeight = 24;
};

inline constexpr Layout kLayout{};

} // namespace fight::tablayout
