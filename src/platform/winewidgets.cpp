/*
 * Under Wine, suspends a control's painting while its geometry is recomputed, then schedules a
 * repaint.
 */
#include "winewidgets.h"

#include "winefixes.h"

#include <QWidget>

namespace platform {

void wineRecreateWnd(QWidget *control)
{
    if (!isWine() || !control)
        return;
    control->setUpdatesEnabled(false);
    control->updateGeometry();
    control->setUpdatesEnabled(true);
    control->update();
}

} // namespace platform
