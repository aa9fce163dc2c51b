#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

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

// The platform's string-to-integer conversion: leading blanks and a sign
// are allowed, trailing characters are not; hexadecimal is written with
// "$" or "0x".
// Raises EConvertError with the German conversion message for anything else.
int strToInt(const QString &text);
// Like strToInt, but returns def instead of raising.
int strToIntDef(const QString &text, int def);
bool tryStrToInt(const QString &text, int &value);

} // namespace platform
