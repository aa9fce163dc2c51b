/*
 * Gives tab pages a default size, strong focus, and do-nothing or yes defaults for the hooks.
 */
#include "tavironframe.h"

TTavironFrame::TTavironFrame(QWidget *owner)
    : QFrame(owner)
{
    resize(320, 240);
    setFocusPolicy(Qt::StrongFocus);
}

void TTavironFrame::switchedTo()
{
}

bool TTavironFrame::mayClose()
{
    return true;
}
