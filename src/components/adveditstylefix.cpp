/*
 * Gives each TAdvEdit the colours of the visual style through its palette. The constructor saves
 * the edit's palette before anything changes it, then computes and applies the style colours.
 * WndProc repeats both steps when the edit is enabled or disabled and on each paint. The
 * destructor puts the saved palette back.
 */
#include "adveditstylefix.h"

#include "components/advedit.h"
#include "platform/styles.h"

#include <QEvent>
#include <QWidget>

using platform::StyleServices;

TMyEditStyleHook::TMyEditStyleHook(QWidget *control)
    : TStyleHook(control),
      m_savedPalette(control->palette())
{
    UpdateColors();
    applyColors();
}

TMyEditStyleHook::~TMyEditStyleHook()
{
    // Control is checked first, so a hook outliving its edit restores nothing.
    if (QWidget *c = Control())
        c->setPalette(m_savedPalette);
}

void TMyEditStyleHook::UpdateColors()
{
    // Without a control, the disabled colours are chosen.
    const bool enabled = Control() && Control()->isEnabled();
    m_brush = StyleServices().GetStyleColor(enabled ? platform::scEdit : platform::scEditDisabled);
    m_fontColor =
        StyleServices().GetStyleFontColor(enabled ? platform::sfEditBoxTextNormal : platform::sfEditBoxTextDisabled);
}

// The edit paints its background and text from its palette: every colour
// group gets the colours of the state the edit is in.
void TMyEditStyleHook::applyColors()
{
    QWidget *c = Control();
    if (!c)
        return;
    QPalette pal = c->palette();
    bool changed = false;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window}) {
            // Only colours that differ are set, and setPalette is skipped when none does, so a
            // paint that finds the colours in place changes nothing.
            if (pal.color(g, role) != m_brush) {
                pal.setColor(g, role, m_brush);
                changed = true;
            }
        }
        if (pal.color(g, QPalette::Text) != m_fontColor) {
            pal.setColor(g, QPalette::Text, m_fontColor);
            changed = true;
        }
    }
    if (changed)
        c->setPalette(pal);
}

bool TMyEditStyleHook::WndProc(QEvent *e)
{
    switch (e->type()) {
    case QEvent::EnabledChange:
    case QEvent::Paint:
        UpdateColors();
        applyColors();
        break;
    default:
        break;
    }
    return false;
}

void RegisterEditStyleHook()
{
    // The factory makes one hook for each edit it is given.
    platform::TStyleEngine::RegisterStyleHook(TAdvEdit::staticMetaObject,
                                              [](QWidget *c) { return new TMyEditStyleHook(c); });
}
