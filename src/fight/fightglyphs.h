#pragma once

// The glyphs of the fight tab's tool buttons, drawn at run time (20 x 20,
// with alpha): new fight, load, save, undo, redo, multi edit.

#include <QImage>

namespace fight::glyphs {

QImage newFight();
QImage loadFight();
QImage saveFight();
QImage undo();
QImage redo();
QImage multiEdit();

} // namespace fight::glyphs
