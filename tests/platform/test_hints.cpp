/*
 * Checks that platform::setHint keeps a hint that platform::hint returns unchanged. It also checks
 * that the label's tool tip, read as its markup would display, gives back the original characters,
 * including markup signs and line breaks.
 */
#include "platform/hints.h"

#include <QLabel>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// What a tool tip shows for the text (markup rendered, or the text itself).
QString shown(const QString &toolTip)
{
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    QTextDocument d;
    d.setHtml(toolTip);
    return d.toPlainText();
}

TEST(Hints, AreShownAsPlainTextWithTheirLineBreaks)
{
    const QString cases[] = {
        QStringLiteral("Zauberkreide erleichtert die Proben je nach Qualität. "),
        QStringLiteral("Name: <b>Zant</b> & Co"),
        QStringLiteral("Zeile eins \r\nZeile zwei"),
    };
    for (const QString &hint : cases) {
        QLabel l;
        platform::setHint(&l, hint);
        EXPECT_EQ(platform::hint(&l), hint);
        QString expected = hint;
        // The displayed text has single line feeds, so a CRLF pair in the hint is expected back as
        // one LF.
        expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        EXPECT_EQ(shown(l.toolTip()), expected) << hint.toStdString();
    }
}

} // namespace
