#pragma once

// What the three calculator tabs (invocation, summoning, spirit) share: a
// result panel on the left and a scrolling page of option rows beside it.
//
// - Up and Down move the focus through the tab's controls instead of
//   changing a value: while the tab is shown, an application-wide hook
//   (ApplicationEvents1) turns them into the focus codes, and
//   keydownNavigate moves the focus on them; Space on a combo box opens its
//   list.
// - The wheel scrolls the page by its delta wherever it turns over the page,
//   its controls included; it never changes a value. While the list of one
//   of the tab's wheel lists is open, the wheel is left to that list.
// - The result panel's rich labels use one font (Tahoma, 13 pixels, the
//   title bold), show through, cut off what does not fit (it stands whole
//   in the hint), and take the style's label colour.
// - Buttons at the panel's foot keep their distance to its bottom.
// - A change that sets several inputs at once runs with their change events
//   held back (QuietInputs), and the tab recomputes once afterwards:
//   recomputing never fires change events, so no tab needs a flag against
//   re-entry.

#include "components/tavironframe.h"

#include <QList>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

class QComboBox;
class TContainer;
class TDienst;
class TSection;
class TSectionObj;
namespace summoning {
class ServiceTab;
}
class QScrollArea;
class QSignalBlocker;
class THTMLabel;
class TUpDownKeyHook;

class TCalculatorFrame : public TTavironFrame {
    Q_OBJECT

public:
    explicit TCalculatorFrame(QWidget *owner = nullptr);
    ~TCalculatorFrame() override;

    // A key that reached the main window: moves the focus on the focus codes.
    void externalKeydown(QObject *sender, int &key, Qt::KeyboardModifiers shift) override;

    // The focus codes move the focus to the next or previous control (the
    // key becomes 0); Space on a focused combo box opens its list.
    void keydownNavigate(QObject *sender, int &key, Qt::KeyboardModifiers shift);
    // The wheel scrolls the page by its delta and counts as handled, unless
    // the list of a wheel list is open.
    void ScrollBox1MouseWheel(QObject *sender, Qt::KeyboardModifiers shift, int wheelDelta, QPoint mousePos,
                              bool &handled);

protected:
    // Holds back the change events of every input control of the tab while
    // it lives (a button list's own event too, which the tab's handlers
    // check with signalsBlocked()).
    class QuietInputs {
    public:
        explicit QuietInputs(TCalculatorFrame &frame);
        ~QuietInputs();
        QuietInputs(const QuietInputs &) = delete;
        QuietInputs &operator=(const QuietInputs &) = delete;

    private:
        std::deque<QSignalBlocker> m_blockers;
    };

    // Called once the form is set up: the scrolling page, the result panel
    // and its title.
    void initCalculator(QScrollArea *page, QWidget *panel, QWidget *title);
    // The combo boxes whose open list takes the wheel.
    void setWheelLists(const QList<QComboBox *> &lists);
    // Keeps the widget at that distance above the panel's bottom.
    void keepAtPanelBottom(QWidget *w, int distance);
    // Replaces the key hook (one that turns more keys).
    void setKeyHook(std::unique_ptr<TUpDownKeyHook> hook);
    // Gives every rich label of the tab the style's label text colour.
    void applyStyleColours();
    // The container of the tab's form on the page's contents: it reports a
    // change to onChange and hands the wheel and the keys over its controls
    // to ScrollBox1MouseWheel and keydownNavigate.
    std::unique_ptr<TContainer> makeContainer(QWidget *contents, std::function<void(QObject *)> onChange);
    // The form of a tab with services, made in its container: its rows in the
    // table's order; services: its section "Dienst".
    static QList<TSectionObj *> makeServiceForm(TContainer &container, const summoning::ServiceTab &tab,
                                                TSection *&services);
    // The service the list shows when it is another than current; else null.
    static TDienst *otherService(const QComboBox *list, const QList<TDienst *> &items, const TDienst *current);
    // A line of the result panel: the caption, and from x on the value in bold.
    static QString resultLine(const QString &caption, const QString &value, int x = 90);
    // A cost the being cannot pay stands white on red; otherwise the label
    // shows through and looks like plain.
    static void markCost(THTMLabel *label, bool tooMuch, const THTMLabel *plain);

    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

    std::unique_ptr<TUpDownKeyHook> ApplicationEvents1;

private:
    QPointer<QScrollArea> m_page;
    QPointer<QWidget> m_panel;
    QList<QPointer<QComboBox>> m_wheelLists;
    struct Anchored {
        QPointer<QWidget> widget;
        int distance;
    };
    QList<Anchored> m_anchored;
};
