#include "components/combobox.h"

#include "platform/application.h"

#include <QAbstractItemModel>
#include <QWheelEvent>

TComboBox::TComboBox(QWidget *parent) : QComboBox(parent)
{
    // QComboBox selects the first item by itself when items arrive in an empty
    // box; put "nothing selected" back afterwards.
    connect(model(), &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this] { m_wasUnselected = currentIndex() < 0; });
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_wasUnselected && currentIndex() >= 0)
            setCurrentIndex(-1);
    });
    connect(this, &QComboBox::activated, this, [this] {
        platform::guarded([this] {
            if (OnChange)
                OnChange(this);
        });
    });
}

void TComboBox::wheelEvent(QWheelEvent *e)
try {
    e->ignore();
} catch (...) {
    platform::showCurrentException();
}
