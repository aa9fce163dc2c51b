#include "frameinvocatio.h"

TframeInvocatio::TframeInvocatio(QWidget *owner)
    : TTavironFrame(owner)
{
    setObjectName(QStringLiteral("TframeInvocatio"));
}

void TframeInvocatio::externalKeydown(QObject *, int &, Qt::KeyboardModifiers)
{
}

void TframeInvocatio::RefreshStyle()
{
}
