// The main program of every test program with widgets: an offscreen
// application object, and a request to end the program only sets its flag.
#include "platform/application.h"
#include "testsupport.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::TavironApplication app(argc, argv);
    platform::setTerminateAction({});
    // An exception that escapes a handler's own catch fails the test.
    platform::setLastResortHook([](const QString &what) {
        ADD_FAILURE() << "An exception escaped an event handler: " << what.toStdString();
    });
    return testsupport::runAllTests(argc, argv);
}
