/*
 * Helpers shared by the calculator-tab benchmarks. `choose` drives a combo box found by object
 * name, the way a user's pick would. `toggleEachTime` and `stepEachTime` are the timed loops that
 * change one control per iteration. `run` is the common main: it builds the application, the
 * shared globals and the dialog interceptor before any benchmark runs.
 */
#include "benchsupport.h"

#include "components/combobox.h"
#include "components/trackbar.h"
#include "core/globals.h"
#include "platform/dialogs.h"

#include <QCheckBox>

namespace benchsupport {

void choose(QWidget *tab, const QString &combo, const QString &text)
{
    auto *c = tab->findChild<TComboBox *>(combo);
    const int i = c->findText(text);
    c->setCurrentIndex(i);
    // `setCurrentIndex` does not emit `activated`, so the signal is sent by hand to run the tab's
    // change handler as a user choice would. A text that is not found gives index -1.
    emit c->activated(i);
}

void toggleEachTime(benchmark::State &state, QCheckBox *box)
{
    for (auto _ : state)
        box->setChecked(!box->isChecked());
}

void stepEachTime(benchmark::State &state, TTrackBar *bar)
{
    int step = 1;
    for (auto _ : state) {
        // The direction flips whenever the bar sits at either end. For example, from 3 with range
        // 0..10 the value runs 4, 5 … 10, then 9, 8 … 0, then up again.
        if (bar->value() == bar->maximum() || bar->value() == bar->minimum())
            step = -step;
        bar->setValue(bar->value() + step);
    }
}

int run(int argc, char **argv)
{
    // An explicitly set platform is kept; otherwise offscreen, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    core::Globals globals;
    // Every dialog is answered OK at once, so no benchmark waits on a modal box.
    platform::dialogs::setInterceptor([](const platform::dialogs::Request &) { return int(platform::dialogs::mrOk); });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchsupport
