/*
 * Implements the wound count dialog: init builds seven digit-only fields with zone labels and a
 * "+" button, laid out by zone number. Key presses reach one handler, FormKeyDown, from the form
 * itself and, through an event filter, from the fields and the button. Enter or a double click
 * runs accept, which checks all seven counts before writing any into the combatant and closing
 * with mrNo; "+" closes with mrYes and Escape with mrNo, both without writing. The handlers run
 * inside platform::guarded, so what they raise is reported there.
 */
#include "fight/editwunden.h"

#include "fight/dialogsupport.h"
#include "fight/combatant.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/titlewidth.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::dialogs::mrCancel;
using platform::dialogs::mrNo;
using platform::dialogs::mrYes;

namespace {

// Highest count per zone that writeCounts accepts.
constexpr int kMaxCount = 255;

} // namespace

TfrmEditWunden::TfrmEditWunden(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmEditWunden"));
    setWindowTitle(QStringLiteral("Wunden"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    QFont f = font();
    // Tahoma where it is installed, else a sans serif of similar width.
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), f.family()});
    f.setPixelSize(11);
    setFont(f);
}

// f may be null: the fields then start at 0 and writeCounts writes into no combatant.
void TfrmEditWunden::init(fight::Combatant *f, QPoint p)
{
    fighter = f;
    move(p);
    for (int k = 1; k <= 7; ++k) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("edit%1").arg(k));
        // Rows are 21 pixels apart: zone 1 at y 1, zone 7 at y 127; each label sits 3 pixels lower
        // than its field.
        e->setGeometry(4, 21 * k - 20, 30, 20);
        // Wunden() is indexed by zone 1 to 7, like edits and labels, whose slot 0 stays null.
        e->setText(QString::number(f ? f->Wunden()[size_t(k)] : 0));
        fight::dialogs::digitsOnly(e);
        e->installEventFilter(this);
        edits[size_t(k)] = e;
        auto *l = new QLabel(fight::zoneName(k), this);
        l->setObjectName(QStringLiteral("label%1").arg(k));
        l->move(40, 21 * k - 17);
        l->adjustSize();
        labels[size_t(k)] = l;
    }
    btn = new QPushButton(QStringLiteral("+"), this);
    btn->setObjectName(QStringLiteral("btn"));
    // Not auto-default, so it never becomes the button that Enter presses.
    btn->setAutoDefault(false);
    // Under the seventh field: 127 + 23 puts the button at y 150.
    btn->setGeometry(4, edits[7]->y() + 23, 30, 25);
    btn->installEventFilter(this);
    connect(btn, &QPushButton::clicked, this, platform::guardedSlot([this] { done(mrYes); }));
    // 85 pixels wide, and tall enough to end just below the button: 150 + 25 + 2 = 177.
    setFixedSize(85, btn->y() + btn->height() + 2);
    platform::fitToTitle(this);
    edits[1]->setFocus(Qt::OtherFocusReason);
}

bool TfrmEditWunden::FormKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        // Escape gives mrNo, the same result as a successful write, so the caller sees no
        // difference between the two.
        done(mrNo);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return true;
    case Qt::Key_Down:
        focusNextChild();
        return true;
    case Qt::Key_Up:
        focusPreviousChild();
        return true;
    // Caught before the field's validator sees it, so "+" typed in a field acts as the button.
    case Qt::Key_Plus:
        done(mrYes);
        return true;
    default:
        return false;
    }
}

// Every count is read before one is written: an empty field, or one whose
// number is no count of 0 to 255, gets the focus and nothing changes.
void TfrmEditWunden::accept()
{
    // Whatever writeCounts raises is reported here instead of leaving the key or mouse handler.
    platform::guarded([this] { writeCounts(); });
}

void TfrmEditWunden::writeCounts()
{
    std::array<int, 8> counts{};
    for (int k = 1; k <= 7; ++k) {
        QLineEdit *e = edits[size_t(k)];
        // Before init there are no fields, and accept does nothing.
        if (!e)
            return;
        // An empty field only takes the focus, with no message.
        if (e->text().isEmpty()) {
            e->setFocus(Qt::OtherFocusReason);
            return;
        }
        int v = 0;
        // tryStrToInt also fails on text too long for an int, so "300" and "99999999999" both get
        // the message.
        if (!platform::tryStrToInt(e->text(), v) || v < 0 || v > kMaxCount) {
            platform::dialogs::showMessage(
                QStringLiteral("'%1' ist keine gültige Wundenzahl: erlaubt sind 0 bis %2.").arg(e->text()).arg(kMaxCount),
                this);
            fight::dialogs::focusField(e);
            return;
        }
        counts[size_t(k)] = v;
    }
    // Reached only when all seven counts passed, so the combatant gets all of them or none.
    if (fighter)
        for (int k = 1; k <= 7; ++k)
            fighter->setWound(k, counts[size_t(k)]);
    done(mrNo);
}

void TfrmEditWunden::reject()
{
    // The close box ends with mrCancel; Escape is caught earlier by FormKeyDown and gives mrNo.
    platform::guarded([this] { done(mrCancel); });
}

bool TfrmEditWunden::eventFilter(QObject *watched, QEvent *e)
{
    // Only key presses on the button and the fields go to FormKeyDown; the fallback true treats a
    // key whose handling raised as used.
    if (e->type() == QEvent::KeyPress && (watched == btn || qobject_cast<QLineEdit *>(watched))) {
        if (platform::guarded([&] { return FormKeyDown(static_cast<QKeyEvent *>(e)->key()); }, true))
            return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmEditWunden::keyPressEvent(QKeyEvent *e)
{
    // Keys that FormKeyDown leaves unused go on to QDialog's own handling.
    if (!platform::guarded([&] { return FormKeyDown(e->key()); }, true))
        QDialog::keyPressEvent(e);
}

void TfrmEditWunden::mouseDoubleClickEvent(QMouseEvent *e)
{
    QDialog::mouseDoubleClickEvent(e);
    // The double click is passed on first, then handled like Enter.
    accept();
}
