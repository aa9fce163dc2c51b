#include "frameinfos.h"

#include "platform/paths.h"

TframeInfos::TframeInfos(QWidget *owner)
    : TTavironFrame(owner)
{
    setObjectName(QStringLiteral("TframeInfos"));
}

void TframeInfos::externalKeydown(QObject *, int &, Qt::KeyboardModifiers)
{
}

void TframeInfos::RefreshStyle()
{
}

QString TframeInfos::getJarFile()
{
    return platform::paths::programDir() + QStringLiteral("merithkaden.jar");
}
