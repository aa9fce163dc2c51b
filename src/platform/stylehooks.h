#pragma once

// Style hooks: small objects that the style engine attaches to every control
// of a registered class while a visual style other than the system style is
// active, to colour or paint that control in the style. A hook sees each of
// the control's events before the control does; it is made anew for every
// control when the style changes, and goes with its control.
//
//   class TMyHook : public platform::TStyleHook { ... };
//   platform::TStyleEngine::RegisterStyleHook(TAdvEdit::staticMetaObject,
//       [](QWidget *c) { return new TMyHook(c); });

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QPainter;

namespace platform {

class TStyleHook : public QObject {
    Q_OBJECT
public:
    explicit TStyleHook(QWidget *control);
    ~TStyleHook() override;

    QWidget *Control() const { return m_control; }
    // The hook paints the control itself; the control's own painting is skipped.
    bool OverridePaint() const { return m_overridePaint; }

protected:
    // Sees every event of the control first; true keeps it from the control.
    virtual bool WndProc(QEvent *e);
    // With OverridePaint: the background behind the control, then the control.
    virtual void PaintBackground(QPainter &canvas);
    virtual void Paint(QPainter &canvas);
    void SetOverridePaint(bool value) { m_overridePaint = value; }
    // Has the control painted again.
    void Invalidate();

    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    QPointer<QWidget> m_control;
    bool m_overridePaint = false;
};

using TStyleHookFactory = std::function<TStyleHook *(QWidget *control)>;

// The registry of style hooks per control class. A control gets the hook of
// its own class, or else of the nearest base class that has one.
class TStyleEngine {
public:
    static void RegisterStyleHook(const QMetaObject &controlClass, TStyleHookFactory factory);
    static void UnRegisterStyleHook(const QMetaObject &controlClass);
    static bool IsHookRegistered(const QMetaObject &controlClass);
    // The hook attached to the control, or nullptr.
    static TStyleHook *HookOf(const QWidget *control);
};

} // namespace platform
