/*
 * Adapts QSpinBox to the program's spin edit. The constructor starts without limits and passes
 * every valueChanged to OnChange inside platform::guarded. Typed text goes through validate, which
 * keeps a lone sign or an out-of-range number as Intermediate, and through fixup, which clamps
 * such a number to the nearer limit. Both rely on typedNumber to parse.
 */
#include "components/spinedit.h"

#include "platform/application.h"

#include <QWheelEvent>

#include <algorithm>
#include <limits>

TSpinEdit::TSpinEdit(QWidget *parent) : QSpinBox(parent)
{
    // Equal limits mean the whole int range.
    setLimits(0, 0);
    setGroupSeparatorShown(false);
    connect(this, &QSpinBox::valueChanged, this, [this] {
        platform::guarded([this] {
            if (OnChange)
                OnChange(this);
        });
    });
}

void TSpinEdit::setLimits(int lo, int hi)
{
    // For example, (5,5) frees the range, while (10,1) is put in order as 1 to 10.
    if (lo == hi)
        setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    else
        setRange(std::min(lo, hi), std::max(lo, hi));
}

void TSpinEdit::wheelEvent(QWheelEvent *e)
try {
    // The wheel event is ignored so that it goes on to the parent.
    e->ignore();
} catch (...) {
    platform::showCurrentException();
}

QString TSpinEdit::textFromValue(int value) const
{
    // QSpinBox leaves the separators in the smallest int ("-2.147.483.648").
    QLocale l = locale();
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l.toString(value);
}

bool TSpinEdit::typedNumber(const QString &input, qlonglong &number, bool &complete) const
{
    QString text = input;
    if (!prefix().isEmpty() && text.startsWith(prefix()))
        text.remove(0, prefix().size());
    if (!suffix().isEmpty() && text.endsWith(suffix()))
        text.chop(suffix().size());
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    const QChar sign = text.front();
    // The sign is accepted both in the locale's form and as ASCII.
    const bool hasSign = sign == locale().negativeSign().front() || sign == locale().positiveSign().front()
                         || sign == u'-' || sign == u'+';
    const QStringView digits = QStringView(text).mid(hasSign ? 1 : 0);
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    // A lone sign is not complete and leaves number at 0.
    complete = !digits.isEmpty();
    number = 0;
    if (complete) {
        bool ok = false;
        // Parsing as qlonglong lets values beyond int be seen and clamped. A number too large even
        // for qlonglong fails the parse and returns false.
        number = digits.toLongLong(&ok);
        if (!ok)
            return false;
        if (sign == locale().negativeSign().front() || sign == u'-')
            number = -number;
    }
    return true;
}

QValidator::State TSpinEdit::validate(QString &input, int &pos) const
{
    const QValidator::State state = QSpinBox::validate(input, pos);
    if (state != QValidator::Invalid)
        return state;
    // A sign, or a number beyond a limit: kept for now, held at the limit
    // when the edit is left (fixup).
    qlonglong n = 0;
    bool complete = false;
    // For example, with range 0 to 100, "250" and "-" become Intermediate, while text containing
    // letters stays Invalid.
    if (typedNumber(input, n, complete) && (!complete || n < minimum() || n > maximum()))
        return QValidator::Intermediate;
    return state;
}

void TSpinEdit::fixup(QString &input) const
{
    qlonglong n = 0;
    bool complete = false;
    if (typedNumber(input, n, complete) && complete && (n < minimum() || n > maximum())) {
        // Continuing the example, "250" becomes prefix + "100" + suffix.
        input = prefix() + textFromValue(int(std::clamp<qlonglong>(n, minimum(), maximum()))) + suffix();
        return;
    }
    QSpinBox::fixup(input);
}
