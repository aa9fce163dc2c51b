/*
 * Serves as the common base for calculator frames. It gives the result labels of a scrolling panel
 * one font and look, and it builds the form containers, whose change, wheel and key events come
 * back to this frame. Wheel turns over the page, its scroll bar or the frame move the page, unless
 * an open drop-down list takes the wheel. Focus keys from the controls and from the frame itself
 * all go through keydownNavigate. The key hook is active only while the frame is shown, and
 * initCalculator must run before the wheel or panel handling has a page and panel to act on.
 */
#include "summoning/calculatorframe.h"

#include "components/buttonlines.h"
#include "components/combobox.h"
#include "components/htmlabel.h"
#include "components/keycodes.h"
#include "components/spinedit.h"
#include "components/trackbar.h"
#include "core/numbers.h"
#include "platform/errors.h"
#include "platform/styles.h"
#include "summoning/dienste.h"
#include "summoning/sectionbuilder.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

TCalculatorFrame::TCalculatorFrame(QWidget *owner)
    : TTavironFrame(owner), ApplicationEvents1(std::make_unique<TUpDownKeyHook>(this))
{
    // The frame itself is no stop on the way through the controls.
    setFocusPolicy(Qt::NoFocus);
}

TCalculatorFrame::~TCalculatorFrame()
{
    // Switched off first, so the hook no longer acts for a frame that is being torn down.
    ApplicationEvents1->setActive(false);
}

void TCalculatorFrame::initCalculator(QScrollArea *page, QWidget *panel, QWidget *title)
{
    m_page = page;
    m_panel = panel;

    QFont resultFont = font();
    // Tahoma where it is installed, else a sans serif of similar width.
    resultFont.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                            resultFont.family()});
    // A pixel size, not a point size, so the result lines keep the same height whatever the
    // screen's resolution.
    resultFont.setPixelSize(13);
    // A result too large for its line is cut off and stands whole in its hint.
    for (THTMLabel *l : panel->findChildren<THTMLabel *>()) {
        l->setFont(resultFont);
        l->setTransparent(true);
        l->setElide(true);
    }
    QFont bold = resultFont;
    bold.setBold(true);
    title->setFont(bold);

    // The page behind shows through both sides alike.
    page->viewport()->setAutoFillBackground(false);
    page->widget()->setAutoFillBackground(false);
    // Wheel events of the viewport and the scroll bar reach eventFilter's wheel branch, and the
    // panel's resize events move the anchored widgets.
    page->viewport()->installEventFilter(this);
    page->verticalScrollBar()->installEventFilter(this);
    panel->installEventFilter(this);
}

void TCalculatorFrame::setWheelLists(const QList<QComboBox *> &lists)
{
    // The lists are held as QPointers, so a list deleted later reads as null and
    // ScrollBox1MouseWheel skips it.
    m_wheelLists.clear();
    for (QComboBox *c : lists)
        m_wheelLists.append(c);
}

void TCalculatorFrame::keepAtPanelBottom(QWidget *w, int distance)
{
    // The distance is counted up from the panel's bottom edge: with a panel 400 high and a
    // distance of 30, each resize puts the widget at y = 370.
    m_anchored.append({w, distance});
}

void TCalculatorFrame::setKeyHook(std::unique_ptr<TUpDownKeyHook> hook)
{
    // The new hook takes over the old one's state, so a swap while the frame is shown keeps keys
    // working, and a swap while it is hidden leaves the hook off.
    const bool active = ApplicationEvents1->isActive();
    ApplicationEvents1->setActive(false);
    ApplicationEvents1 = std::move(hook);
    ApplicationEvents1->setActive(active);
}

void TCalculatorFrame::applyStyleColours()
{
    const QColor c = platform::StyleServices().GetStyleFontColor(platform::sfTextLabelNormal);
    for (THTMLabel *l : findChildren<THTMLabel *>())
        l->setFontColor(c);
}

QList<TSectionObj *> TCalculatorFrame::makeServiceForm(TContainer &container, const summoning::ServiceTab &tab,
                                                       TSection *&services)
{
    const QList<TSectionObj *> rows = container.makeForm(tab.form());
    // Must come after makeForm, which creates the sections that SectionArray indexes.
    services = container.SectionArray()[tab.serviceSection()];
    return rows;
}

std::unique_ptr<TContainer> TCalculatorFrame::makeContainer(QWidget *contents,
                                                            std::function<void(QObject *)> onChange)
{
    auto container = std::make_unique<TContainer>(contents, 10);
    container->OnChange = std::move(onChange);
    // Wheel and key events of the container's controls are routed back to this frame's own
    // handlers.
    container->OnMouseWheel = [this](QObject *sender, Qt::KeyboardModifiers shift, int delta, QPoint pos,
                                     bool &handled) { ScrollBox1MouseWheel(sender, shift, delta, pos, handled); };
    container->OnKeyDown = [this](QObject *sender, int &key, Qt::KeyboardModifiers shift) {
        keydownNavigate(sender, key, shift);
    };
    return container;
}

TDienst *TCalculatorFrame::otherService(const QComboBox *list, const QList<TDienst *> &items, const TDienst *current)
{
    const int index = list->currentIndex();
    // Null when nothing is selected (index -1), when the index lies outside items, or when the
    // selection is the current service.
    if (index < 0 || index >= items.size() || items[index] == current)
        return nullptr;
    return items[index];
}

QString TCalculatorFrame::resultLine(const QString &caption, const QString &value, int x)
{
    // For example, resultLine("Cost", "12", 150) gives "Cost<IND x=\"150\"><B>12</B>".
    return caption + QStringLiteral("<IND x=\"%1\"><B>").arg(x) + value + QStringLiteral("</B>");
}

void TCalculatorFrame::markCost(THTMLabel *label, bool tooMuch, const THTMLabel *plain)
{
    // Too much is shown as white text on an opaque red ground; otherwise transparency, font and
    // colour are taken back from the plain label.
    if (tooMuch) {
        label->setTransparent(false);
        label->setColor(QColor(0xFF, 0, 0));
        label->setFontColor(QColor(0xFF, 0xFF, 0xFF));
    } else {
        label->setTransparent(true);
        label->setFont(plain->font());
        label->setFontColor(plain->FontColor());
    }
}

TCalculatorFrame::QuietInputs::QuietInputs(TCalculatorFrame &frame)
{
    // Only these input kinds are collected, and their entries live as long as this object does.
    for (QWidget *w : frame.findChildren<QWidget *>())
        if (qobject_cast<TTrackBar *>(w) || qobject_cast<TSpinEdit *>(w) || qobject_cast<QCheckBox *>(w) ||
            qobject_cast<TComboBox *>(w) || qobject_cast<TButtonLines *>(w))
            m_blockers.emplace_back(w);
}

TCalculatorFrame::QuietInputs::~QuietInputs() = default;

// ---------------------------------------------------------------------------
// Keys

void TCalculatorFrame::externalKeydown(QObject *sender, int &key, Qt::KeyboardModifiers shift)
{
    keydownNavigate(sender, key, shift);
}

void TCalculatorFrame::keydownNavigate(QObject *sender, int &key, Qt::KeyboardModifiers)
{
    if (key == kKeyFocusNext || key == kKeyFocusPrev) {
        components::selectNext(this, sender, key == kKeyFocusNext);
        // A key of 0 tells the caller that the key was consumed.
        key = 0;
    } else if (key == Qt::Key_Space) {
        if (auto *combo = qobject_cast<QComboBox *>(sender); combo && combo->hasFocus()) {
            combo->showPopup();
            key = 0;
        }
    }
}

void TCalculatorFrame::keyPressEvent(QKeyEvent *e)
{
    // The focus codes of controls that have no handler of their own (the
    // buttons) come up to the frame.
    int key = e->key();
    platform::guarded([&] { keydownNavigate(this, key, e->modifiers()); });
    // A key of 0 after navigation means it was used; any other key goes on to the base class.
    if (key == 0)
        e->accept();
    else
        TTavironFrame::keyPressEvent(e);
}

void TCalculatorFrame::showEvent(QShowEvent *e)
{
    TTavironFrame::showEvent(e);
    ApplicationEvents1->setActive(true);
}

void TCalculatorFrame::hideEvent(QHideEvent *e)
{
    TTavironFrame::hideEvent(e);
    ApplicationEvents1->setActive(false);
}

// ---------------------------------------------------------------------------
// Wheel and panel

void TCalculatorFrame::ScrollBox1MouseWheel(QObject *, Qt::KeyboardModifiers, int wheelDelta, QPoint, bool &handled)
{
    // An open list takes the wheel itself.
    for (const QPointer<QComboBox> &c : m_wheelLists)
        if (c && c->view()->isVisible())
            return;
    if (!m_page)
        return;
    QScrollBar *bar = m_page->verticalScrollBar();
    // The bar moves against the delta. At value 200, one notch up (delta 120) gives 80. At value
    // 950 with maximum 1000, a delta of -120 is clamped to 1000. saturate keeps the subtraction
    // within int range.
    bar->setValue(
        numbers::clamp(numbers::saturate(static_cast<long long>(bar->value()) - wheelDelta), 0, bar->maximum()));
    handled = true;
}

void TCalculatorFrame::wheelEvent(QWheelEvent *e)
{
    bool handled = false;
    // Only vertical wheel motion scrolls; a purely horizontal event stays unaccepted and goes on
    // to the parent.
    if (e->angleDelta().y() != 0)
        platform::guarded([&] {
            ScrollBox1MouseWheel(this, e->modifiers(), e->angleDelta().y(), e->globalPosition().toPoint(), handled);
        });
    // Left unaccepted when an open list took the wheel or no page is set, so the event propagates.
    e->setAccepted(handled);
}

bool TCalculatorFrame::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_panel && e->type() == QEvent::Resize) {
        for (const Anchored &a : m_anchored)
            if (a.widget)
                a.widget->move(a.widget->x(), m_panel->height() - a.distance);
    } else if (e->type() == QEvent::Wheel && m_page &&
               (watched == m_page->viewport() || watched == m_page->verticalScrollBar())) {
        // The wheel over the page, its controls included (they hand the
        // wheel on), moves the page; no value changes.
        auto *w = static_cast<QWheelEvent *>(e);
        // Returning true stops the event here, so the viewport and scroll bar do not scroll a
        // second time on their own.
        if (w->angleDelta().y() != 0) {
            bool handled = false;
            platform::guarded([&] {
                ScrollBox1MouseWheel(watched, w->modifiers(), w->angleDelta().y(), w->globalPosition().toPoint(),
                                     handled);
            });
            w->setAccepted(handled);
            return handled;
        }
    }
    // Everything else, including wheel events with no vertical motion, goes to the base class.
    return TTavironFrame::eventFilter(watched, e);
}
