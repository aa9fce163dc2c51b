/*
 * Runs a small tool dialog that reads a non-negative number from a digits-only field and writes
 * its negation through pTarget before closing with OK, or closes with Cancel. Enter and Escape are
 * fed through m_keys, so their press is swallowed and only their release acts. The event filter on
 * the field and both buttons carries those releases to the same handlers as the dialog's own key
 * events. The buttons' captions become their accessible names in the constructor and are then
 * blanked on each non-spontaneous show, so only the glyphs remain visible.
 */
#include "fight/fighteraddaction.h"

#include "core/numbers.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/titlewidth.h"
#include "ui_fighteraddaction.h"

#include <QKeyEvent>
#include <QShowEvent>

using platform::dialogs::mrCancel;
using platform::dialogs::mrOk;

TfrmFighterAddAction::TfrmFighterAddAction(QWidget *owner)
    : QDialog(owner),
      ui(std::make_unique<Ui::TfrmFighterAddAction>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(190, 42);
    platform::fitToTitle(this);
    QFont font13 = font();
    font13.setPixelSize(13);
    ui->Label1->setFont(font13);
    ui->Edit1->setFont(font13);
    ui->BitBtn1->setIcon(fight::dialogs::okGlyph());
    ui->BitBtn2->setIcon(fight::dialogs::cancelGlyph());
    // The buttons name themselves for screen readers; they show glyphs only.
    ui->BitBtn1->setAccessibleName(ui->BitBtn1->text());
    ui->BitBtn2->setAccessibleName(ui->BitBtn2->text());
    fight::dialogs::digitsOnly(ui->Edit1);
    // Filtering the field and both buttons lets Enter and Escape be held back until release even
    // while one of them has the focus.
    for (QWidget *w : {static_cast<QWidget *>(ui->Edit1), static_cast<QWidget *>(ui->BitBtn1),
                       static_cast<QWidget *>(ui->BitBtn2)})
        w->installEventFilter(this);
    // Every handler reports what it raises itself: nothing unwinds through
    // Qt's frames.
    connect(ui->BitBtn1, &QPushButton::clicked, this, platform::guardedSlot([this] { BitBtn1Click(); }));
    connect(ui->BitBtn2, &QPushButton::clicked, this, platform::guardedSlot([this] { done(mrCancel); }));
}

TfrmFighterAddAction::~TfrmFighterAddAction() = default;

void TfrmFighterAddAction::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous shows come from the window system, such as restoring the window; they keep the
    // current focus and captions.
    if (e->spontaneous())
        return;
    platform::guarded([this] {
        ui->BitBtn1->setText(QString());
        ui->BitBtn2->setText(QString());
        ui->Edit1->setFocus(Qt::OtherFocusReason);
    });
}

// The number is read whole before the caller's int changes.
void TfrmFighterAddAction::BitBtn1Click()
{
    if (ui->Edit1->text().isEmpty())
        return;
    int n = 0;
    // An unreadable number leaves the dialog open and the target untouched.
    if (!fight::dialogs::readNumber(ui->Edit1, n))
        return;
    // Negation happens in long long, so it cannot overflow int even at the edge; for example, n =
    // 3 gives -3.
    const int inimod = numbers::saturate(-static_cast<long long>(n));
    // Without a target the dialog still closes with OK.
    if (int *target = pTarget)
        *target = inimod;
    done(mrOk);
}

void TfrmFighterAddAction::reject()
{
    platform::guarded([this] { done(mrCancel); });
}

// Enter and Escape act when released, never on the press.
void TfrmFighterAddAction::keyPressEvent(QKeyEvent *e)
{
    if (!m_keys.pressed(e))
        QDialog::keyPressEvent(e);
}

void TfrmFighterAddAction::keyReleaseEvent(QKeyEvent *e)
{
    if (m_keys.released(e) && e->key() == Qt::Key_Escape)
        platform::guarded([this] { done(mrCancel); });
    else
        QDialog::keyReleaseEvent(e);
}

bool TfrmFighterAddAction::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
        return QDialog::eventFilter(watched, e);
    auto *k = static_cast<QKeyEvent *>(e);
    if (e->type() == QEvent::KeyPress) {
        // A focused button takes Enter as its click; everything else waits
        // for the release.
        if (qobject_cast<QPushButton *>(watched) && fight::dialogs::isEnterKey(k))
            return false;
        // Whether any other press is swallowed is decided by m_keys, which pairs it with its later
        // release.
        return m_keys.pressed(k);
    }
    if (!m_keys.released(k))
        return false;
    // Released Escape cancels from any watched widget, and released Enter in the field acts as OK.
    // Any other release that m_keys claims, such as one on a button, is swallowed without action.
    platform::guarded([&] {
        if (k->key() == Qt::Key_Escape)
            done(mrCancel);
        else if (watched == ui->Edit1)
            BitBtn1Click();
    });
    return true;
}
