#pragma once

// The form builder of the calculator tabs: titled group boxes ("sections")
// stacked in a scrolling parent, each holding option rows. A row has a title,
// one input control (a row of buttons, a check box, a combo box, a spin edit
// or a track bar), optional captions and one or two result labels.
//
// A tab's rows are a table (form::Table of form::RowDef): makeForm makes every
// section and row from it, and Done stacks the sections. The tab computes in
// one direction: it reads the rows' states, computes with its rules (no
// widget involved), and hands every row's form::RowView to apply, which
// changes the rows without firing their change events. The builder never
// calls back into the tab while the tab computes or shows: the container's
// three events only report what the user does.

#include "components/buttonlines.h"
#include "components/combobox.h"
#include "components/elidinglabel.h"
#include "components/htmlabel.h"
#include "components/spinedit.h"
#include "components/trackbar.h"
#include "platform/events.h"
#include "summoning/formrules.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>


class TSectionObj;
class TSection;
using TSectionObjArray = QList<TSectionObj *>;
using TSectionarray = QList<TSection *>;

// One option row, made as its table row describes it.
class TSectionObj {
public:
    TSectionObj(QWidget *parent, const form::RowDef &def, platform::TNotifyEvent onChange,
                platform::TMouseWheelEvent onMouseWheel, platform::TKeyEvent onKeyDown);
    ~TSectionObj();
    TSectionObj(const TSectionObj &) = delete;
    TSectionObj &operator=(const TSectionObj &) = delete;

    // The state of the control (form::defaultState tells what it means).
    int state() const;
    // Shows how the row stands after a computation, without firing the
    // control's change event: enabled, shown, title, control state, and the
    // results when they are new.
    void apply(const form::RowView &view);
    // Shows results beside the control.
    void showResult(const form::RowResult &r);
    // Places the result labels: the second at its column up to the group's
    // edge, the first at its column up to the second (or the edge when the
    // second is empty). A first result wider than its column reaches further
    // left, as far as the control leaves room; a result wider still is cut
    // off and stands whole in its hint.
    void placeResults();
    // Back to the default value without firing the control's change event.
    void resetQuietly();
    // Puts the control into a state (as state() reads it) without firing its
    // change event.
    void setStateQuietly(int state);
    // Lays the row out from y on (inside its group box); returns its height.
    int layout(int y);
    void setHint(const QString &hint);

    // Switching a row off (disabled or hidden) puts it back at its default,
    // through the control's own change event.
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool e);
    bool Visible() const { return m_visible; }
    void setVisible(bool v);
    // The row's group (form::RowDef::tag).
    int Tag() const { return m_tag; }
    // Whether its AsP count in the second channel.
    bool channel2() const { return m_channel2; }
    QString TitleExt() const { return m_titleExt; }
    void setTitleExt(const QString &ext);
    QString Title() const { return m_title; }
    QCheckBox *Checkbox() const { return m_chb; }
    TTrackBar *Trackbar() const { return m_tb; }

    // The row's widgets, for the owner and for tests (nullptr when not made).
    QLabel *lblTitle() const { return m_lblTitle; }
    TButtonLines *bl() const { return m_bl; }
    TComboBox *combo() const { return m_combo; }
    TSpinEdit *spin() const { return m_spin; }
    THTMLabel *tbcaption() const { return m_tbcaption; }
    QLabel *caption() const { return m_caption; }
    QLabel *horzCaption() const { return m_horzCaption; }
    QLabel *chLabel() const { return m_chLabel; }
    QLabel *kLabel() const { return m_kLabel; }
    QList<QLabel *> mixedcaption() const;

private:
    // The control and what belongs to it, as the table row describes them.
    void makeButtonLines(bool big);
    void makeButton(const QString &caption, const QString &hint, int tag, bool isDefault);
    void makeCheckbox(const QString &caption);
    void makeCombobox();
    void makeSpinEdit(int v, int min, int max);
    void makeTrackbar(int min, int max, int pos);
    void makeTbCaptionNumber(const QString &firstname, bool plus);
    void makeTbCaptionCustom(const QStringList &c, bool updown);
    void makeCaption(const QString &text, bool horz);
    void makeResultLabels(bool both);

    QLabel *newLabel(const QString &text) const;
    void place(QWidget *w, int left, int width, int height) const;
    QWidget *control() const;
    QList<QWidget *> switchedWidgets() const;
    void installKeyHandler(QWidget *w);
    void changed(QObject *sender) const;
    void setControlState(int state);
    void reset();

    QWidget *m_parent;
    bool m_enabled = true;
    bool m_visible = true;
    QPointer<QLabel> m_lblTitle;
    QPointer<TButtonLines> m_bl;
    QPointer<TTrackBar> m_tb;
    QPointer<THTMLabel> m_tbcaption;
    QPointer<QCheckBox> m_chb;
    QPointer<TComboBox> m_combo;
    QPointer<TSpinEdit> m_spin;
    QPointer<QLabel> m_caption, m_horzCaption;
    QPointer<components::ElidingLabel> m_chLabel, m_kLabel;
    QList<QPointer<QLabel>> m_mixedcaption;
    platform::TNotifyEvent m_onChange;
    platform::TMouseWheelEvent m_onMouseWheel;
    platform::TKeyEvent m_onKeyDown;
    int m_default = 0;
    int m_tag = 0;
    bool m_channel2 = false;
    QString m_titleExt;
    QString m_title;
    QString m_hint;
};

// One titled group box of rows.
class TSection {
public:
    TSection(QWidget *parent, const QString &name, int count, platform::TNotifyEvent onChange = {},
             platform::TMouseWheelEvent onMouseWheel = {}, platform::TKeyEvent onKeyDown = {});
    ~TSection();
    TSection(const TSection &) = delete;
    TSection &operator=(const TSection &) = delete;

    QGroupBox *Groupbox() const { return m_gb; }
    const TSectionObjArray &Objects() const { return m_objects; }
    int ObjCount() const { return int(m_objects.size()); }
    // Above 0: the section keeps this height whatever its rows.
    int FixedHeight() const { return m_fixedHeight; }
    void setFixedHeight(int h) { m_fixedHeight = h; }

    // A row made from the table, below the others.
    TSectionObj *makeRow(const form::RowDef &def);
    void resetQuietly();
    // Lays the visible rows out and sets the group box's height.
    void AlignHeight();

    // The number the next group box's name ("gb" + number) gets; one counter
    // for the whole program, so names never repeat.
    static int nextSectionNumber();

private:
    QPointer<QGroupBox> m_gb;
    TSectionObjArray m_objects;
    platform::TNotifyEvent m_onChange;
    platform::TMouseWheelEvent m_onMouseWheel;
    platform::TKeyEvent m_onKeyDown;
    int m_fixedHeight = 0;
};

// The sections of one tab in their scrolling parent.
class TContainer {
public:
    TContainer(QWidget *parent, int count);
    ~TContainer();
    TContainer(const TContainer &) = delete;
    TContainer &operator=(const TContainer &) = delete;

    // Copied into each section and row when it is made: set them first.
    platform::TNotifyEvent OnChange;
    platform::TMouseWheelEvent OnMouseWheel;
    platform::TKeyEvent OnKeyDown;

    const TSectionarray &SectionArray() const { return m_sections; }

    TSection *makeSection(const QString &name, int count);
    // Every section of the table with its rows; the rows in the table's order.
    QList<TSectionObj *> makeForm(const form::Table &table);

    // Every row back to its default without firing the controls' change events.
    void resetQuietly();
    // The state of every row, in the order they were made.
    QList<int> states() const;
    // Whether every row is enabled and shown, in that order.
    QList<form::RowSwitch> switches() const;
    // Puts every row's control into its state (in that order) without
    // firing change events.
    void setStatesQuietly(const QList<int> &states);
    // Shows one view per row (in that order); a section whose rows were
    // shown or hidden is laid out again.
    void apply(const QList<form::RowView> &views);
    // Empties the result labels of every row.
    void clearResults();
    // Stacks the sections; call once when all are made.
    void Done();

    // The empty label below the last section that ends the scroll range.
    QLabel *heightLabel() const { return m_heightLabel; }

private:
    void alignSections();

    TSectionarray m_sections;
    QPointer<QWidget> m_parent;
    int m_sectionCounter = 0;
    QPointer<QLabel> m_heightLabel;
};
