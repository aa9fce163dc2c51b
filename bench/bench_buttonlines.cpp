// Painting, layout and hit testing of the button list.
#include "components/buttonlines.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<TButtonLines> makeList(int buttons, int width, int height)
{
    auto list = std::make_unique<TButtonLines>();
    list->resize(width, height);
    list->SetButtonHeight(24);
    list->SetButtonWidth(60);
    TBlButtonCategory *c = list->Categories().Add();
    c->Items().BeginUpdate();
    for (int i = 0; i < buttons; ++i)
        c->Items().Add()->SetCaption(QStringLiteral("Knopf %1").arg(i));
    c->Items().EndUpdate();
    list->SetSelectedItem(c->Items()[buttons / 2]);
    return list;
}

// One repaint of a form row of five buttons.
void BM_PaintFormRow(benchmark::State &state)
{
    auto list = makeList(5, 350, 29);
    list->transparent = true;
    QImage img(list->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        list->render(&img);
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_PaintFormRow);

// One repaint of a scrolled list of 2000 buttons: only the visible ones are drawn.
void BM_PaintLongList(benchmark::State &state)
{
    auto list = makeList(2000, 400, 300);
    list->ScrollPosChanged(TButtonLines::scPosition, list->ScrollMax() / 2);
    QImage img(list->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        list->render(&img);
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_PaintLongList);

// A full layout of 2000 buttons in 20 categories.
void BM_Layout(benchmark::State &state)
{
    auto list = std::make_unique<TButtonLines>();
    list->resize(400, 300);
    for (int k = 0; k < 20; ++k) {
        TBlButtonCategory *c = list->Categories().Add();
        for (int i = 0; i < 100; ++i)
            c->Items().Add();
    }
    for (auto _ : state) {
        list->Resize();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Layout);

// Hit testing across a list of 2000 buttons.
void BM_HitTest(benchmark::State &state)
{
    auto list = makeList(2000, 400, 300);
    int y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list->GetButtonAt(130, y));
        y = (y + 7) % 300;
    }
}
BENCHMARK(BM_HitTest);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
