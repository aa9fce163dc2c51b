#pragma once

#include <QString>

class QWidget;

namespace platform {

// Hints are plain text: a hint that happens to look like markup is shown as
// it was written, and CR LF breaks the line as everywhere else.
// The text a tool tip needs to show the hint as it is.
QString hintToolTip(const QString &hint);

// Gives the widget the hint (its tool tip); hint() reads it back as it was set.
void setHint(QWidget *w, const QString &hint);
QString hint(const QWidget *w);

} // namespace platform
