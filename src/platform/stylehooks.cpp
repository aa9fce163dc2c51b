/*
 * Attaches hook objects to widgets so that a hook can see and paint its control under a custom
 * style. A hook installs itself as an event filter on its control and, being the control's QObject
 * child, is found again by HookOf and goes when the control is deleted. HookEngine, one object
 * that is never deleted, keeps one factory per registered class. Once something is registered it
 * filters every event of the application, so each widget's Polish event runs the factory of its
 * class or nearest base while a custom style is active. Each change to the registry, and each
 * styleChanged of the style manager, deletes every widget's hook and attaches the one that now
 * applies.
 */
#include "stylehooks.h"

#include "platform/application.h"
#include "styles.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <vector>

namespace platform {

// ---- the hook -------------------------------------------------------------

TStyleHook::TStyleHook(QWidget *control)
    : QObject(control),
      m_control(control)
{
    // The filter puts the hook in front of the control's own event handling; being the control's
    // child is what HookOf relies on to find it.
    control->installEventFilter(this);
}

TStyleHook::~TStyleHook()
{
    // m_control is null once its control is gone; a hook deleted while its control lives
    // (refreshAll) must stop filtering, or the control would keep calling into a dead object.
    if (m_control)
        m_control->removeEventFilter(this);
}

bool TStyleHook::WndProc(QEvent *)
{
    return false;
}

void TStyleHook::PaintBackground(QPainter &)
{
    // A control that fills no background of its own already shows its
    // parent's behind it.
}

void TStyleHook::Paint(QPainter &)
{
}

void TStyleHook::Invalidate()
{
    if (m_control)
        m_control->update();
}

// WndProc has the first say; a Paint event is drawn here only when it passes and OverridePaint is
// set, and returning true then skips the control's own paintEvent. An exception is shown and the
// event swallowed, so it never reaches the event loop.
bool TStyleHook::eventFilter(QObject *watched, QEvent *e)
try {
    if (watched != m_control)
        return false;
    if (WndProc(e))
        return true;
    if (m_overridePaint && e->type() == QEvent::Paint) {
        // Painting on the control is allowed here because this is the control's own Paint event.
        QPainter canvas(m_control);
        PaintBackground(canvas);
        Paint(canvas);
        return true;
    }
    return false;
} catch (...) {
    platform::showCurrentException();
    return true;
}

// ---- the engine -----------------------------------------------------------

namespace {

// Watches the application for controls being readied for their first show,
// and the style manager for changes of the style.
class HookEngine : public QObject {
public:
    static HookEngine &instance()
    {
        static HookEngine *engine = new HookEngine; // lives until the program ends
        return *engine;
    }

    void add(const QMetaObject *cls, TStyleHookFactory factory)
    {
        // A class registered again keeps its entry; only its factory is replaced, and every widget
        // gets a new hook.
        for (auto &entry : m_hooks) {
            if (entry.cls == cls) {
                entry.factory = std::move(factory);
                refreshAll();
                return;
            }
        }
        m_hooks.push_back({cls, std::move(factory)});
        watch();
        refreshAll();
    }

    void remove(const QMetaObject *cls)
    {
        const auto it = std::find_if(m_hooks.begin(), m_hooks.end(), [cls](const Entry &e) { return e.cls == cls; });
        if (it == m_hooks.end())
            return;
        m_hooks.erase(it);
        refreshAll();
    }

    const TStyleHookFactory *find(const QMetaObject *cls) const
    {
        // Walks from the class up through its bases and takes the first one registered, so a
        // subclass without an entry of its own gets its nearest ancestor's hook.
        for (const QMetaObject *m = cls; m; m = m->superClass())
            for (const Entry &e : m_hooks)
                if (e.cls == m)
                    return &e.factory;
        return nullptr;
    }

    bool exact(const QMetaObject *cls) const
    {
        // Only the class itself counts here, so IsHookRegistered is false for a class covered only
        // by a base's hook.
        return std::any_of(m_hooks.begin(), m_hooks.end(), [cls](const Entry &e) { return e.cls == cls; });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // Polish comes before a widget's first show; a widget that already carries a hook is
        // skipped, so a repeated Polish never adds a second one.
        if (e->type() == QEvent::Polish && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (!TStyleEngine::HookOf(w))
                attach(w);
        }
        return false;
    }

private:
    struct Entry {
        const QMetaObject *cls;
        TStyleHookFactory factory;
    };

    HookEngine()
    {
        connect(&TStyleManager::instance(), &TStyleManager::styleChanged, this, [this] { platform::guarded([this] { refreshAll(); }); });
    }

    void watch()
    {
        // Registration may happen before the QApplication exists; refreshAll calls watch again, so
        // the filter is installed on the first refresh after it does.
        if (!m_watching && qApp) {
            qApp->installEventFilter(this);
            m_watching = true;
        }
    }

    void attach(QWidget *w)
    {
        // Under the system style nothing is attached, and since refreshAll deletes all hooks
        // first, a switch to the system style leaves no widget hooked.
        if (!TStyleManager::isCustomStyleActive())
            return;
        // The factory's result need not be kept: the new hook makes itself the widget's child.
        if (const TStyleHookFactory *f = find(w->metaObject()))
            (*f)(w);
    }

    // Every control loses its hook and gets the one that now applies.
    void refreshAll()
    {
        if (!qApp)
            return;
        watch();
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget *w : widgets) {
            // Deleting a null hook does nothing; a real one removes its event filter in its
            // destructor before the new one is attached.
            delete TStyleEngine::HookOf(w);
            attach(w);
        }
    }

    std::vector<Entry> m_hooks;
    bool m_watching = false;
};

} // namespace

void TStyleEngine::RegisterStyleHook(const QMetaObject &controlClass, TStyleHookFactory factory)
{
    HookEngine::instance().add(&controlClass, std::move(factory));
}

void TStyleEngine::UnRegisterStyleHook(const QMetaObject &controlClass)
{
    HookEngine::instance().remove(&controlClass);
}

bool TStyleEngine::IsHookRegistered(const QMetaObject &controlClass)
{
    return HookEngine::instance().exact(&controlClass);
}

TStyleHook *TStyleEngine::HookOf(const QWidget *control)
{
    if (!control)
        return nullptr;
    // Only the first TStyleHook child is returned; attach and refreshAll keep a widget at one
    // hook.
    for (QObject *child : control->children())
        if (auto *hook = qobject_cast<TStyleHook *>(child))
            return hook;
    return nullptr;
}

} // namespace platform
