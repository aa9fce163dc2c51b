#include "advedit.h"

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
// empty.
void TAdvEdit::updateItalic()
{
    const bool italic = m_emptyTextItalic && text().isEmpty();
    if (font().italic() == italic)
        return;
    QFont f = font();
    f.setItalic(italic);
    setFont(f);
}
