#pragma once

#include "platform/errors.h"

#include <QApplication>
#include <exception>
#include <functional>

namespace platform {

// The application object. Every event handler and slot catches what it
// raises at its own boundary and shows it as a Windows program shows an error
// (the application's title, the error's text, one OK button), since an
// exception unwinding through Qt's own frames is undefined behaviour:
//
//     void TFoo::keyPressEvent(QKeyEvent *e)
//     try {
//         ...
//     } catch (...) {
//         platform::showCurrentException();
//     }
//
// or, for a slot, its body in platform::guarded. notify catches what escapes
// anyway as the last resort, reports it the same way and tells the
// last-resort hook (the tests fail on it); it should never fire.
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
// asked to quit. Tests set an empty action and reset the flag. Returns the
// action set before.
std::function<void()> setTerminateAction(std::function<void()> action);
void resetTerminateRequest();

// The family the forms' font asks for: Tahoma where it is installed, else
// the first installed of its stand-ins (the substitutes the application
// sets), which is the family Qt itself takes for "Tahoma". Asking for it by
// name spares Qt its search for a missing family's fallbacks each time a new
// size or style of the font is first drawn. Tahoma when none is installed.
QString formFontFamily();

// How long a hint (tool tip) stays before it hides by itself, for every
// widget of the application that sets no time of its own; 0 leaves Qt's
// default.
void setHintHidePause(int ms);
int hintHidePause();

// Called with the error's text when an exception reached the application
// object past every handler's own catch (a handler without one). An empty
// function removes the hook; returns the hook set before.
std::function<void(const QString &)> setLastResortHook(std::function<void(const QString &)> hook);

} // namespace platform
