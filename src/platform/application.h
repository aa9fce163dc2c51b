#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace platform {

// The application object. Any exception that escapes an event handler is
// caught here and shown as the platform's error message (the application's
// title, the error's text, one OK button); the program goes on.
class TavironApplication : public QApplication {
    Q_OBJECT
public:
    TavironApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Shows an error the way the platform's default handler does.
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
