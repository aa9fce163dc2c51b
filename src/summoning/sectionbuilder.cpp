/*
 * Builds the widgets of a form and moves values between them and the rules. TContainer::makeForm
 * makes one TSection, a group box, for each section of a form::Table, and one TSectionObj for each
 * row. A row has a title label, the control its RowDef asks for, optional captions and up to two
 * result labels. A user's change reaches the onChange handler through the control. apply() writes
 * computed RowViews back with the control's signals blocked, so the write does not raise a new
 * change. states(), switches() and apply() walk sections then rows, the same flat order makeForm
 * returns. Done() must come after building: it stacks the rows and group boxes and sizes the
 * parent.
 */
#include "summoning/sectionbuilder.h"

#include "components/combobox.h"
#include "components/htmlabel.h"
#include "components/spinedit.h"
#include "components/trackbar.h"
#include "core/numbers.h"
#include "platform/errors.h"
#include "platform/hints.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {


// Point size of every label, check box, combo, spin edit and group box the builder makes; button
// lines keep the application font.
constexpr int kFontSize = 10;
// The columns of the two result labels, the room kept between them and to
// the group's right edge.
constexpr int kFirstResultLeft = 550;
constexpr int kSecondResultLeft = 605;
constexpr int kResultGap = 8;
constexpr int kResultMargin = 6;
// Counts group boxes across every container in the program, never reset, so each box gets a
// distinct object name such as "gb0" or "gb1".
int g_nextSectionNumber = 0;

// Hands a control's key presses to the row's key handler before the control
// sees them; a key the handler sets to 0 goes no further.
class RowKeyFilter : public QObject {
public:
    // The sender handed to the handler is the row's control, even when the filter sits on an edit
    // field inside it.
    RowKeyFilter(QObject *sender, platform::TKeyEvent key, QObject *parent)
        : QObject(parent), m_sender(sender), m_key(std::move(key))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress || !m_key)
            return false;
        auto *ke = static_cast<QKeyEvent *>(e);
        // The handler may change the key through its reference. If it sets the key to 0, the
        // filter returns true and the control never sees the press.
        int key = ke->key();
        m_key(m_sender, key, ke->modifiers());
        return key == 0;
    }

private:
    QObject *m_sender;
    platform::TKeyEvent m_key;
};

// A label sized to its text (at least one line high).
void autoSize(QLabel *l)
{
    // adjustSize() on an empty label can leave it without height. One line height keeps the row's
    // room, for instance the demon's still empty caption.
    l->adjustSize();
    if (l->text().isEmpty())
        l->resize(0, QFontMetrics(l->font()).height());
}

// Table texts break lines with "\r\n"; labels get plain "\n".
QString displayText(const QString &s)
{
    QString t = s;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

void setFontSize(QWidget *w)
{
    QFont f = w->font();
    f.setPointSize(kFontSize);
    w->setFont(f);
}

} // namespace

// ---------------------------------------------------------------------------
// TSectionObj

TSectionObj::TSectionObj(QWidget *parent, const form::RowDef &def, platform::TNotifyEvent onChange,
                         platform::TMouseWheelEvent onMouseWheel, platform::TKeyEvent onKeyDown)
    : m_parent(parent), m_onChange(std::move(onChange)), m_onMouseWheel(std::move(onMouseWheel)),
      m_onKeyDown(std::move(onKeyDown)), m_tag(def.tag), m_title(def.title), m_hint(def.hint)
{
    using form::Control;
    using form::TrackCaptions;
    // Titles sit at x 26 and most controls at x 160. Big buttons also start at 26, across the room
    // a title would take.
    m_lblTitle = newLabel(def.title);
    m_lblTitle->move(26, m_lblTitle->y());
    switch (def.control) {
    case Control::Buttons:
    case Control::BigButtons:
        makeButtonLines(def.control == Control::BigButtons);
        for (int i = 0; i < def.buttons.size(); ++i) {
            const form::Button &b = def.buttons[i];
            makeButton(b.caption, b.hint.isEmpty() ? m_hint : b.hint, b.tag, i == 0);
        }
        break;
    case Control::Check:
        makeCheckbox(def.caption);
        break;
    case Control::Combo:
        makeCombobox();
        break;
    case Control::Spin:
        makeSpinEdit(def.value, def.min, def.max);
        break;
    case Control::Track:
        makeTrackbar(def.min, def.max, def.value);
        switch (def.captions) {
        case TrackCaptions::Numbers:
        case TrackCaptions::SignedNumbers:
            makeTbCaptionNumber(def.firstCaption, def.captions == TrackCaptions::SignedNumbers);
            break;
        case TrackCaptions::Custom:
        case TrackCaptions::Alternating:
            makeTbCaptionCustom(def.trackCaptions, def.captions == TrackCaptions::Alternating);
            break;
        case TrackCaptions::None:
            break;
        }
        break;
    case Control::None:
        break;
    }
    // belowCaption is optional: an empty but present caption still gets a label.
    if (!def.sideCaption.isEmpty())
        makeCaption(def.sideCaption, true);
    if (def.belowCaption)
        makeCaption(*def.belowCaption, false);
    // BK and Custom rows get two result columns, Zfw and Asp rows one, None rows none.
    switch (def.output) {
    case form::Output::BK:
    case form::Output::Custom:
        makeResultLabels(true);
        break;
    case form::Output::Zfw:
    case form::Output::Asp:
        makeResultLabels(false);
        break;
    case form::Output::None:
        break;
    }
}

// The row deletes its widgets itself, so a row can go before its group box. Deleting a QObject
// also removes it from its parent.
TSectionObj::~TSectionObj()
{
    QList<QWidget *> all = switchedWidgets();
    all << m_chLabel << m_kLabel;
    for (QWidget *w : all)
        delete w;
}

QLabel *TSectionObj::newLabel(const QString &text) const
{
    auto *l = new QLabel(m_parent);
    l->setTextFormat(Qt::PlainText);
    setFontSize(l);
    l->setText(displayText(text));
    platform::setHint(l, m_hint);
    autoSize(l);
    l->setVisible(m_visible);
    return l;
}

// A height of 0 takes the widget's size hint. The row's current visibility and enabled state carry
// over to the new widget.
void TSectionObj::place(QWidget *w, int left, int width, int height) const
{
    platform::setHint(w, m_hint);
    w->setGeometry(left, 0, width, height > 0 ? height : w->sizeHint().height());
    w->setVisible(m_visible);
    w->setEnabled(m_enabled);
}

void TSectionObj::installKeyHandler(QWidget *w)
{
    if (!m_onKeyDown)
        return;
    // The filter is a child of the widget, so it goes when the widget does.
    auto *f = new RowKeyFilter(w, m_onKeyDown, w);
    w->installEventFilter(f);
    // Keys typed into a spin edit or an editable combo box reach its edit field.
    for (QLineEdit *edit : w->findChildren<QLineEdit *>())
        edit->installEventFilter(f);
}

void TSectionObj::changed(QObject *sender) const
{
    if (m_onChange)
        m_onChange(sender);
}

// A row makes at most one control; the order of the checks does not matter.
QWidget *TSectionObj::control() const
{
    if (m_bl)
        return m_bl;
    if (m_tb)
        return m_tb;
    if (m_chb)
        return m_chb;
    if (m_combo)
        return m_combo;
    if (m_spin)
        return m_spin;
    return nullptr;
}

// Every widget that is shown, hidden, enabled and disabled together with the row. The result
// labels are left out because they also hide while the row is disabled. Missing widgets are
// dropped.
QList<QWidget *> TSectionObj::switchedWidgets() const
{
    QList<QWidget *> ws;
    ws << m_lblTitle;
    for (const auto &l : m_mixedcaption)
        ws << l;
    ws << control() << m_tbcaption << m_caption << m_horzCaption;
    ws.removeAll(nullptr);
    return ws;
}

QList<QLabel *> TSectionObj::mixedcaption() const
{
    QList<QLabel *> ls;
    for (const auto &l : m_mixedcaption)
        ls << l;
    return ls;
}

void TSectionObj::makeButtonLines(bool big)
{
    auto *b = new TButtonLines(m_parent);
    b->setFont(QApplication::font()); // the list keeps the default font
    b->SetBorderStyle(TButtonLines::bsNone);
    b->transparent = true;
    b->SetButtonHeight(big ? 36 : 24);
    b->Categories().Add();
    // Big buttons take 484 px from x 26, others 350 px from x 160. Each is 5 px taller than a
    // button.
    place(b, big ? 26 : 160, big ? 484 : 350, b->ButtonHeight() + 5);
    b->SetHint(m_hint);
    b->setToolTip(QString()); // each button shows its own hint
    // A list whose signals are blocked is being changed by its owner: no event.
    b->OnSelectedItemChange = [this, b](QObject *sender, TBlButtonItem *) {
        // apply() and the quiet setters block the list's signals, so only a user's choice raises a
        // change.
        if (!b->signalsBlocked())
            changed(sender);
    };
    // Home, Left at the start and Up select the category itself: a row always
    // holds a button, so the first one is chosen again.
    b->OnSelectedCategoryChange = [b](QObject *, TBlButtonCategory *) {
        // Selecting the category instead of a button would leave the row without a choice, so the
        // first button is selected again.
        TBlButtonCategory *c = b->Categories().Count() > 0 ? b->Categories()[0] : nullptr;
        if (c && c->Items().Count() > 0)
            b->SetSelectedItem(c->Items()[0]);
    };
    b->OnKeyDown = m_onKeyDown;
    b->OnMouseWheel = m_onMouseWheel;
    m_lblTitle->setBuddy(b);
    m_bl = b;
}

void TSectionObj::makeButton(const QString &caption, const QString &hint, int tag, bool isDefault)
{
    if (!m_bl || m_bl->Categories().Count() == 0)
        return;
    TBlButtonCategory *c = m_bl->Categories()[0];
    // The width is recomputed before each new button for count+1 buttons, so the last call fixes
    // it for all. With three buttons on 350 px it is first 335, then 167, finally 111.
    m_bl->SetButtonWidth((m_bl->width() - 15) / (c->Items().Count() + 1));
    TBlButtonItem *item = c->Items().Add();
    item->SetCaption(caption);
    item->SetHint(hint);
    item->SetTag(tag);
    if (isDefault) {
        m_bl->SetSelectedItem(item);
        // m_default is the first button's index, the one reset() returns to.
        m_default = item->Index();
    }
}

void TSectionObj::makeCheckbox(const QString &caption)
{
    auto *c = new QCheckBox(m_parent);
    setFontSize(c);
    c->setText(caption);
    place(c, 160, 350, 0);
    installKeyHandler(c);
    // toggled also fires on setChecked(), so code that sets the box must block its signals to stay
    // quiet.
    QObject::connect(c, &QCheckBox::toggled, c, [this, c] { platform::guarded([&] { changed(c); }); });
    m_chb = c;
}

// A drop-down list: the user picks one of its items, types none.
void TSectionObj::makeCombobox()
{
    auto *c = new TComboBox(m_parent);
    setFontSize(c);
    c->setMaxVisibleItems(20);
    c->setEditable(false);
    place(c, 160, 200, 0);
    c->OnChange = [this](QObject *sender) { changed(sender); };
    installKeyHandler(c);
    m_combo = c;
}

void TSectionObj::makeSpinEdit(int v, int min, int max)
{
    auto *s = new TSpinEdit(m_parent);
    setFontSize(s);
    s->setLimits(min, max);
    s->setValue(v);
    // The start value is kept for reset().
    m_default = v;
    place(s, 160, 80, 0);
    s->OnChange = [this](QObject *sender) { changed(sender); };
    installKeyHandler(s);
    m_spin = s;
}

void TSectionObj::makeTrackbar(int min, int max, int pos)
{
    auto *t = new TTrackBar(m_parent);
    t->setRange(min, max);
    t->setValue(pos);
    t->setPageStep(1);
    m_default = pos;
    place(t, 160, 350, 30);
    t->OnChange = [this](QObject *sender) { changed(sender); };
    installKeyHandler(t);
    m_tb = t;
}

// The numbers of the positions under the track bar, the minimum's possibly a
// word (what the minimum stands for is the table's business).
void TSectionObj::makeTbCaptionNumber(const QString &firstname, bool plus)
{
    // The track is 350 px wide, so w is 328. One caption is made for each position, span+1 in all.
    // Without signs, each number after the first sits at w·i/span+7. With min 0 and max 7, the 1
    // is at 328·1/7+7 = 53. A one-character first caption is indented 11-3 = 8. If min equals max,
    // the loop does not run, so there is no division by zero.
    const int min = m_tb->minimum(), max = m_tb->maximum();
    const int w = m_tb->width() - 22;
    const QString first = firstname.isEmpty() ? QString::number(min) : firstname;
    QString text;
    if (first.size() < 3)
        text += QStringLiteral("<IND x=\"%1\">").arg(11 - 3 * int(first.size()));
    text += first.toHtmlEscaped();
    const int d = plus ? 5 : 7;
    const long long span = static_cast<long long>(max) - min;
    for (long long i = 1; i <= span; ++i) {
        const long long n = w * i / span + d;
        const int value = int(min + i);
        text += QStringLiteral("<IND x=\"%1\">").arg(n) + (plus ? numbers::signedText(value) : QString::number(value));
    }
    auto *l = new THTMLabel(m_parent);
    setFontSize(l);
    l->setAutoSizing(THTMLabel::AutoSizeType::Vertical);
    l->setHTMLText(text);
    place(l, 160, 360, l->contentSize().height());
    m_tbcaption = l;
}

void TSectionObj::makeTbCaptionCustom(const QStringList &c, bool updown)
{
    if (c.isEmpty())
        return;
    // One caption makes no division, because the loop starts at index 1 and the alternating branch
    // checks n > 1.
    const int w = m_tb->width() - 22;
    const int n = int(c.size());
    if (!updown) {
        QString text;
        if (c[0].size() <= 2)
            text += QStringLiteral("<IND x=\"8\">");
        text += c[0].toHtmlEscaped();
        for (int i = 1; i < n; ++i) {
            // Captions are spread evenly, moved left by 3 px per character so they centre on their
            // tick.
            const int p = w * i / (n - 1) + 11 - 3 * int(c[i].size());
            text += QStringLiteral("<IND x=\"%1\">").arg(p) + c[i].toHtmlEscaped();
        }
        auto *l = new THTMLabel(m_parent);
        setFontSize(l);
        l->setAutoSizing(THTMLabel::AutoSizeType::Vertical);
        l->setHTMLText(text);
        place(l, 160, 370, l->contentSize().height());
        m_tbcaption = l;
        return;
    }
    // Alternating captions are separate labels. layout() puts odd ones above the track and even
    // ones below. With n = 3 and w = 328, they are based at 160, 324 and 488: the first
    // left-aligned, the middle centred and the last right-aligned on its tick.
    for (int i = 0; i < n; ++i) {
        QLabel *l = newLabel(c[i]);
        l->setEnabled(m_enabled);
        const int left = n > 1 ? w * i / (n - 1) + 160 : 160;
        if (i == n - 1 && n > 1)
            l->move(left - (l->width() - 22), 0);
        else if (i > 0)
            l->move(left - (l->width() / 2 - 11), 0);
        else
            l->move(left, 0);
        m_mixedcaption.append(l);
    }
    // The track grows to 36 px to show ticks on both sides between the two caption lines.
    m_tb->setTickMarks(TTrackBar::TickMarks::Both);
    m_tb->resize(m_tb->width(), 36);
}

void TSectionObj::makeCaption(const QString &text, bool horz)
{
    QLabel *l = newLabel(text);
    l->setEnabled(m_enabled);
    if (horz) {
        // A side caption sits 20 px right of the spin edit or combo box, else of the row's
        // control, else at x 160. A below caption is put under the control by layout().
        QWidget *beside = m_spin ? static_cast<QWidget *>(m_spin) : static_cast<QWidget *>(m_combo);
        if (!beside)
            beside = control();
        l->move(beside ? beside->x() + beside->width() + 20 : 160, 0);
        m_horzCaption = l;
    } else {
        l->move(160, 0);
        m_caption = l;
    }
}

void TSectionObj::makeResultLabels(bool both)
{
    auto make = [this](int left) {
        auto *l = new components::ElidingLabel(m_parent);
        setFontSize(l);
        platform::setHint(l, m_hint);
        l->setGeometry(left, 0, 0, QFontMetrics(l->font()).height());
        // A result label shows only while the row is both enabled and visible. It starts 0 px wide
        // until placeResults() fits it to its text.
        l->setVisible(m_enabled && m_visible);
        return l;
    };
    m_chLabel = make(kFirstResultLeft);
    if (both)
        m_kLabel = make(kSecondResultLeft);
}

void TSectionObj::placeResults()
{
    const int edge = m_parent->width() - kResultMargin;
    if (m_kLabel) {
        // With a 660 px group box, the edge is 654 and the second label gets at most 654-605 = 49
        // px.
        const int w = std::min(m_kLabel->textWidth(), std::max(0, edge - kSecondResultLeft));
        m_kLabel->setGeometry(kSecondResultLeft, m_kLabel->y(), w, m_kLabel->height());
    }
    if (!m_chLabel)
        return;
    // The first label must end 8 px before a second label that shows text. Without that text, it
    // may reach the edge.
    const int right = m_kLabel && !m_kLabel->text().isEmpty() ? kSecondResultLeft - kResultGap : edge;
    const int w = m_chLabel->textWidth();
    int left = kFirstResultLeft;
    if (left + w > right) {
        // Further left, but not over the control or the caption beside it.
        int limit = 0;
        for (QWidget *beside : {control(), static_cast<QWidget *>(m_horzCaption.data())})
            if (beside)
                limit = std::max(limit, beside->x() + beside->width() + kResultGap);
        // The label moves left only down to 8 px past the control and its side caption. With right
        // 597 and text 70 px wide, left becomes 527 unless a control ends past 519. It never moves
        // right of 550.
        left = std::clamp(right - w, std::min(limit, kFirstResultLeft), kFirstResultLeft);
    }
    // The width is cut to the room left, never below 0.
    m_chLabel->setGeometry(left, m_chLabel->y(), std::max(0, std::min(w, right - left)), m_chLabel->height());
}

void TSectionObj::showResult(const form::RowResult &r)
{
    bool changed = false;
    for (const auto &[label, text] : {std::pair{m_chLabel.data(), &r.first}, std::pair{m_kLabel.data(), &r.second}}) {
        if (!label)
            continue;
        // Labels are placed again only when a text really changed.
        const QString shown = displayText(*text);
        if (label->text() != shown) {
            label->showText(shown);
            changed = true;
        }
    }
    if (changed)
        placeResults();
}

int TSectionObj::state() const
{
    // A button row returns the selected button's index, not its tag; with nothing selected it
    // returns 0.
    if (m_bl) {
        TBlButtonCategory *c = m_bl->Categories().Count() > 0 ? m_bl->Categories()[0] : nullptr;
        if (c)
            for (int i = 0; i < c->Items().Count(); ++i)
                if (c->Items()[i] == m_bl->SelectedItem())
                    return i;
        return 0;
    }
    if (m_tb)
        return m_tb->value();
    if (m_chb)
        return m_chb->isChecked() ? 1 : 0;
    if (m_combo)
        return m_combo->currentIndex();
    if (m_spin)
        return m_spin->value();
    return 0;
}

void TSectionObj::setControlState(int state)
{
    if (m_bl) {
        TBlButtonCategory *c = m_bl->Categories().Count() > 0 ? m_bl->Categories()[0] : nullptr;
        // A button index outside the list is ignored.
        if (c && state >= 0 && state < c->Items().Count())
            m_bl->SetSelectedItem(c->Items()[state]);
    } else if (m_tb) {
        m_tb->setValue(state);
    } else if (m_chb) {
        m_chb->setChecked(state != 0);
    } else if (m_combo) {
        m_combo->setCurrentIndex(state);
    } else if (m_spin) {
        m_spin->setValue(state);
    }
}

void TSectionObj::apply(const form::RowView &view)
{
    QWidget *c = control();
    // Only the control's signals are blocked. The visibility change, reset and state write below
    // then raise no change event.
    const QSignalBlocker quiet(c);
    // Enabled and visible are set first, because turning a row off resets it. The state from the
    // view is written after that reset and wins.
    setEnabled(view.enabled);
    setVisible(view.visible);
    m_channel2 = view.channel2;
    // Only titled rows show a title extension.
    if (!m_title.isEmpty() && view.titleExt != m_titleExt)
        setTitleExt(view.titleExt);
    if (c && state() != view.state)
        setControlState(view.state);
    if (view.computed)
        showResult(view.result);
}

void TSectionObj::setStateQuietly(int state)
{
    const QSignalBlocker quiet(control());
    setControlState(state);
}

void TSectionObj::resetQuietly()
{
    const QSignalBlocker quiet(control());
    reset();
}

void TSectionObj::reset()
{
    // Buttons, spin edit and track return to their start value. The check box is always unticked
    // and the combo goes to its first item.
    if (m_bl) {
        TBlButtonCategory *c = m_bl->Categories().Count() > 0 ? m_bl->Categories()[0] : nullptr;
        if (c && m_default >= 0 && m_default < c->Items().Count())
            m_bl->SetSelectedItem(c->Items()[m_default]);
    } else if (m_tb) {
        m_tb->setValue(m_default);
    } else if (m_chb) {
        m_chb->setChecked(false);
    } else if (m_combo) {
        m_combo->setCurrentIndex(0);
    } else if (m_spin) {
        m_spin->setValue(m_default);
    }
}

// Stacks the row's widgets from y down and returns the height the row takes.
int TSectionObj::layout(int y)
{
    int h = 0;
    if (m_bl) {
        m_bl->move(m_bl->x(), y);
        h = m_bl->height();
    } else if (m_tb) {
        m_tb->move(m_tb->x(), y);
        h = m_tb->height();
        if (m_tbcaption) {
            m_tbcaption->move(m_tbcaption->x(), y + h + 2);
            h += 2 + m_tbcaption->height();
        } else if (!m_mixedcaption.isEmpty()) {
            // Alternating captions: each line is L high. The track moves down by L+2 between the
            // upper line and the lower line, and the row grows by 2L+4.
            const int L = m_mixedcaption.first()->height();
            for (int i = 0; i < m_mixedcaption.size(); ++i) {
                QLabel *l = m_mixedcaption[i];
                l->move(l->x(), i % 2 == 1 ? y : y + h + L + 4);
            }
            h += 2 * L + 4;
            m_tb->move(m_tb->x(), y + L + 2);
        }
    } else if (QWidget *w = m_chb ? static_cast<QWidget *>(m_chb)
                               : m_combo ? static_cast<QWidget *>(m_combo)
                                         : static_cast<QWidget *>(m_spin)) {
        w->move(w->x(), y);
        h = w->height();
    } else {
        h = m_lblTitle->height();
    }
    if (m_caption) {
        m_caption->move(m_caption->x(), y + h + 4);
        h += m_caption->height() + 4;
    }
    // The title is centred on the row's height. The result labels and the side caption share its
    // top.
    const int titleTop = y + (h - m_lblTitle->height()) / 2;
    m_lblTitle->move(m_lblTitle->x(), titleTop);
    for (QLabel *l :
         {static_cast<QLabel *>(m_chLabel.data()), static_cast<QLabel *>(m_kLabel.data()), m_horzCaption.data()})
        if (l)
            l->move(l->x(), titleTop);
    return h;
}

void TSectionObj::setHint(const QString &hint)
{
    m_hint = hint;
    QList<QWidget *> all = switchedWidgets();
    all << m_chLabel << m_kLabel;
    for (QWidget *w : all)
        if (w && w != m_bl)
            platform::setHint(w, hint);
    if (m_bl)
        m_bl->SetHint(hint);
}

void TSectionObj::setEnabled(bool e)
{
    if (e == m_enabled)
        return;
    m_enabled = e;
    for (QWidget *w : switchedWidgets())
        w->setEnabled(e);
    for (QLabel *l : {static_cast<QLabel *>(m_chLabel.data()), static_cast<QLabel *>(m_kLabel.data())})
        if (l)
            l->setVisible(m_enabled && m_visible);
    // A disabled row falls back to its default, so state() reads the default until the row is
    // enabled again.
    if (!e)
        reset();
}

void TSectionObj::setVisible(bool v)
{
    if (v == m_visible)
        return;
    m_visible = v;
    for (QWidget *w : switchedWidgets())
        w->setVisible(v);
    for (QLabel *l : {static_cast<QLabel *>(m_chLabel.data()), static_cast<QLabel *>(m_kLabel.data())})
        if (l)
            l->setVisible(m_visible && m_enabled);
    // A hidden row is reset too, as a disabled one is.
    if (!v)
        reset();
}

void TSectionObj::setTitleExt(const QString &ext)
{
    m_titleExt = ext;
    m_lblTitle->setText(displayText(m_title + ext));
    autoSize(m_lblTitle);
}

// ---------------------------------------------------------------------------
// TSection

TSection::TSection(QWidget *parent, const QString &name, int count, platform::TNotifyEvent onChange,
                   platform::TMouseWheelEvent onMouseWheel, platform::TKeyEvent onKeyDown)
    : m_onChange(std::move(onChange)), m_onMouseWheel(std::move(onMouseWheel)), m_onKeyDown(std::move(onKeyDown))
{
    m_gb = new QGroupBox(parent);
    // The height is a placeholder until AlignHeight() sets it.
    m_gb->setGeometry(28, 0, 660, 20);
    m_gb->setTitle(name);
    setFontSize(m_gb);
    m_gb->setObjectName(QStringLiteral("gb") + QString::number(g_nextSectionNumber++));
    m_gb->show();
    // count only reserves room; rows beyond it are still added.
    m_objects.reserve(std::max(0, count));
}

TSection::~TSection()
{
    qDeleteAll(m_objects);
    m_objects.clear();
    delete m_gb;
}

int TSection::nextSectionNumber()
{
    // The number the next group box will get in its object name.
    return g_nextSectionNumber;
}

TSectionObj *TSection::makeRow(const form::RowDef &def)
{
    auto *o = new TSectionObj(m_gb, def, m_onChange, m_onMouseWheel, m_onKeyDown);
    m_objects.append(o);
    return o;
}

void TSection::resetQuietly()
{
    for (TSectionObj *o : m_objects)
        o->resetQuietly();
}

void TSection::AlignHeight()
{
    // Visible rows start 45 px down with 27 px between them; hidden rows take no room. Rows 24 and
    // 30 high give 45, 96 and 153, and a box height of 166, unless a fixed height is set.
    int y = 45;
    for (TSectionObj *o : m_objects)
        if (o->Visible())
            y += o->layout(y) + 27;
    m_gb->resize(m_gb->width(), m_fixedHeight > 0 ? m_fixedHeight : y + 13);
}

// ---------------------------------------------------------------------------
// TContainer

TContainer::TContainer(QWidget *parent, int count) : m_parent(parent)
{
    m_sections.reserve(std::max(0, count));
    // A 1 px spacer, moved under the last section, marks where the form ends.
    m_heightLabel = new QLabel(parent);
    m_heightLabel->setGeometry(10, 0, 0, 1);
    m_heightLabel->show();
}

TContainer::~TContainer()
{
    qDeleteAll(m_sections);
    m_sections.clear();
    delete m_heightLabel;
}

TSection *TContainer::makeSection(const QString &name, int count)
{
    auto *s = new TSection(m_parent, name, count, OnChange, OnMouseWheel, OnKeyDown);
    m_sections.append(s);
    ++m_sectionCounter;
    return s;
}

// The rows come back in the table's order, section by section. This is the order that states(),
// switches() and apply() assume. Each section's row range must lie inside table.rows().
QList<TSectionObj *> TContainer::makeForm(const form::Table &table)
{
    QList<TSectionObj *> rows;
    const QList<form::RowDef> &defs = table.rows();
    for (const form::Section &section : table.sections()) {
        TSection *s = makeSection(section.name, section.capacity);
        for (int i = section.firstRow; i < section.firstRow + section.rowCount; ++i)
            rows.append(s->makeRow(defs[i]));
    }
    return rows;
}

void TContainer::resetQuietly()
{
    for (TSection *s : m_sections)
        s->resetQuietly();
}

QList<int> TContainer::states() const
{
    QList<int> l;
    for (TSection *s : m_sections)
        for (TSectionObj *o : s->Objects())
            l.append(o->state());
    return l;
}

QList<form::RowSwitch> TContainer::switches() const
{
    QList<form::RowSwitch> l;
    for (TSection *s : m_sections)
        for (TSectionObj *o : s->Objects())
            l.append({.enabled = o->Enabled(), .visible = o->Visible()});
    return l;
}

void TContainer::setStatesQuietly(const QList<int> &states)
{
    qsizetype i = 0;
    for (TSection *s : m_sections)
        for (TSectionObj *o : s->Objects()) {
            // A shorter list leaves the remaining rows alone; rows already in the given state are
            // not touched.
            if (i >= states.size())
                return;
            if (o->state() != states[i])
                o->setStateQuietly(states[i]);
            ++i;
        }
}

void TContainer::clearResults()
{
    for (TSection *s : m_sections)
        for (TSectionObj *o : s->Objects())
            o->showResult({});
}

void TContainer::apply(const QList<form::RowView> &views)
{
    qsizetype i = 0;
    for (TSection *s : m_sections) {
        bool shownOrHidden = false;
        for (TSectionObj *o : s->Objects()) {
            // A shorter list of views stops the pass, and sections past it are not realigned.
            if (i >= views.size())
                return;
            const bool visible = o->Visible();
            o->apply(views[i++]);
            shownOrHidden = shownOrHidden || o->Visible() != visible;
        }
        // Only a section where a row appeared or disappeared is restacked. Its box may change
        // height, but the boxes below it do not move.
        if (shownOrHidden)
            s->AlignHeight();
    }
}

void TContainer::Done()
{
    alignSections();
}

void TContainer::alignSections()
{
    // The sections stack 27 px apart from y 27. right is the furthest right edge of any group box.
    int y = 27;
    int right = 0;
    for (TSection *s : m_sections) {
        s->Groupbox()->move(s->Groupbox()->x(), y);
        s->AlignHeight();
        y += s->Groupbox()->height() + 27;
        right = std::max(right, s->Groupbox()->geometry().right() + 1);
    }
    m_heightLabel->move(m_heightLabel->x(), y);
    // A scroll area's widget does not grow with its children: give it the room
    // they take, down to the spacer.
    if (m_parent)
        m_parent->setMinimumSize(right, y + m_heightLabel->height());
}
