// The main program of every test program: an offscreen application object,
// a private per-user folder, and message dialogs that never block.
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::TavironApplication app(argc, argv);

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

    // A request to end the program only sets its flag in tests.
    platform::setTerminateAction({});

    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
