#pragma once

// The form builder of the calculator tabs: titled group boxes ("sections")
// stacked in a scrolling parent, each holding option rows. A row has a title,
// one input control (a row of buttons, a check box, a combo box, a spin edit
// or a track bar), optional captions and one or two result labels. Every row
// turns its control's value into numbers by a fixed rule (linear factors with
// bounds, or a function of the owning tab), shows its own result and adds into
// one summary record, TValues. The owner asks the container for the sum.
//
// Calling order: create the container and set its three events; then per
// section makeSection, and per row one row maker followed by the additions for
// that row (buttons, captions, factors or functions); FixedHeight where
// wanted; then Done once. Afterwards getValues in the change handler, Reset
// for a reset button, Enabled/Visible to switch rows (then the section's
// AlignHeight after visibility changes).
//
// A tab whose rows are a table (form::RowDef) makes each row with makeRow
// and computes in one direction: it reads the rows' states, computes with
// its rules (no widget involved), and hands every row's form::RowView to
// apply, which changes the rows without firing their change events. Such a
// tab gives its rows no row functions, so the builder never calls back into
// it; getValues (for tabs built row by row) sums through form::addRow.

#include "components/buttonlines.h"
#include "components/combobox.h"
#include "components/elidinglabel.h"
#include "components/htmlabel.h"
#include "components/spinedit.h"
#include "components/trackbar.h"
#include "platform/events.h"
#include "summoning/formrules.h"
#include "summoning/values.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>


using Intarray = QList<int>;
using Stringarray = QStringList;

class TSectionObj;
class TSection;
using TSectionObjArray = QList<TSectionObj *>;
using TSectionarray = QList<TSection *>;

// One option row.
class TSectionObj {
public:
    TSectionObj(QWidget *parent, const QString &title, const QString &hint, platform::TNotifyEvent onChange,
                platform::TMouseWheelEvent onMouseWheel, platform::TKeyEvent onKeyDown, int tag);
    ~TSectionObj();
    TSectionObj(const TSectionObj &) = delete;
    TSectionObj &operator=(const TSectionObj &) = delete;

    // The input control (one per row).
    TButtonLines *makeButtonLines(bool big);
    QCheckBox *makeCheckbox(const QString &caption, int tv, int fv);
    TComboBox *makeCombobox(bool listonly);
    TSpinEdit *makeSpinEdit(int v, int min, int max);
    TTrackBar *makeTrackbar(int min, int max, int pos);

    // The whole row as the table describes it: control, buttons, captions,
    // result labels and its factors (a row function is set by the owner).
    void makeRow(const form::RowDef &def);

    // Additions for a row of the right kind (ignored otherwise).
    void makeButton(const QString &caption, const QString &hint, int tag, bool isDefault);
    void makeTbCaptionNumber(const QString &firstname, int firstval, bool plus);
    void makeTbCaptionCustom(const Stringarray &c, const Intarray &b, const Intarray &k, bool updown);
    QLabel *makeCaption(const QString &text, bool horz);

    // Result rules.
    void setBK(float bf, float bs, float kf, float ks);
    void setBK(TFuncBK f);
    void setBoundB(int bbl, int bbh);
    void setBoundK(int kbl, int kbh);
    void setZfw(float zfwf);
    void setZfw(TFunc f);
    void setValFunc(TFuncVal f);
    void setCustomFunc(TFuncCustom f);
    void setAsp(float globalmod, float basismod, float basisasp, float constasp);
    void setAsp(TFuncAsp f);

    // The row's value, and its second value for the K computation.
    int val() const;
    int valK() const;
    // Adds the row into the sum and shows its results (enabled, visible rows only).
    void addValues(PValues v);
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
    // Back to the default value.
    void reset();
    // The same without firing the control's change event.
    void resetQuietly();
    // Puts the control into a state (as state() reads it) without firing its
    // change event.
    void setStateQuietly(int state);
    // Lays the row out from y on (inside its group box); returns its height.
    int layout(int y);
    void setHint(const QString &hint);

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool e);
    bool Visible() const { return m_visible; }
    void setVisible(bool v);
    int Tag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }
    bool channel2() const { return m_channel2; }
    void setChannel2(bool c) { m_channel2 = c; }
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
    int valTBfirst() const { return m_valTBfirst; }
    int defaultValue() const { return m_default; }

private:
    QLabel *newLabel(const QString &text) const;
    void place(QWidget *w, int left, int width, int height) const;
    void makeResultLabels(bool both);
    QWidget *control() const;
    QList<QWidget *> switchedWidgets() const;
    void installKeyHandler(QWidget *w);
    void changed(QObject *sender) const;
    void setControlState(int state);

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
    int m_valTBfirst = 0;
    Intarray m_valTBB, m_valTBk;
    int m_valCheckT = 0, m_valCheckF = 0;
    QPointer<QLabel> m_caption, m_horzCaption;
    QPointer<components::ElidingLabel> m_chLabel, m_kLabel;
    QList<QPointer<QLabel>> m_mixedcaption;
    form::RowRule m_rule;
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
    // New rows get this tag.
    void setTag(int tag) { m_tag = tag; }

    TButtonLines *makeButtonLines(const QString &title, bool big, const QString &hint);
    QCheckBox *makeCheckbox(const QString &title, const QString &caption, const QString &hint, int tv, int fv);
    TComboBox *makeCombobox(const QString &title, const QString &hint, bool listonly);
    TSpinEdit *makeSpinEdit(const QString &title, const QString &hint, int v, int min, int max);
    TTrackBar *makeTrackbar(const QString &title, const QString &hint, int min, int max, int pos);

    void makeButton(const QString &caption, const QString &hint, int tag, bool isDefault);
    void makeTbCaptionNumber(const QString &firstname, int firstval, bool plus);
    void makeTbCaptionCustom(const Stringarray &c, const Intarray &b, const Intarray &k, bool updown);
    QLabel *makeCaption(const QString &text, bool horz);
    void setBK(float bf, float bs, float kf, float ks);
    void setBK(TFuncBK f);
    void setBoundB(int bbl, int bbh);
    void setBoundK(int kbl, int kbh);
    void setZfw(float zfwf);
    void setZfw(TFunc f);
    void setValFunc(TFuncVal f);
    void setCustomFunc(TFuncCustom f);
    void setAsp(float globalmod, float basismod, float basisasp, float constasp);
    void setAsp(TFuncAsp f);

    // The last row made (nullptr before the first).
    TSectionObj *getObj() const;
    // A row made from the table.
    TSectionObj *makeRow(const form::RowDef &def);
    void reset();
    void resetQuietly();
    // Lays the visible rows out and sets the group box's height.
    void AlignHeight();

    // The number the next group box's name ("gb" + number) gets; one counter
    // for the whole program, so names never repeat.
    static int nextSectionNumber();

private:
    TSectionObj *newRow(const QString &title, const QString &hint);

    QPointer<QGroupBox> m_gb;
    TSectionObjArray m_objects;
    platform::TNotifyEvent m_onChange;
    platform::TMouseWheelEvent m_onMouseWheel;
    platform::TKeyEvent m_onKeyDown;
    int m_tag = 0;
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

    // Row makers: a new row in the last section.
    TButtonLines *makeButtonLines(const QString &title, bool big, const QString &hint);
    QCheckBox *makeCheckbox(const QString &title, const QString &caption, const QString &hint, int tv, int fv);
    TComboBox *makeCombobox(const QString &title, const QString &hint, bool listonly);
    TSpinEdit *makeSpinEdit(const QString &title, const QString &hint, int v, int min, int max);
    TTrackBar *makeTrackbar(const QString &title, const QString &hint, int min, int max, int pos);

    // Additions to the last row of the last section.
    void makeButton(const QString &caption, const QString &hint, int tag, bool isDefault);
    void makeTbCaptionNumber(const QString &firstname, int firstval, bool plus);
    void makeTbCaptionCustom(const Stringarray &c, const Intarray &b, const Intarray &k, bool updown);
    QLabel *makeCaption(const QString &text, bool horz);
    void setBK(float bf, float bs, float kf, float ks);
    void setBK(TFuncBK f);
    void setBoundB(int bbl, int bbh);
    void setBoundK(int kbl, int kbh);
    void setZfw(float zfwf);
    void setZfw(TFunc f);
    void setValFunc(TFuncVal f);
    void setCustomFunc(TFuncCustom f);
    void setAsp(float globalmod, float basismod, float basisasp, float constasp);
    void setAsp(TFuncAsp f);

    TSectionObj *getObj() const;
    TSection *getSec() const;
    // A row made from the table in the last section.
    TSectionObj *makeRow(const form::RowDef &def);

    // The sum over every row of every section, in the order they were made.
    TValues getValues() const;
    // Every row back to its default.
    void Reset();
    // The same without firing the controls' change events.
    void resetQuietly();
    // The state of every row, in the order they were made.
    QList<int> states() const;
    // Puts every row's control into its state (in that order) without
    // firing change events.
    void setStatesQuietly(const QList<int> &states);
    // Shows one view per row (in that order); a section whose rows were
    // shown or hidden is laid out again.
    void apply(const QList<form::RowView> &views);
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
