#pragma once

// The edit style hook: under a visual style every TAdvEdit shows the style's
// edit colours, the disabled ones while it is disabled, switching at once when
// it is enabled or disabled, whatever colours its parents set.

#include "platform/stylehooks.h"

#include <QColor>
#include <QPalette>

class TMyEditStyleHook : public platform::TStyleHook {
    Q_OBJECT
public:
    explicit TMyEditStyleHook(QWidget *control);
    ~TMyEditStyleHook() override;

    // The background and text colours the edit is drawn with.
    const QColor &Brush() const { return m_brush; }
    const QColor &FontColor() const { return m_fontColor; }

protected:
    bool WndProc(QEvent *e) override;

private:
    void UpdateColors();
    void applyColors();

    QColor m_brush;
    QColor m_fontColor;
    QPalette m_savedPalette; // the control's own, given back when the hook goes
};

// Registers the hook for TAdvEdit; the main window does so once at start.
void RegisterEditStyleHook();
