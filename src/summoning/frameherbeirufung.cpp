#include "frameherbeirufung.h"

TframeHerbeirufung::TframeHerbeirufung(QWidget *owner)
    : TTavironFrame(owner)
{
    setObjectName(QStringLiteral("TframeHerbeirufung"));
}

void TframeHerbeirufung::externalKeydown(QObject *, int &, Qt::KeyboardModifiers)
{
}

void TframeHerbeirufung::RefreshStyle()
{
}
