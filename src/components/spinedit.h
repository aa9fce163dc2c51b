#pragma once

#include "platform/events.h"

#include <QSpinBox>

// A spin edit for whole numbers. Equal limits mean "no limits": every int can
// be entered. OnChange is called after every change of the value, the
// program's own included. The mouse wheel does not change the value: it goes
// on to the parent, which scrolls.
//
// Numbers are shown without group separators, however large. A number typed
// beyond a limit is kept while it is being typed and held at that limit when
// the edit is left or Enter is pressed, so a value never lands outside the
// range and a typed digit is never lost silently.
class TSpinEdit : public QSpinBox {
    Q_OBJECT

public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    // Sets both limits; with lo == hi the value is free over the whole int range.
    void setLimits(int lo, int hi);

    platform::TNotifyEvent OnChange;

protected:
    void wheelEvent(QWheelEvent *e) override;
    QString textFromValue(int value) const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    // The typed number without prefix and suffix, when the text is a sign and
    // digits only; parsed, and whether it is a number at all (a lone sign is not).
    bool typedNumber(const QString &input, qlonglong &number, bool &complete) const;
};
