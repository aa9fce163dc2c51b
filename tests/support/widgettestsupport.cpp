#include "widgettestsupport.h"

#include <QWidget>

namespace testsupport {

QImage grab(QWidget *w)
{
    return w->grab().toImage();
}

} // namespace testsupport
