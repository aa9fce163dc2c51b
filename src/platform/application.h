#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace platform {

// The application object. Any exception that escapes an event handler is
// caught here and shown as a Windows program shows an unhandled error (the application's
// title, the error's text, one OK button); the program goes on.
class TavironApplication : public QApplication {
    Q_OBJECT
public:
    TavironApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Asks the application to end: the message loop ends when it takes the
// request, also when the request comes before the loop runs (main checks
// terminateRequested() before it enters the loop).
void requestTerminate();
bool terminateRequested();
// What a request does besides setting the flag; by default the loop is
// asked to quit. Tests set an empty action and reset the flag.
void setTerminateAction(std::function<void()> action);
void resetTerminateRequest();

// How long a hint (tool tip) stays before it hides by itself, for every
// widget of the application that sets no time of its own; 0 leaves Qt's
// default.
void setHintHidePause(int ms);
int hintHidePause();

// Shows an error the way the default handler of a Windows program does.
void showException(const std::exception &e);
void showUnknownException();

// Runs f and reports whatever it throws, for code that runs outside the
// event loop's handler (start-up steps, callbacks from threads).
template <class F>
void guarded(F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        showException(e);
    } catch (...) {
        showUnknownException();
    }
}

} // namespace platform
