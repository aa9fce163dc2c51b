// Shows four combatant panels (healthy and selected, wounded, with status
// effects, dying) under every visual style and saves a picture of each:
// fighterpreview OUTDIR, or fighterpreview --show [STYLE] to try them by
// hand: a click selects a panel, and the keys go to the selected one as
// the fight tab hands them on.
#include "preview.h"

#include "fight/fighter.h"
#include "platform/application.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QWidget>

namespace {

TFighter *panel(QWidget *parent, int number, const char *name, int lep)
{
    auto *f = new TFighter(parent);
    f->setNumber(number);
    f->setKname(QString::fromUtf8(name));
    f->setLePMax(32);
    f->setLeP(lep);
    f->setAuPMax(34);
    f->setAuP(28);
    f->setAsPMax(number == 2 ? 40 : 0);
    f->setAsP(number == 2 ? 23 : 0);
    f->setWeapon(TFighterWeapon{.name = QStringLiteral("Langschwert"), .tp = QStringLiteral("1W6+4"), .at = 14, .pa = 12});
    f->setIniBasis(11);
    f->setIniDice(4);
    f->setRS(3);
    f->setWS(7);
    return f;
}

// The panels' owner: selects a clicked panel and hands its keys to the
// selected one.
class Board : public QWidget {
public:
    Board()
    {
        setWindowTitle(QStringLiteral("Kämpfer"));
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(true);
        auto *grid = new QGridLayout(this);
        grid->setSpacing(6);

        TFighter *healthy = panel(this, 0, "Alrik", 32);

        TFighter *wounded = panel(this, 1, "Ork-Krieger", 14);
        wounded->setWound(2, 1);
        wounded->setWound(4, 3);
        wounded->AddAction(-4, true);
        wounded->RefreshAllLabels();

        TFighter *status = panel(this, 2, "Magierin Ysilda", 25);
        TStatus axx = makeStatus(QStringLiteral("Axxeleratus"), 8);
        axx.inimod = 2;
        axx.atmod = 2;
        status->AddStatus(axx);
        status->AddStatus(makeStatus(QStringLiteral("Zaubern"), 3));

        TFighter *dying = panel(this, 3, "Räuber", -3);
        dying->setWound(6, 3);
        dying->RefreshAllLabels();

        TFighter *all[] = {healthy, wounded, status, dying};
        for (int i = 0; i < 4; ++i) {
            grid->addWidget(all[i], i / 2, i % 2);
            all[i]->onSelect = [this](TFighter *f) { select(f); };
            all[i]->onExternalKeyDown = [this](QObject *s, int &k, Qt::KeyboardModifiers m) { down(s, k, m); };
            all[i]->onExternalKeyUp = [this](QObject *s, int &k, Qt::KeyboardModifiers m) { up(s, k, m); };
            m_panels.append(all[i]);
        }
        select(healthy);
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        int key = e->key();
        down(this, key, e->modifiers());
    }
    void keyReleaseEvent(QKeyEvent *e) override
    {
        if (e->isAutoRepeat())
            return;
        int key = e->key();
        up(this, key, e->modifiers());
    }

private:
    void select(TFighter *f)
    {
        for (TFighter *p : m_panels)
            p->setSelected(p == f);
        m_selected = f;
    }
    void down(QObject *s, int &k, Qt::KeyboardModifiers m)
    {
        if (m_selected && !(m & Qt::ControlModifier))
            m_selected->FrameKeyDown(s, k, m);
    }
    void up(QObject *s, int &k, Qt::KeyboardModifiers m)
    {
        if (m_selected && !(m & Qt::ControlModifier))
            m_selected->FrameKeyUp(s, k, m);
    }

    QList<TFighter *> m_panels;
    TFighter *m_selected = nullptr;
};

QWidget *sample()
{
    return new Board;
}

} // namespace

int main(int argc, char **argv)
{
    platform::TavironApplication app(argc, argv);
    int result = 0;
    if (preview::showInteractive(argc, argv, sample, result))
        return result;
    preview::savePerStyle(preview::outDir(argc, argv), QStringLiteral("fighter_"), sample);
    return 0;
}
