#include "advedit.h"

TAdvEdit::TAdvEdit(QWidget *parent)
    : QLineEdit(parent)
{
}
