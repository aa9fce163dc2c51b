// Shows the fight tab with a small fight (six combatants, extra actions,
// one step into the round) under every visual style and saves a picture of
// each, and one with the multi edit open on combatants 1, 3 and 4:
// fightpreview OUTDIR (or --show [STYLE] to try it by hand).
#include "preview.h"
#include "core/fighterdata.h"
#include "fight/fighter.h"
#include "fight/framekampf.h"
#include "components/pngspeedbutton.h"
#include "platform/application.h"

#include <QLineEdit>

namespace {

QWidget *sample()
{
    auto *tab = new TframeKampf;
    tab->setWindowTitle(QStringLiteral("Taviron – Kampf"));
    tab->resize(1180, 640);
    struct Row {
        const char *name;
        int ini;
        QList<int> extra;
    };
    for (const Row &r : {Row{"Alrik", 12, {-8}}, Row{"Ork-Krieger", 10, {}}, Row{"Goblin", 9, {}},
                         Row{"Zwergin Xenia", 11, {-4}}, Row{"Räuberhauptmann", 13, {}}, Row{"Wolf", 14, {-6}}}) {
        TFighterData d;
        d.setName(QString::fromUtf8(r.name));
        d.setLepMax(30);
        d.setLep(30);
        d.setAuPMax(32);
        d.setAuP(32);
        d.setWeapon(TFighterWeapon{.name = QStringLiteral("Säbel"), .tp = QStringLiteral("1W6+3"), .at = 12, .pa = 10});
        d.setIni(r.ini);
        d.setRS(2);
        d.setWs(7);
        for (int m : r.extra)
            d.addAction(m);
        tab->AddFighter(&d);
    }
    // One combatant down: its rows are drawn faded.
    tab->panel(2)->setLeP(3);
    tab->NextActionClick(nullptr);
    tab->NextActionClick(nullptr);
    tab->RefreshStyle();
    return tab;
}

} // namespace

int main(int argc, char **argv)
{
    platform::TavironApplication app(argc, argv);
    int result = 0;
    if (preview::showInteractive(argc, argv, sample, result))
        return result;
    preview::savePerStyle(preview::outDir(argc, argv), QStringLiteral("fight_"), sample);
    preview::savePerStyle(preview::outDir(argc, argv), QStringLiteral("fight_multi_"), sample, [](QWidget *w) {
        auto *tab = static_cast<TframeKampf *>(w);
        tab->PngSpeedButton3->click();
        tab->Edit2->setText(QStringLiteral("1,3-4"));
    });
    return 0;
}
