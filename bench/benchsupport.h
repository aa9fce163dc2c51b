#pragma once

// What the benchmarks of the calculator tabs share: a tab built and shown
// offscreen at a usual size, a combo box choice as the user makes it, the
// loops that change one row again and again, and the program's main.

#include <QApplication>
#include <QString>
#include <benchmark/benchmark.h>

#include <memory>

class QCheckBox;
class QWidget;
class TComboBox;
class TTrackBar;

namespace benchsupport {

// Builds a tab, shows it at 900 × 700 and lets it lay itself out.
template <class Frame>
std::unique_ptr<Frame> showTab()
{
    auto frame = std::make_unique<Frame>();
    frame->resize(900, 700);
    frame->show();
    QApplication::processEvents();
    return frame;
}

// Chooses the item of that text in a combo box of the tab (found by its
// object name) as the user does: its change event runs.
void choose(QWidget *tab, const QString &combo, const QString &text);

// Ticks and unticks a check box, once per iteration.
void toggleEachTime(benchmark::State &state, QCheckBox *box);
// Moves a track bar by one step per iteration, back at either end.
void stepEachTime(benchmark::State &state, TTrackBar *bar);

// The main of a benchmark program: the offscreen application, the program's
// shared objects, dialogs answered with OK (start-up warnings of the
// database would wait for an answer), then every benchmark.
int run(int argc, char **argv);

} // namespace benchsupport
