#include "application.h"

#include "dialogs.h"
#include "errors.h"

namespace platform {

TavironApplication::TavironApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TavironApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        showException(e);
    } catch (...) {
        showUnknownException();
    }
    return false;
}

void showException(const std::exception &e)
{
    QString text;
    if (const auto *pe = dynamic_cast<const Exception *>(&e))
        text = pe->message();
    else
        text = QString::fromUtf8(e.what());
    text = text.trimmed();
    if (!text.isEmpty() && !text.endsWith(u'.') && !text.endsWith(u'!') && !text.endsWith(u'?'))
        text += u'.';
    dialogs::messageDlg(text, dialogs::MsgType::Error, dialogs::mbOK);
}

void showUnknownException()
{
    dialogs::messageDlg(QStringLiteral("Ein unbekannter Fehler ist aufgetreten."), dialogs::MsgType::Error,
                        dialogs::mbOK);
}

} // namespace platform
