#include "framekampf.h"

TframeKampf::TframeKampf(QWidget *owner)
    : TTavironFrame(owner)
{
    setObjectName(QStringLiteral("TframeKampf"));
}

void TframeKampf::externalKeydown(QObject *, int &, Qt::KeyboardModifiers)
{
}

void TframeKampf::RefreshStyle()
{
}
