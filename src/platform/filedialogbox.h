#pragma once

#include "filedialogs.h"

namespace platform::dialogs {

// Shows the request as Qt's own file dialog (which follows the program's
// visual style), modal over parent or the active window, with German texts.
FileAnswer showFileDialog(const FileRequest &request, QWidget *parent);

} // namespace platform::dialogs
