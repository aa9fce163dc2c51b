#pragma once

// The track bar style hook that the program gives its track bars under Wine,
// where the system's own track bar ignores the visual style: it paints the
// track, the ticks and the thumb in the style's elements, keeps the thumb's
// hot and pressed looks from the mouse, and places the thumb from the track
// bar's own minimum, maximum and position.

#include "platform/stylehooks.h"
#include "platform/styles.h"

#include <QList>
#include <QRect>

class TTrackBar;

namespace winefixes {

// The x of the ticks between the end ticks p0 and p1 for n ticks in all:
// p0 + i / (n - 1) * (p1 - p0) rounded half to even, for i = 1 .. n - 1.
QList<int> innerTickPositions(int p0, int p1, int n);

// The thumb's left edge: the channel's left plus (position - min) parts of
// (channel width - thumb width rounded down to even) over (max - min),
// rounded half to even; at the channel's left when min equals max.
int thumbLeft(int channelLeft, int channelWidth, int thumbWidth, int position, int min, int max);

// The thumb element for the track bar's orientation and tick sides
// (topLeft: ticks above or left; both: on both sides).
platform::ThumbShape thumbShape(bool vertical, bool topLeft, bool both);
platform::ThumbState thumbState(bool enabled, bool pressed, bool hot);

} // namespace winefixes

class TMyTrackBarStyleHook : public platform::TStyleHook {
    Q_OBJECT
public:
    explicit TMyTrackBarStyleHook(QWidget *control);

    bool MouseOnThumb() const { return FMouseOnThumb; }
    bool ThumbPressed() const { return FThumbPressed; }
    // The thumb as the hook draws it now: its element and its rectangle.
    platform::ThumbShape CurrentThumbShape() const;
    platform::ThumbState CurrentThumbState() const;
    QRect PaintedThumbRect() const;

protected:
    bool WndProc(QEvent *e) override;
    void Paint(QPainter &canvas) override;

private:
    bool thumbHit(const QPoint &p) const;

    bool FMouseOnThumb = false;
    bool FThumbPressed = false;
    TTrackBar *fControl;
};

// Start-up: under Wine the track bars get the hook above.
void InitWineStyleHooks();
