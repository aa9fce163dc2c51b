#include "components/spinedit.h"

#include "platform/application.h"

#include <QWheelEvent>

#include <algorithm>
#include <limits>

TSpinEdit::TSpinEdit(QWidget *parent) : QSpinBox(parent)
{
    setLimits(0, 0);
    connect(this, &QSpinBox::valueChanged, this, [this] {
        platform::guarded([this] {
            if (OnChange)
                OnChange(this);
        });
    });
}

void TSpinEdit::setLimits(int lo, int hi)
{
    if (lo == hi)
        setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    else
        setRange(std::min(lo, hi), std::max(lo, hi));
}

void TSpinEdit::wheelEvent(QWheelEvent *e)
try {
    e->ignore();
} catch (...) {
    platform::showCurrentException();
}
