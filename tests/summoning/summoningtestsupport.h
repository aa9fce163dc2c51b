#pragma once

// What the tests of the calculator tabs do as a user would, whichever tab:
// press a button of a button list, pick an item from an open list, type a
// number, slide a track bar with the keys, tick a check box, turn the wheel;
// and read a row of the form builder.

#include "components/buttonlines.h"
#include "components/combobox.h"
#include "components/spinedit.h"
#include "components/trackbar.h"
#include "summoning/sectionbuilder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

namespace summoningtest {

// A click on the button at index of the list's first category.
inline void pickButton(TButtonLines *list, int index)
{
    TBlBaseItem *item = list->Categories()[0]->Items()[index];
    const QPoint at = list->GetButtonRect(item).center() + list->ClientOrigin();
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, at);
}

// Opens the list and clicks the item of that text.
inline void chooseItem(TComboBox *c, const QString &text)
{
    const int i = c->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    c->showPopup();
    QAbstractItemView *view = c->view();
    const QRect r = view->visualRect(view->model()->index(i, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    ASSERT_EQ(c->currentIndex(), i);
}

// Selects the text of the spin edit and types the number over it.
inline void typeInto(TSpinEdit *s, int value)
{
    s->setFocus();
    QTest::keyClick(s, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(s, QString::number(value));
    ASSERT_EQ(s->value(), value);
}

// Home, then Right until the track bar stands at position.
inline void slideTo(TTrackBar *t, int position)
{
    QTest::keyClick(t, Qt::Key_Home);
    for (int i = t->minimum(); i < position; ++i)
        QTest::keyClick(t, Qt::Key_Right);
    ASSERT_EQ(t->value(), position);
}

inline void tick(QCheckBox *c)
{
    QTest::keyClick(c, Qt::Key_Space);
}

// Puts a row into a state through its own control, as the user would: the
// index of a button, a number, a track bar position, 1 or 0 for a check box.
inline void setRow(TSectionObj *r, int state)
{
    if (r->bl())
        pickButton(r->bl(), state);
    else if (r->spin())
        typeInto(r->spin(), state);
    else if (r->Trackbar())
        slideTo(r->Trackbar(), state);
    else if (r->Checkbox() && r->Checkbox()->isChecked() != (state != 0))
        tick(r->Checkbox());
}

// Turns the wheel over the widget (at its centre unless given) as the window
// system delivers it, so that it travels up to the parents the widget leaves
// it to.
inline void turnWheel(QWidget *target, int delta, QPointF at = QPointF(-1, -1))
{
    if (at.x() < 0)
        at = QPointF(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(target, &e);
}

// The row of a section with that title (n: the n-th of that title).
inline TSectionObj *findRow(const TContainer *container, const QString &section, const QString &title, int n = 0)
{
    for (TSection *s : container->SectionArray()) {
        if (s->Groupbox()->title() != section)
            continue;
        for (TSectionObj *o : s->Objects())
            if (o->Title() == title && n-- == 0)
                return o;
    }
    ADD_FAILURE() << "no row " << title.toStdString() << " in " << section.toStdString();
    return nullptr;
}

// The input control of a row.
inline QWidget *controlOf(const TSectionObj *r)
{
    if (r->spin())
        return r->spin();
    if (r->Trackbar())
        return r->Trackbar();
    if (r->combo())
        return r->combo();
    if (r->Checkbox())
        return r->Checkbox();
    return r->bl();
}

// What a row shows beside its control: "first|second".
inline QString results(const TSectionObj *r)
{
    return (r->chLabel() ? r->chLabel()->text() : QString()) + u'|' + (r->kLabel() ? r->kLabel()->text() : QString());
}

// A tab as the main window holds it: below a strip that takes the focus too,
// shown and active. press() types a key at the focused control.
template <class Frame>
class TabInAWindow {
public:
    TabInAWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        strip = new QPushButton(QStringLiteral("strip"));
        layout->addWidget(strip);
        frame = new Frame;
        layout->addWidget(frame);
        window.resize(900, 700);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    static void press(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

    QWidget window;
    QPushButton *strip;
    Frame *frame;
};

} // namespace summoningtest
