#include "framegeister.h"

TframeGeister::TframeGeister(QWidget *owner)
    : TTavironFrame(owner)
{
    setObjectName(QStringLiteral("TframeGeister"));
}

void TframeGeister::externalKeydown(QObject *, int &, Qt::KeyboardModifiers)
{
}

void TframeGeister::RefreshStyle()
{
}
