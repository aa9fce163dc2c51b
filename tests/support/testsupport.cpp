#include "testsupport.h"

#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QFile>
#include <gmock/gmock.h>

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

int runAllTests(int &argc, char **argv)
{
    QTemporaryDir userDir;
    platform::paths::setUserDataDir(userDir.path());

    // A dialog a test did not expect is answered with its first button.
    platform::dialogs::setInterceptor([](const platform::dialogs::Request &r) {
        if (r.buttons & platform::dialogs::mbOK)
            return int(platform::dialogs::mrOk);
        if (r.buttons & platform::dialogs::mbYes)
            return int(platform::dialogs::mrYes);
        return int(platform::dialogs::mrCancel);
    });

    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace testsupport
