#include "testsupport.h"

#include <QFile>
#include <QWidget>

namespace testsupport {

TempDir::TempDir() = default;

QString TempDir::write(const QString &name, const QByteArray &content) const
{
    const QString f = file(name);
    QFile out(f);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(content);
    return f;
}

QByteArray readFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString fixture(const QString &name)
{
    return QStringLiteral(TAVIRON_FIXTURES_DIR "/") + name;
}

QImage grab(QWidget *w)
{
    return w->grab().toImage();
}

} // namespace testsupport
