// The invocation tab on the shipped database: one full recomputation after a
// row change (the change handler sums every row, writes every row's result
// and the result panel). Target: within 1 ms.
//
//   BM_RowChange       a check box is ticked or unticked: its change event
//                      runs the recomputation
//   BM_ChangeValues    the recomputation alone
//   BM_ServiceChoice   a different service: rows shown, hidden, reset, laid
//                      out, then the recomputation (for comparison)

#include "benchsupport.h"

#include "core/datafile.h"
#include "core/globals.h"
#include "platform/xmldoc.h"
#include "summoning/frameinvocatio.h"

#include <QCheckBox>
#include <QTemporaryDir>

#include <memory>

namespace {

struct Tab {
    QTemporaryDir dir;
    platform::XmlDocument doc, userdoc;
    TDatafile &db = *core::Globals::current().setDatafile(std::make_unique<TDatafile>(&doc, &userdoc));
    std::unique_ptr<TframeInvocatio> frame;

    Tab()
    {
        db.setXmlFile(QStringLiteral(TAVIRON_DATA_DIR "/database.xml"));
        db.setDefaultUserfile(QStringLiteral(TAVIRON_DATA_DIR "/default.xml"));
        db.setXmlUserFile(dir.filePath(QStringLiteral("data.xml")));
        db.Load();
        frame = benchsupport::showTab<TframeInvocatio>();
        // Invocatio Maior, a horned demon and a service with rows of its own.
        auto *spell = frame->findChild<TButtonLines *>(QStringLiteral("zauberButtons"));
        spell->SetSelectedItem(spell->Categories()[0]->Items()[1]);
        choose("DemonsCombo", QStringLiteral("Gorrhadan"));
        choose("diensteCombo", QStringLiteral("Kampf"));
    }
    ~Tab()
    {
        frame.reset();
        core::Globals::current().setDatafile(nullptr);
    }

    void choose(const char *combo, const QString &text) const
    {
        benchsupport::choose(frame.get(), QString::fromLatin1(combo), text);
    }

    QCheckBox *checkBox(const QString &caption) const
    {
        for (QCheckBox *c : frame->findChildren<QCheckBox *>())
            if (c->text() == caption)
                return c;
        return nullptr;
    }
};

void BM_RowChange(benchmark::State &state)
{
    Tab tab;
    benchsupport::toggleEachTime(state, tab.checkBox(QStringLiteral("Bannschwert vorhanden")));
}
BENCHMARK(BM_RowChange)->Unit(benchmark::kMicrosecond);

void BM_ChangeValues(benchmark::State &state)
{
    Tab tab;
    for (auto _ : state)
        tab.frame->ChangeValues(nullptr);
}
BENCHMARK(BM_ChangeValues)->Unit(benchmark::kMicrosecond);

void BM_ServiceChoice(benchmark::State &state)
{
    Tab tab;
    bool flip = false;
    for (auto _ : state) {
        tab.choose("diensteCombo", flip ? QStringLiteral("Kampf") : QStringLiteral("Vernichtung"));
        flip = !flip;
    }
}
BENCHMARK(BM_ServiceChoice)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::run(argc, argv);
}
