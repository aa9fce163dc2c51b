/*
 * Stores the error classes' messages, parses integers in the Windows toolkit's format, and shows
 * caught errors as error dialogs through the dialog module. strToInt and strToIntDef are thin
 * wrappers over tryStrToInt.
 */
#include "errors.h"

#include "dialogs.h"

namespace platform {

// m_message is declared before m_utf8, so it is already set when it is encoded here. The UTF-8
// copy lives as long as the exception, which keeps the pointer from what() valid.
Exception::Exception(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{
}

bool tryStrToInt(const QString &text, int &value)
{
    QString s = text;
    bool negative = false;
    int pos = 0;
    // Only spaces are skipped, so a leading tab or any trailing blank makes the text invalid.
    while (pos < s.size() && s[pos] == u' ')
        ++pos;
    if (pos < s.size() && (s[pos] == u'-' || s[pos] == u'+')) {
        negative = s[pos] == u'-';
        ++pos;
    }
    int base = 10;
    if (pos < s.size() && s[pos] == u'$') {
        base = 16;
        ++pos;
    } else if (pos + 1 < s.size() && s[pos] == u'0' && (s[pos + 1] == u'x' || s[pos + 1] == u'X')) {
        base = 16;
        pos += 2;
    }
    // A text that ends after the sign or prefix, such as "-" or "$", is rejected.
    if (pos >= s.size())
        return false;
    qint64 acc = 0;
    for (; pos < s.size(); ++pos) {
        const QChar c = s[pos];
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c.unicode() - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        else
            return false;
        acc = acc * base + digit;
        // Hexadecimal may use the full 32 bits (as Windows allows);
        // decimal must stay within the signed range.
        const qint64 limit = base == 16 ? 0xFFFFFFFFLL : (negative ? 2147483648LL : 2147483647LL);
        // Because this is checked after every digit, acc is at most 0xFFFFFFFF before the next
        // multiply and cannot overflow. "-2147483648" passes against the limit 2147483648.
        if (acc > limit)
            return false;
    }
    // Computed wide, then brought into 32 bits: a hexadecimal text may name
    // the full 32-bit pattern ("$FFFFFFFF" is -1, "-$80000000" the lowest int).
    const qint64 wide = negative ? -acc : acc;
    value = static_cast<int>(static_cast<quint32>(static_cast<quint64>(wide) & 0xFFFFFFFFu));
    return true;
}

void showException(const std::exception &e)
{
    QString text;
    if (const auto *pe = dynamic_cast<const Exception *>(&e))
        text = pe->message();
    else
        text = QString::fromUtf8(e.what());
    text = text.trimmed();
    // For example, "Datei fehlt" becomes "Datei fehlt.", "Fertig!" stays as it is, and an empty
    // text stays empty.
    if (!text.isEmpty() && !text.endsWith(u'.') && !text.endsWith(u'!') && !text.endsWith(u'?'))
        text += u'.';
    dialogs::messageDlg(text, dialogs::MsgType::Error, dialogs::mbOK);
}

void showUnknownException()
{
    dialogs::messageDlg(QStringLiteral("Ein unbekannter Fehler ist aufgetreten."), dialogs::MsgType::Error,
                        dialogs::mbOK);
}

void showCurrentException() noexcept
{
    try {
        // Rethrowing the exception in flight is how its type is found, so this must run inside a
        // catch clause. The inner try blocks keep an error raised while showing from leaving a
        // noexcept function, which would end the program.
        throw;
    } catch (const std::exception &e) {
        try {
            showException(e);
        } catch (...) {
        }
    } catch (...) {
        try {
            showUnknownException();
        } catch (...) {
        }
    }
}

int strToInt(const QString &text)
{
    int v = 0;
    if (!tryStrToInt(text, v))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
    return v;
}

int strToIntDef(const QString &text, int def)
{
    int v = 0;
    return tryStrToInt(text, v) ? v : def;
}

} // namespace platform
