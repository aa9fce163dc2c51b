#pragma once

#include <QImage>

class QWidget;

namespace testsupport {

// Renders a widget (and its children) into an image of its size.
QImage grab(QWidget *w);

} // namespace testsupport
