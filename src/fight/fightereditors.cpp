// The combatant panel's inline editors over its values and its damage and
// loss entry under the tool bar: opening them, applying what was typed and
// their keys.

#include "fight/fighter.h"

#include "components/advedit.h"
#include "components/htmlabel.h"
#include "components/maskedit.h"
#include "core/numbers.h"
#include "fight/dialogsupport.h"
#include "fight/fighterdialogs.h"
#include "fight/fighterlabels.h"
#include "platform/errors.h"
#include "platform/hints.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QToolButton>

namespace {

// The inline editors, by the value they edit (the editor's Tag).
using Editor = fight::commands::ValueEditor;
constexpr int edNumber = int(Editor::Number);
constexpr int edName = int(Editor::Name);
constexpr int edAtPa = int(Editor::AtPa);
constexpr int edLeP = int(Editor::LeP);
constexpr int edAuP = int(Editor::AuP);
constexpr int edAsP = int(Editor::AsP);
constexpr int edIni = int(Editor::Ini);
constexpr int edRS = int(Editor::RS);
constexpr int edWS = int(Editor::WS);

// The characters an editor takes; any other typed character is dropped.
// Keys without a character (arrows, Home, End) keep their work.
bool acceptsChar(const QString &allowed, const QKeyEvent *e)
{
    const QString t = e->text();
    if (t.isEmpty())
        return true;
    for (QChar c : t)
        if (!allowed.contains(c))
            return false;
    return true;
}

const QString kDigits = QStringLiteral("0123456789\b");

} // namespace

void TFighter::openLabelEditor(THTMLabel *label, int x)
{
    ensureBuilt();
    struct Kind {
        THTMLabel *label;
        int tag;
        bool masked;
        int width;
    };
    const Kind kinds[] = {
        {HTMLabel4, edLeP, true, 50}, {HTMLabel5, edAuP, true, 50}, {HTMLabel6, edAsP, true, 50},
        {HTMLabel2, edAtPa, true, 40}, {HTMLabel7, edIni, true, 50}, {HTMLabel8, edRS, false, 50},
        {HTMLabel9, edWS, false, 50},
    };
    int tag = 0;
    bool masked = false;
    int width = 50;
    if (label == HTMLabel1) {
        tag = x >= 20 ? edName : edNumber;
    } else {
        for (const Kind &k : kinds)
            if (k.label == label) {
                tag = k.tag;
                masked = k.masked;
                width = k.width;
            }
    }
    if (tag == 0)
        return;

    // An editor still open is left, as when the focus moves on.
    if (m_editor) {
        ApplyLabelEdit();
        if (m_editor)
            removeEditor();
    }

    fight::FixedEditor fixed;
    switch (tag) {
    case edLeP: fixed = fight::pointsEditor(LeP(), LePMax()); break;
    case edAuP: fixed = fight::pointsEditor(AuP(), AuPMax()); break;
    case edAsP: fixed = fight::pointsEditor(AsP(), AsPMax()); break;
    case edAtPa: fixed = fight::atPaEditor(weapon().at, weapon().pa); break;
    case edIni: fixed = fight::iniEditor(numbers::satAdd(IniBasis(), IniMod()), IniBasis()); break;
    default: break;
    }

    QLineEdit *editor;
    if (masked) {
        auto *m = new TMaskEdit(this);
        m->setEditMask(fixed.mask);
        // A minus sign for life points and initiative, and wherever a value
        // shown is below 0, so that it is kept as shown.
        m->setSignedGroups(tag == edLeP || tag == edIni || fixed.text.contains(u'-'));
        editor = m;
    } else {
        editor = new TAdvEdit(this);
    }
    editor->setObjectName(QStringLiteral("LabelEditor"));
    editor->setProperty("Tag", tag);
    editor->setFont(HTMLabel4->font());
    int left = label->x() + label->property("Tag").toInt() - 3;
    if (tag == edName) {
        left += 20;
        width = this->width() - left - 20;
    } else if (tag == edNumber) {
        width = 24;
    } else if (masked) {
        // Places beyond the usual ones (a value too wide for them) widen the
        // editor by their digits.
        const int usual = tag == edAtPa ? 5 : 7;
        width += qMax(0, int(fixed.text.size()) - usual) * editor->fontMetrics().horizontalAdvance(u'0');
    }
    editor->setGeometry(left, label->y() - 3, width, HTMLabel4->height() + 3);

    if (auto *m = qobject_cast<TMaskEdit *>(editor)) {
        m->setMaskedText(fixed.text);
    } else {
        switch (tag) {
        case edName: editor->setText(kname()); break;
        case edNumber: editor->setText(QString::number(number())); break;
        case edRS: editor->setText(QString::number(RS())); break;
        case edWS: editor->setText(QString::number(WS())); break;
        default: break;
        }
    }

    m_editor = editor;
    m_editorTag = tag;
    m_editorKeys = {};
    m_editorGroups = fixed.groups;
    editor->installEventFilter(this);
    editor->show();
    editor->raise();
    editing = true;
    editor->setFocus(Qt::OtherFocusReason);
    if (masked)
        editor->setSelection(0, 1);
}

void TFighter::ApplyLabelEdit()
{
    QLineEdit *editor = m_editor;
    if (!editor)
        return;
    const QString text = editor->text();
    if (text.isEmpty()) {
        editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    DoEdit(fight::commands::editValue(Editor(m_editorTag), text, m_editorGroups));
    editing = false;
    removeEditor();
}

void TFighter::removeEditor()
{
    QLineEdit *editor = m_editor;
    if (!editor)
        return;
    m_editor = nullptr;
    editing = false;
    discardEdit(editor);
}

void TFighter::openDamageEntry(int which)
{
    ensureBuilt();
    commonMouseHandling();
    removeEntry();
    auto *entry = new TAdvEdit(this);
    entry->setObjectName(QStringLiteral("DamageEntry"));
    entry->setProperty("Tag", which);
    QFont f = entry->font();
    f.setPointSize(8);
    entry->setFont(f);
    entry->setGeometry(ToolBar1->x() + ToolButton2->x(), ToolBar1->y(), 80, ToolBar1->height() + 1);
    if (which == enTP)
        platform::setHint(entry, QStringLiteral("a: Ausdauerschaden \r\ns: Schadenspunkte \r\nsa: Ausdauerschadenspunkte "));
    m_entry = entry;
    m_entryTag = which;
    m_editorKeys = {};
    entry->installEventFilter(this);
    entry->show();
    entry->raise();
    entry->setFocus(Qt::OtherFocusReason);
}

void TFighter::removeEntry()
{
    QLineEdit *entry = m_entry;
    if (!entry)
        return;
    m_entry = nullptr;
    discardEdit(entry);
}

void TFighter::discardEdit(QLineEdit *edit)
{
    edit->removeEventFilter(this);
    const bool hadFocus = edit->hasFocus();
    edit->hide();
    edit->deleteLater();
    if (hadFocus)
        focusParent();
}

void TFighter::applyEntry()
{
    QLineEdit *entry = m_entry;
    if (!entry || entry->text().isEmpty())
        return;
    fight::CombatantChange change;
    if (m_entryTag == enTP) {
        // Nothing is dealt, and nothing reported, while no number remains.
        const fight::DamageEntry d = fight::parseDamageEntry(entry->text());
        if (d.number.isEmpty())
            return;
        change = fight::commands::damage(platform::strToInt(d.number), d.kind, fight::fighterDialogs(), this);
    } else {
        const int amount = platform::strToInt(entry->text());
        change = m_entryTag == enAuP ? fight::commands::loseAuP(amount) : fight::commands::loseAsP(amount);
    }
    removeEntry();
    DoEdit(change);
    focusParent();
}

bool TFighter::editorEvent(QLineEdit *editor, QEvent *event)
{
    const bool isEntry = editor == m_entry;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Escape || ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            m_editorKeys.pressed(ke);
            return true; // they act on release
        }
        if (isEntry)
            return !acceptsChar(m_entryTag == enTP ? kDigits + QStringLiteral("as") : kDigits, ke);
        if (m_editorTag == edNumber || m_editorTag == edRS || m_editorTag == edWS)
            return !acceptsChar(kDigits, ke);
        return false;
    }
    case QEvent::KeyRelease: {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Only a key that went down here acts: the release of the Enter
        // that closed a message over the editor is not meant for it.
        const bool ours = m_editorKeys.released(ke);
        if (ours && ke->key() == Qt::Key_Escape) {
            platform::guarded([&] {
                if (isEntry)
                    removeEntry();
                else
                    removeEditor();
            });
        } else if (ours) {
            // A number refused with a message leaves the entry open, and
            // the keyboard in it.
            fight::dialogs::guardedEntry(editor, [&] {
                if (isEntry)
                    applyEntry();
                else
                    ApplyLabelEdit();
            });
        }
        // No key release of an editor reaches the panel's own keys.
        return true;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A menu or another application taking the focus is no leaving.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        if (isEntry)
            platform::guarded([&] { removeEntry(); });
        else
            fight::dialogs::guardedEntry(editor, [&] { ApplyLabelEdit(); }, fight::dialogs::GiveBack::AfterFocusMove);
        return false;
    }
    default:
        return false;
    }
}
