/*
 * A line edit whose text keeps the shape of a mask. setEditMask splits the mask into places, each
 * either a digit place or a fixed character. Typing, paste, Backspace and Delete overwrite single
 * characters at digit places and never insert or remove any. After each change the next digit
 * place is selected, so the next key overwrites it. Any other key goes to QLineEdit, and a text
 * change it makes is undone.
 */
#include "components/maskedit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

TMaskEdit::TMaskEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
}

void TMaskEdit::setEditMask(const QString &mask)
{
    m_mask = mask;
    m_places.clear();
    // The mask's sections are separated by ';': the first is the body and the third the blank
    // character. A missing blank, or one of '0', leaves m_blank null.
    const QString body = mask.section(u';', 0, 0);
    const QString blank = mask.section(u';', 2, 2);
    m_blank = blank.isEmpty() || blank[0] == u'0' ? QChar() : blank[0];
    m_leadingBlanks = false;
    bool previousDigit = false;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        Place p;
        // '!' takes no place of its own; it only turns on right-aligning of digit groups.
        if (c == u'!') {
            m_leadingBlanks = true;
            continue;
        }
        // A backslash makes the next character fixed; a trailing backslash becomes a fixed
        // backslash.
        if (c == u'\\' && i + 1 < body.size()) {
            p.fixed = body[++i];
        } else if (c == u'9' || c == u'0') {
            p.digit = true;
            // Mask "99:99" gives: digit (group start), digit, fixed ':', digit (group start),
            // digit. A minus sign is accepted only at group starts.
            p.groupStart = !previousDigit;
        } else {
            p.fixed = c;
        }
        previousDigit = p.digit;
        m_places.append(p);
    }
    // The text length stays equal to the number of places.
    setMaxLength(int(m_places.size()));
    setMaskedText(text());
}

bool TMaskEdit::accepts(int place, QChar c) const
{
    if (place < 0 || place >= m_places.size() || !m_places[place].digit)
        return false;
    // Only ASCII digits are accepted; other Unicode digits are refused.
    if (c.isDigit() && c.unicode() < 128)
        return true;
    return c == u'-' && m_signed && m_places[place].groupStart;
}

void TMaskEdit::setMaskedText(const QString &text)
{
    QString t;
    // Matching is by position: text[i] survives only if place i accepts it. Fixed places always
    // take the mask's character.
    for (int i = 0; i < m_places.size(); ++i) {
        const Place &p = m_places[i];
        if (!p.digit)
            t += p.fixed;
        else if (i < text.size() && accepts(i, text[i]))
            t += text[i];
        else
            t += filler();
    }
    setText(t);
}

QString TMaskEdit::alignedGroups(const QString &t) const
{
    // Groups are aligned only when a blank exists and the mask holds '!'.
    if (m_blank.isNull() || !m_leadingBlanks)
        return t;
    QString r = t;
    for (int i = 0; i < m_places.size() && i < r.size();) {
        if (!m_places[i].digit) {
            ++i;
            continue;
        }
        int end = i;
        QString digits;
        for (; end < m_places.size() && end < r.size() && m_places[end].digit; ++end)
            if (r[end] != m_blank)
                digits += r[end];
        // Blank '_' and group "1_2": the digits are "12", and one blank goes in front, giving
        // "_12".
        const QString group = QString(end - i - digits.size(), m_blank) + digits;
        r.replace(i, end - i, group);
        i = end;
    }
    return r;
}

QString TMaskEdit::valueText() const
{
    QString t = alignedGroups(text());
    if (!m_blank.isNull())
        t.replace(m_blank, u' ');
    return t;
}

bool TMaskEdit::skipTo(QChar c)
{
    // Typing ':' in "99:99" jumps to the first separator ':' at or after the cursor and selects
    // the digit place after it.
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    for (int i = from; i < m_places.size(); ++i) {
        if (!m_places[i].digit && m_places[i].fixed == c) {
            selectPlace(nextDigit(i + 1));
            return true;
        }
    }
    return false;
}

void TMaskEdit::mousePressEvent(QMouseEvent *e)
{
    QLineEdit::mousePressEvent(e);
    // When every digit place is still blank, a click selects the first digit place, so typing
    // starts at the beginning.
    if (m_blank.isNull())
        return;
    const QString t = text();
    for (int i = 0; i < m_places.size() && i < t.size(); ++i)
        if (m_places[i].digit && t[i] != m_blank)
            return;
    selectPlace(nextDigit(0));
}

void TMaskEdit::focusOutEvent(QFocusEvent *e)
{
    const QString aligned = alignedGroups(text());
    if (aligned != text())
        setText(aligned);
    QLineEdit::focusOutEvent(e);
}

int TMaskEdit::nextDigit(int pos) const
{
    for (int i = qMax(pos, 0); i < m_places.size(); ++i)
        if (m_places[i].digit)
            return i;
    // -1 when no digit place follows; selectPlace turns -1 into a cursor at the end.
    return -1;
}

int TMaskEdit::previousDigit(int pos) const
{
    for (int i = qMin(pos, int(m_places.size())) - 1; i >= 0; --i)
        if (m_places[i].digit)
            return i;
    return -1;
}

void TMaskEdit::selectPlace(int pos)
{
    if (pos < 0 || pos >= m_places.size())
        setCursorPosition(int(text().size()));
    else
        setSelection(pos, 1);
}

bool TMaskEdit::clearSelection()
{
    // A single selected character is the normal overwrite target, so only selections of two or
    // more characters are cleared, and only at their digit places.
    if (selectedText().size() < 2)
        return false;
    const int from = selectionStart();
    const int to = from + int(selectedText().size());
    QString t = text();
    for (int i = from; i < to && i < t.size(); ++i)
        if (m_places[i].digit)
            t[i] = filler();
    setText(t);
    selectPlace(nextDigit(from));
    return true;
}

void TMaskEdit::typeChar(QChar c)
{
    clearSelection();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    // Skipping to a separator is tried only when a blank is set.
    if (!m_blank.isNull() && !c.isDigit() && skipTo(c))
        return;
    // A fixed place under the cursor is passed over to the next digit place. At -1, accepts
    // refuses the character.
    const int place = nextDigit(start);
    if (!accepts(place, c))
        return;
    QString t = text();
    t[place] = c;
    setText(t);
    const int next = nextDigit(place + 1);
    selectPlace(next);
}

void TMaskEdit::keyPressEvent(QKeyEvent *e)
{
    if (e == QKeySequence::Paste) {
        const QString pasted = QGuiApplication::clipboard()->text();
        // Pasted characters are typed one by one, so refused ones drop out and separators move the
        // cursor on.
        for (QChar c : pasted)
            typeChar(c);
        e->accept();
        return;
    }
    // These would add or remove characters, which the mask forbids, so they are swallowed.
    if (e == QKeySequence::Cut || e == QKeySequence::Undo || e == QKeySequence::Redo
        || e == QKeySequence::DeleteEndOfLine || e == QKeySequence::DeleteStartOfWord
        || e == QKeySequence::DeleteEndOfWord) {
        e->accept();
        return;
    }
    switch (e->key()) {
    case Qt::Key_Backspace: {
        if (!clearSelection()) {
            // Clears the digit place before the cursor and selects it, so Backspace steps left
            // over fixed places without erasing them.
            const int place = previousDigit(hasSelectedText() ? selectionStart() : cursorPosition());
            if (place >= 0) {
                QString t = text();
                t[place] = filler();
                setText(t);
                selectPlace(place);
            }
        }
        e->accept();
        return;
    }
    case Qt::Key_Delete: {
        if (clearSelection()) {
            e->accept();
            return;
        }
        const int place = nextDigit(hasSelectedText() ? selectionStart() : cursorPosition());
        if (place >= 0) {
            QString t = text();
            t[place] = filler();
            setText(t);
            selectPlace(place);
        }
        e->accept();
        return;
    }
    default:
        break;
    }
    const QString t = e->text();
    // Keys with Ctrl fall through, so copy and select-all still work.
    if (!t.isEmpty() && t[0].isPrint() && !(e->modifiers() & Qt::ControlModifier)) {
        for (QChar c : t)
            typeChar(c);
        e->accept();
        return;
    }
    // Navigation, selection, copy, Enter and Escape work as in any edit;
    // no other key may change the text.
    const QString before = text();
    QLineEdit::keyPressEvent(e);
    // Any text change made by QLineEdit is undone.
    if (text() != before)
        setText(before);
}
