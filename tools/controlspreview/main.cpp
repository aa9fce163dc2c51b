// Shows the edit in its style colours, track bars painted by the Wine track
// bar hook and a flowing scroll box under every visual style, and saves a
// picture of each: controlspreview OUTDIR (or --show [STYLE] to try them).
#include "preview.h"
#include "components/advedit.h"
#include "components/adveditstylefix.h"
#include "components/flowscrollbox.h"
#include "components/trackbar.h"
#include "components/winefixes.h"
#include "platform/winefixes.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

namespace {

// Builds the window that is pictured for each style.
QWidget *sample()
{
    auto *w = new QWidget;
    w->setWindowTitle(QStringLiteral("Taviron – Eingabefelder, Regler, Kämpferfläche"));
    w->resize(640, 330);

    auto *edits = new QGroupBox(QStringLiteral("Eingabe"), w);
    edits->setGeometry(10, 10, 250, 100);
    auto *name = new TAdvEdit(edits);
    name->setGeometry(12, 28, 226, 24);
    name->setPlaceholderText(QStringLiteral("Name..."));
    auto *roll = new TAdvEdit(edits);
    roll->setGeometry(12, 62, 226, 24);
    roll->setText(QStringLiteral("2W6 (gesperrt)"));
    roll->setEnabled(false);

    auto *bars = new QGroupBox(QStringLiteral("Regler (unter Wine)"), w);
    bars->setGeometry(10, 120, 250, 200);
    // Each of the three bars shows one tick-mark placement. The one with marks on both sides gets
    // 36 pixels of height instead of 30.
    const TTrackBar::TickMarks marks[] = {TTrackBar::TickMarks::BottomRight, TTrackBar::TickMarks::TopLeft,
                                          TTrackBar::TickMarks::Both};
    for (int i = 0; i < 3; ++i) {
        auto *tb = new TTrackBar(bars);
        tb->setTickMarks(marks[i]);
        tb->setGeometry(12, 24 + i * 55, 226, marks[i] == TTrackBar::TickMarks::Both ? 36 : 30);
        tb->setRange(-7, 7);
        // The values are -3, 0 and 3 within a range of -7 to 7. The third bar is disabled.
        tb->setValue(i * 3 - 3);
        if (i == 2)
            tb->setEnabled(false);
    }

    auto *box = new TFlowScrollBox(w);
    box->setGeometry(270, 10, 360, 310);
    box->setSpacing(7);
    // Seven 150×80 panels with 7 pixels of spacing are more than the box can show at once.
    for (int i = 0; i < 7; ++i) {
        auto *panel = new QFrame;
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setAutoFillBackground(true);
        panel->resize(150, 80);
        auto *label = new QLabel(QStringLiteral("Kämpfer %1").arg(i + 1), panel);
        label->move(10, 10);
        box->AddChild(panel);
    }
    return w;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The hooks are installed before any widget is made. setIsWine(true) is set before
    // InitWineStyleHooks is called.
    RegisterEditStyleHook();
    platform::setIsWine(true);
    InitWineStyleHooks();
    int result = 0;
    if (preview::showInteractive(argc, argv, sample, result))
        return result;
    preview::savePerStyle(preview::outDir(argc, argv), QStringLiteral("controls_"), sample);
    return 0;
}
