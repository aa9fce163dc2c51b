#pragma once

#include <QString>
#include <QByteArray>
#include <exception>
#include <type_traits>
#include <utility>

namespace platform {

// Base of every error the program raises itself. Carries a user-facing
// (German) message; what() gives it as UTF-8.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A folder or file operation failed (create, read, write, rename, delete).
class EInOutError : public Exception {
public:
    using Exception::Exception;
};

// A text could not be converted into a number (or another value).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// An XML file could not be read or written, or is not well-formed.
class EXmlError : public Exception {
public:
    using Exception::Exception;
};

// The style manager was asked for a visual style it does not know.
class EStyleError : public Exception {
public:
    using Exception::Exception;
};

// Shows an error the way the default handler of a Windows program does: the
// application's title, the error's text ending in a full stop, one OK button.
void showException(const std::exception &e);
void showUnknownException();
// Shows the exception being handled; for the catch clause at the boundary of
// an event handler or slot (see TavironApplication).
void showCurrentException() noexcept;

// Runs f and reports whatever it throws: the body of a slot, a callback or a
// start-up step, so that nothing it raises unwinds through Qt's own frames.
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

// The same for a handler that gives a result (an event filter's "handled"):
// f's result, or onError when f raised and the error was shown.
template <class F, class R>
R guarded(F &&f, R onError)
{
    try {
        return f();
    } catch (const std::exception &e) {
        showException(e);
    } catch (...) {
        showUnknownException();
    }
    return onError;
}

namespace detail {
// Calls the slot with the signal's arguments, or without when it takes none.
// A template of its own: a call with no arguments written inside the slot's
// lambda would not depend on its arguments, and clang would check it even
// where it is not taken.
template <class F, class... A>
void callSlot(const F &f, A &&...args)
{
    if constexpr (std::is_invocable_v<const F &, A...>)
        f(std::forward<A>(args)...);
    else
        f();
}
} // namespace detail

// A slot or event callback whose body runs through guarded():
//     connect(button, &QPushButton::clicked, this, platform::guardedSlot([this] { OkClick(); }));
//     list->OnKeyDown = platform::guardedSlot([this](QObject *, int &key, Qt::KeyboardModifiers) { ... });
// The body takes all of the signal's arguments (references stay references)
// or none.
template <class F>
auto guardedSlot(F f)
{
    return [f = std::move(f)](auto &&...args) {
        guarded([&] { detail::callSlot(f, std::forward<decltype(args)>(args)...); });
    };
}

// The Windows toolkit's string-to-integer conversion: leading blanks and a sign
// are allowed, trailing characters are not; hexadecimal is written with
// "$" or "0x".
// Raises EConvertError with the German conversion message for anything else.
int strToInt(const QString &text);
// Like strToInt, but returns def instead of raising.
int strToIntDef(const QString &text, int def);
bool tryStrToInt(const QString &text, int &value);

// The Windows toolkit's Trim: removes blanks and control characters
// (everything up to U+0020) at both ends.
inline QString trimBlanks(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

} // namespace platform
