#include "advedit.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>

TAdvEdit::TAdvEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { updateItalic(); });
}

void TAdvEdit::setEmptyTextItalic(bool on)
{
    m_emptyTextItalic = on;
    updateItalic();
}

// The placeholder takes the edit's font, so the font leans while the edit is
// empty and stands upright again, as it was, once text is typed.
void TAdvEdit::updateItalic()
{
    const bool italic = m_emptyTextItalic && text().isEmpty();
    if (italic == m_leaning)
        return;
    m_leaning = italic;
    if (italic) {
        m_upright = font();
        setFont(leaningFont(m_upright));
    } else {
        setFont(m_upright);
    }
}

// Only the placeholder is drawn leaning. Where the face the upright font
// found has all of its characters, the leaning font asks for that face and
// no other: looking up a missing family's stand-ins and fallback fonts costs
// more than loading the face, and the start-up pays it while the window is
// being built.
QFont TAdvEdit::leaningFont(const QFont &upright) const
{
    QFont leaning = upright;
    leaning.setItalic(true);
    QFont alone = leaning;
    alone.setFamilies({QFontInfo(upright).family()});
    alone.setStyleStrategy(QFont::StyleStrategy(alone.styleStrategy() | QFont::NoFontMerging));
    const QFontMetrics metrics(alone);
    const QList<uint> codes = placeholderText().toUcs4();
    const bool complete = std::all_of(codes.begin(), codes.end(), [&](uint c) { return metrics.inFontUcs4(c); });
    return complete ? alone : leaning;
}
