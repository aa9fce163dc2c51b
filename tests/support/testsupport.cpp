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

    // A dialog that no test expected (with a ScopedDialogRecorder) fails the
    // test that caused it; it is answered with its first button so that the
    // test can run to its end and report everything else as well.
    platform::dialogs::setInterceptor([](const platform::dialogs::Request &r) {
        ADD_FAILURE() << "Unexpected dialog \"" << r.title.toStdString() << "\": " << r.text.toStdString();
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
