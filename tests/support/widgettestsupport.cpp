/*
 * Inspection and driving helpers for widget tests. visibleTexts walks a widget tree and turns each
 * visible widget into tagged, quoted lines. expectSnapshot compares those lines with a stored text
 * file, reporting a line diff or rewriting the file on request. The mouse helpers send events to
 * the top-level window at window coordinates, so the widget under the point is found as it would
 * be for a real pointer. The colour helpers measure contrast in grabbed images, and ModalSteps
 * answers modal dialogs one scripted step at a time from a timer that keeps firing inside each
 * dialog's own event loop.
 */
#include "widgettestsupport.h"

#include "testsupport.h"

#include "platform/hints.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QToolTip>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace testsupport {

QImage grab(QWidget *w)
{
    return w->grab().toImage();
}

double contrastRatio(const QColor &a, const QColor &b)
{
    // Converts an 8-bit sRGB channel to linear light before it is weighted.
    auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    auto luminance = [&](const QColor &c) {
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a), lb = luminance(b);
    // The added 0.05 keeps the ratio finite: black on white gives (1 + 0.05) / (0 + 0.05) = 21,
    // and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int titleWidthNeeded(const QString &title)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + 128;
}

QRect indicatorRect(QAbstractButton *b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    const bool radio = qobject_cast<QRadioButton *>(b) != nullptr;
    const QRect r =
        b->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opt, b);
    // The style gives the rectangle in the button's coordinates; mapping its corner to the window
    // lets it index an image grabbed from the whole window.
    return QRect(b->mapTo(b->window(), r.topLeft()), r.size());
}

QColor indicatorBackground(const QImage &window, QAbstractButton *b)
{
    const QRect r = indicatorRect(b);
    // Samples the pixel two to the left of the indicator on its middle row, taken as what
    // surrounds the indicator.
    return window.pixelColor(r.left() - 2, r.center().y());
}

double indicatorRimContrast(const QImage &window, QAbstractButton *b)
{
    const QRect r = indicatorRect(b);
    const QColor background = indicatorBackground(window, b);
    // Starting at 1, the lowest possible ratio, the scan keeps the strongest contrast between the
    // background and any pixel from the indicator's left edge to its centre along the middle row,
    // so a single dark rim pixel is enough.
    double best = 1;
    for (int x = r.left(); x <= r.center().x(); ++x)
        best = std::max(best, contrastRatio(window.pixelColor(x, r.center().y()), background));
    return best;
}

QPoint windowPoint(QWidget *w, QPoint local)
{
    // (-1, -1) stands for the widget's centre.
    if (local == QPoint(-1, -1))
        local = w->rect().center();
    return w->mapTo(w->window(), local);
}

namespace {

QWindow *handleOf(QWidget *w)
{
    QWindow *handle = w->window()->windowHandle();
    // A widget whose window was never shown has no handle to send events to.
    Q_ASSERT_X(handle, "testsupport", "the window must be shown");
    return handle;
}

} // namespace

void moveThroughWindow(QWidget *w, QPoint local)
{
    // Going through the QWindow lets Qt choose the receiving widget by position and apply mouse
    // grabs, as with real input.
    QTest::mouseMove(handleOf(w), windowPoint(w, local));
}

void pressThroughWindow(QWidget *w, QPoint local)
{
    QTest::mousePress(handleOf(w), Qt::LeftButton, {}, windowPoint(w, local));
}

void releaseThroughWindow(QWidget *w, QPoint local)
{
    QTest::mouseRelease(handleOf(w), Qt::LeftButton, {}, windowPoint(w, local));
}

void clickThroughWindow(QWidget *w, QPoint local)
{
    QTest::mouseClick(handleOf(w), Qt::LeftButton, {}, windowPoint(w, local));
}

QString hintThroughWindow(QWidget *w, QPoint local)
{
    // The move first gives the widgets the hover state they would have under a real pointer.
    moveThroughWindow(w, local);
    QWidget *top = w->window();
    const QPoint at = windowPoint(w, local);
    // The deepest child at the point receives the event; the window itself is used when no child
    // is there.
    QWidget *under = top->childAt(at);
    if (!under)
        under = top;
    // Hiding any earlier tip first makes isVisible report only what this event shows.
    QToolTip::hideText();
    QHelpEvent e(QEvent::ToolTip, under->mapFrom(top, at), top->mapToGlobal(at));
    QApplication::sendEvent(under, &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

namespace {

QString quoted(const QString &text)
{
    QString q = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\r': q += QStringLiteral("\\r"); break;
        case u'\n': q += QStringLiteral("\\n"); break;
        case u'\t': q += QStringLiteral("\\t"); break;
        case u'"': q += QStringLiteral("\\\""); break;
        case u'\\': q += QStringLiteral("\\\\"); break;
        default: q += c;
        }
    }
    // For example, a"b followed by a newline becomes "a\"b\n", so every line of the list stays on
    // one line and each quote can be told apart.
    return q + u'"';
}

QString quotedList(const QStringList &texts)
{
    QStringList q;
    for (const QString &t : texts)
        q.append(quoted(t));
    return q.join(u' ');
}

QString mark(bool checked)
{
    return checked ? QStringLiteral("[x] ") : QStringLiteral("[ ] ");
}

// The lines of one widget; false when what it holds is not listed apart
// (the editor of a spin box, the list of a combo box).
bool textsOf(QWidget *w, QStringList &out)
{
    auto add = [&out](const char *kind, const QString &text) {
        if (!text.isEmpty())
            out.append(QString::fromLatin1(kind) + u' ' + quoted(text));
    };
    // The classes matched by name come first, so their own properties are listed before any
    // generic branch below could claim them.
    if (w->inherits("THTMLabel")) {
        add("html", w->property("HTMLText").toString());
    } else if (w->inherits("TButtonLines")) {
        const QStringList captions = w->property("captions").toStringList();
        if (!captions.isEmpty())
            out.append(QStringLiteral("buttons ") + quotedList(captions));
        // Returning false keeps the walk out of this widget's children, whose texts are already
        // listed here.
        return false;
    } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
        add("group", g->title());
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
        add("label", l->text());
    } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
        // Radio and check buttons are tested before QAbstractButton, which would otherwise catch
        // them without their checked mark.
        out.append(QStringLiteral("radio ") + mark(r->isChecked()) + quoted(r->text()));
    } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
        out.append(QStringLiteral("check ") + mark(c->isChecked()) + quoted(c->text()));
    } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        add("button", b->text());
    } else if (auto *t = qobject_cast<QTabBar *>(w)) {
        QStringList tabs;
        for (int i = 0; i < t->count(); ++i)
            tabs.append(t->tabText(i));
        out.append(QStringLiteral("tabs ") + quotedList(tabs));
        return false;
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        out.append(QStringLiteral("combo ") + quoted(c->currentText()));
        // Every item is listed, not only the current one.
        for (int i = 0; i < c->count(); ++i)
            out.append(QStringLiteral("  item ") + quoted(c->itemText(i)));
        return false;
    } else if (auto *s = qobject_cast<QAbstractSpinBox *>(w)) {
        out.append(QStringLiteral("edit ") + quoted(s->text()));
        return false;
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        out.append(QStringLiteral("edit ") + quoted(e->text()));
    } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
        out.append(QStringLiteral("text ") + quoted(t->toPlainText()));
        return false;
    } else if (auto *t = qobject_cast<QPlainTextEdit *>(w)) {
        out.append(QStringLiteral("text ") + quoted(t->toPlainText()));
        return false;
    } else if (auto *v = qobject_cast<QAbstractItemView *>(w)) {
        // Only column 0 of the rows directly under the root index is listed; a view without a
        // model adds nothing.
        if (const QAbstractItemModel *m = v->model())
            for (int i = 0; i < m->rowCount(v->rootIndex()); ++i)
                out.append(QStringLiteral("row ") + quoted(m->index(i, 0, v->rootIndex()).data().toString()));
        return false;
    } else if (auto *s = qobject_cast<QAbstractSlider *>(w); s && !qobject_cast<QScrollBar *>(w)) {
        out.append(QStringLiteral("track ") + QString::number(s->value()));
    }
    // True lets visibleTexts descend into this widget's children.
    return true;
}

} // namespace

QStringList visibleTexts(QWidget *root)
{
    QStringList out;
    if (!root->windowTitle().isEmpty())
        out.append(QStringLiteral("title ") + quoted(root->windowTitle()));
    // A hint equal to the last one listed is skipped, so a hint repeated by consecutive widgets of
    // the walk appears once.
    QString lastHint;
    std::function<void(QWidget *)> walk = [&](QWidget *w) {
        const bool inside = textsOf(w, out);
        // The hint as it was given (a tool tip may hold it converted).
        const QString given = platform::hint(w);
        const QString hint = given.isEmpty() ? w->toolTip() : given;
        if (!hint.isEmpty() && hint != lastHint) {
            lastHint = hint;
            out.append(QStringLiteral("  hint ") + quoted(hint));
        }
        if (!inside)
            return;
        for (QObject *o : w->children()) {
            auto *child = qobject_cast<QWidget *>(o);
            // Separate windows and widgets not visible with respect to root are skipped; children
            // are visited in their object order.
            if (child && !child->isWindow() && child->isVisibleTo(root))
                walk(child);
        }
    };
    walk(root);
    return out;
}

void expectSnapshot(const QString &name, const QStringList &texts)
{
    const QString fileName = fixture(QStringLiteral("snapshots/") + name + QStringLiteral(".txt"));
    // Every line ends with a newline, so this text is never empty and an empty expected text can
    // never match it.
    const QString actual = texts.join(u'\n') + u'\n';
    const QString expected = QString::fromUtf8(readFile(fileName));
    if (actual == expected)
        return;
    // With TAVIRON_UPDATE_SNAPSHOTS set to 1, a differing or missing snapshot is rewritten instead
    // of failing the test; only a failed write fails it.
    if (qEnvironmentVariable("TAVIRON_UPDATE_SNAPSHOTS") == u"1") {
        QDir().mkpath(QFileInfo(fileName).path());
        QFile f(fileName);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(actual.toUtf8()) != actual.toUtf8().size())
            ADD_FAILURE() << "cannot write the snapshot " << fileName.toStdString();
        return;
    }
    if (expected.isEmpty()) {
        ADD_FAILURE() << "no snapshot " << fileName.toStdString()
                      << "; run the test with TAVIRON_UPDATE_SNAPSHOTS=1 to write it";
        return;
    }
    // The lines that differ, as a diff of the two lists would show them.
    const QStringList want = expected.split(u'\n');
    const QStringList got = actual.split(u'\n');
    const qsizetype n = want.size(), m = got.size();
    // common[i][j] holds the length of the longest common subsequence of want from line i and got
    // from line j, filled backwards from the ends.
    std::vector<std::vector<int>> common(size_t(n + 1), std::vector<int>(size_t(m + 1), 0));
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            common[size_t(i)][size_t(j)] =
                want[i] == got[j] ? common[size_t(i + 1)][size_t(j + 1)] + 1
                                  : std::max(common[size_t(i + 1)][size_t(j)], common[size_t(i)][size_t(j + 1)]);
    std::string diff;
    qsizetype i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && want[i] == got[j]) {
            ++i;
            ++j;
        } else if (j < m && (i == n || common[size_t(i)][size_t(j + 1)] >= common[size_t(i + 1)][size_t(j)])) {
            // Added lines carry their number in the form's texts, and removed lines carry their
            // number in the snapshot.
            diff += "  line " + std::to_string(j + 1) + " + " + got[j].toStdString() + "\n";
            ++j;
        } else {
            diff += "  line " + std::to_string(i + 1) + " - " + want[i].toStdString() + "\n";
            ++i;
        }
    }
    ADD_FAILURE() << "the form's texts differ from the snapshot " << fileName.toStdString()
                  << " (- snapshot, + form; TAVIRON_UPDATE_SNAPSHOTS=1 rewrites it):\n"
                  << diff;
}

} // namespace testsupport

namespace testsupport {

ModalSteps::ModalSteps(QList<Step> steps)
    : m_steps(std::move(steps))
{
    // A zero interval makes the timer fire on each pass of whichever event loop is running,
    // including the loop a modal dialog's exec starts.
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start();
}

ModalSteps::~ModalSteps()
{
    // Every step must have met its dialog by the time the object is destroyed.
    EXPECT_EQ(m_next, m_steps.size()) << "dialogs that did not open";
}

void ModalSteps::poll()
{
    auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    // m_current stops a dialog that stays open from being handled again on later polls.
    if (!d || d == m_current || !d->isVisible())
        return;
    m_current = d;
    // titles records every dialog seen, expected or not, in the order in which they opened.
    titles.append(d->windowTitle());
    if (m_next >= m_steps.size()) {
        ADD_FAILURE() << "unexpected dialog " << d->windowTitle().toStdString();
        d->reject();
        return;
    }
    m_steps[m_next++](d);
    // A step must close its dialog; one left visible is rejected so that the test does not hang in
    // the dialog's event loop.
    if (d->isVisible()) {
        ADD_FAILURE() << "the step left " << d->windowTitle().toStdString() << " open";
        d->reject();
    }
}

} // namespace testsupport
