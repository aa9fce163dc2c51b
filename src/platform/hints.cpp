#include "platform/hints.h"

#include <QTextDocument>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {
const char *const kHintProperty = "taviron_hint";
}

QString hintToolTip(const QString &hint)
{
    QString text = hint;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!Qt::mightBeRichText(text))
        return text;
    // Qt would take it for markup: hand it over escaped, blanks and breaks kept.
    return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

void setHint(QWidget *w, const QString &hint)
{
    if (!w)
        return;
    w->setProperty(kHintProperty, hint);
    w->setToolTip(hintToolTip(hint));
}

QString hint(const QWidget *w)
{
    return w ? w->property(kHintProperty).toString() : QString();
}

} // namespace platform
