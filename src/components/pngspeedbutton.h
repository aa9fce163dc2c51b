#pragma once

#include "platform/events.h"

#include <QAbstractButton>
#include <QImage>

class QPainter;

// The program's tool button: a speed button (no focus, flat look, optional
// Down state in a group) with a PNG glyph drawn with its alpha. Under a
// colourful visual style, or when forced, it paints itself as a rounded
// rectangle whose text colour follows the background's brightness; under a
// grey style it looks like a classic Windows speed button with the glyph added.
// A disabled button shows its glyph at half opacity.
class TPngSpeedButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QImage PngImage READ PngImage WRITE SetPngImage)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(bool isHot READ isHot)
    Q_PROPERTY(bool isPressed READ isPressed)
public:
    explicit TPngSpeedButton(QWidget *owner = nullptr);

    const QImage &PngImage() const { return FPngImage; }
    // Copies the image into the button.
    virtual void SetPngImage(const QImage &png);

    // Down: the button stays pressed. Only a button with a group index other
    // than 0 can be down; pressing it makes the other buttons of its group
    // (same parent, same index) go up. A down button goes up by a click only
    // when AllowAllUp is set.
    bool Down() const { return m_down; }
    void SetDown(bool down);
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int index);
    bool AllowAllUp() const { return m_allowAllUp; }
    void SetAllowAllUp(bool allow);
    bool Flat() const { return m_flat; }
    void SetFlat(bool flat);

    // The mouse pointer is over the button / a mouse button is held on it.
    bool isHot() const { return fIsHot; }
    bool isPressed() const { return fIsPressed; }

    QSize sizeHint() const override;

    // The button's own mouse events.
    platform::TNotifyEvent onMouseEnter;
    platform::TNotifyEvent onMouseLeave;
    platform::TMouseEvent onMouseDown;
    platform::TMouseEvent onMouseUp;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    // Paints the button as a horizontal button of the given size into the
    // painter's coordinates.
    void Paint(QPainter &p, const QSize &size);

    // Use the fixed grey colours whatever the style.
    bool forcemypaintcolors = false;

private:
    void ButtonMouseEnter(QObject *sender);
    void ButtonMouseLeave(QObject *sender);
    void ButtonMouseDown(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void ButtonMouseUp(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void paintBase(QPainter &p, const QSize &size);
    void paintOwn(QPainter &p, const QSize &size, const QRect &r);
    void UpdateExclusive();

    QImage FPngImage;
    bool fIsHot = false;
    bool fIsPressed = false;
    bool m_down = false;
    int m_groupIndex = 0;
    bool m_allowAllUp = false;
    bool m_flat = true;
};

// A TPngSpeedButton painted turned by 90 degrees counter-clockwise (text
// reads from bottom to top), used as a vertical tab-like toggle. Under the
// system style ("Windows") it always uses the fixed grey colours.
class TVertSpeedButton : public TPngSpeedButton {
    Q_OBJECT
public:
    explicit TVertSpeedButton(QWidget *owner = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
