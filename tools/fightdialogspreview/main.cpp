// Shows the fight tracker's dialogs (wound zone, wound count, extra action,
// status) on a sample combatant under every visual style and saves a
// picture of each: fightdialogspreview OUTDIR. With --show [STYLE] the four
// dialogs open side by side to be tried by hand; each prints its result and
// the combatant when it closes.
#include "preview.h"
#include "components/adveditstylefix.h"
#include "fight/addstatus.h"
#include "fight/editwunden.h"
#include "fight/combatant.h"
#include "fight/fighteraddaction.h"
#include "fight/wunden.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTextStream>
#include <QtTest/QTest>
#include <cstdio>
#include <memory>

namespace {

// The combatant gets one wound in zone 2, two in zone 3 and three in zone 5.
void prepare(fight::Combatant &f)
{
    f.setKname(QStringLiteral("Alrik"));
    f.setLePMax(32);
    f.setLeP(32);
    f.setWS(7);
    for (int zone : {2, 3, 3, 5, 5, 5})
        f.addWounds(zone, 1);
}

QString describe(const fight::Combatant &f)
{
    QStringList w;
    // Index 0 of the wound array is skipped; only zones 1 to 7 are listed.
    for (int k = 1; k < 8; ++k)
        w << QString::number(f.Wunden()[size_t(k)]);
    return QStringLiteral("Wunden %1, LeP %2, IniMod %3").arg(w.join(u' ')).arg(f.LeP()).arg(f.IniMod());
}

void choose(QWidget *dlg, int entry)
{
    auto *combo = dlg->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    // setCurrentIndex does not emit activated, so it is emitted by hand to run the dialog's
    // handler as a user's choice would.
    combo->setCurrentIndex(entry);
    emit combo->activated(entry);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    RegisterEditStyleHook();
    fight::Combatant f;
    prepare(f);
    TStatus status;
    int inimod = 0;

    // The interactive mode has its own default style, "Golden Graphite 2", when none is given.
    if (argc > 1 && qstrcmp(argv[1], "--show") == 0) {
        platform::TStyleManager::setStyle(argc > 2 ? QString::fromLocal8Bit(argv[2])
                                                   : QStringLiteral("Golden Graphite 2"));
        QTextStream out(stdout);
        // Prints the dialog's result code with the shared combatant, status and initiative
        // modifier, which the dialogs may have changed.
        auto report = [&](const char *what, int r) {
            out << what << ": " << r << " | " << describe(f) << " | Status " << status.name << ' ' << status.aktionen
                << " | INI " << inimod << Qt::endl;
        };
        auto *zone = new TfrmWunden;
        zone->Init(&f, 2);
        zone->move(20, 20);
        auto *counts = new TfrmEditWunden;
        counts->init(&f, QPoint(420, 20));
        auto *action = new TfrmFighterAddAction;
        action->pTarget = &inimod;
        action->move(420, 260);
        auto *add = new TfrmAddStatus;
        add->Init(&status);
        add->move(640, 20);
        // Three of the four are tool windows, which do not keep Qt's event
        // loop running: the preview ends when the last dialog has closed.
        QApplication::setQuitOnLastWindowClosed(false);
        // Counts the open dialogs; the last one to finish quits the program.
        int open = 4;
        auto closed = [&open] {
            if (--open == 0)
                QApplication::quit();
        };
        QObject::connect(zone, &QDialog::finished, [&](int r) { report("Zone wählen", r); closed(); });
        QObject::connect(counts, &QDialog::finished, [&](int r) { report("Wunden", r); closed(); });
        QObject::connect(action, &QDialog::finished, [&](int r) { report("Aktion hinzufügen", r); closed(); });
        QObject::connect(add, &QDialog::finished, [&](int r) { report("Status hinzufügen", r); closed(); });
        for (QDialog *d : {static_cast<QDialog *>(zone), static_cast<QDialog *>(counts),
                           static_cast<QDialog *>(action), static_cast<QDialog *>(add)})
            d->show();
        // All four dialogs are shown at once and the event loop runs until each has finished.
        return QApplication::exec();
    }

    const QString out = preview::outDir(argc, argv);
    // Every picture reuses the same combatant, status and inimod that the dialogs are given.
    preview::savePerStyle(out, QStringLiteral("wunden_"), [&] {
        auto *d = new TfrmWunden;
        d->Init(&f, 3);
        return d;
    }, [](QWidget *d) {
        // Presses the key 1 on the zone list and puts 9 into the edit before the picture is taken.
        QTest::keyClick(d->findChild<QWidget *>(QStringLiteral("ButtonLines1")), Qt::Key_1);
        d->findChild<QLineEdit *>(QStringLiteral("AdvEdit1"))->setText(QStringLiteral("9"));
    });
    preview::savePerStyle(out, QStringLiteral("editwunden_"), [&] {
        auto *d = new TfrmEditWunden;
        d->init(&f, QPoint(0, 0));
        return d;
    });
    preview::savePerStyle(out, QStringLiteral("addaction_"), [&] {
        auto *d = new TfrmFighterAddAction;
        d->pTarget = &inimod;
        return d;
    }, [](QWidget *d) { d->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("4")); });
    preview::savePerStyle(out, QStringLiteral("addstatus_"), [&] {
        auto *d = new TfrmAddStatus;
        d->Init(&status);
        return d;
    }, [](QWidget *d) {
        // The second combo entry is chosen, and then the two edits are filled.
        choose(d, 1);
        d->findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("5"));
        d->findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(QStringLiteral("7"));
    });
    preview::savePerStyle(out, QStringLiteral("addstatus_zauber_"), [&] {
        auto *d = new TfrmAddStatus;
        d->Init(&status);
        return d;
    }, [](QWidget *d) { choose(d, 14); });
    return 0;
}
