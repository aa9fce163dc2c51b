// The main program of every test program with widgets: an offscreen
// application object, a request to end the program only sets its flag, and
// the program's shared state (options, database) starts empty in every test.
#include "core/globals.h"
#include "platform/application.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace {

// Frees the options and the database a test made, so that the next test
// starts without them.
class ResetGlobals : public testing::EmptyTestEventListener {
public:
    explicit ResetGlobals(core::Globals &globals) : m_globals(globals) {}
    void OnTestEnd(const testing::TestInfo &) override { m_globals.reset(); }

private:
    core::Globals &m_globals;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::TavironApplication app(argc, argv);
    platform::setTerminateAction({});
    core::Globals globals;
    testing::UnitTest::GetInstance()->listeners().Append(new ResetGlobals(globals));
    // An exception that escapes a handler's own catch fails the test.
    platform::setLastResortHook([](const QString &what) {
        ADD_FAILURE() << "An exception escaped an event handler: " << what.toStdString();
    });
    return testsupport::runAllTests(argc, argv);
}
