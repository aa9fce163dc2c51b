#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errors.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A widget whose key handler fails, as a handler with a bug would.
class ThrowingWidget : public QWidget {
protected:
    void keyPressEvent(QKeyEvent *) override { throw EConvertError(QStringLiteral("'abc' ist kein gültiger Integerwert")); }
};

TEST(ErrorHandler, ReportsWhatEscapesAnEventHandler)
{
    dialogs::ScopedDialogRecorder rec;
    ThrowingWidget w;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_NO_THROW(QApplication::sendEvent(&w, &key));
    ASSERT_EQ(rec.requests.size(), 1);
    EXPECT_EQ(rec.requests[0].type, dialogs::MsgType::Error);
    EXPECT_EQ(rec.requests[0].text, QStringLiteral("'abc' ist kein gültiger Integerwert."));

    guarded([] { throw std::runtime_error("disk full"); });
    ASSERT_EQ(rec.requests.size(), 2);
    EXPECT_EQ(rec.requests[1].text, QStringLiteral("disk full."));
}

TEST(Dialogs, RealDialogHasGermanButtonsAndPlainText)
{
    auto previous = dialogs::setInterceptor({});
    QStringList captions;
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        format = box->textFormat();
        for (QAbstractButton *b : box->buttons())
            captions << b->text();
        for (QAbstractButton *b : box->buttons())
            if (b->text() == u"&Nein")
                b->click();
    });
    const int r = dialogs::taskMessageDlg(QStringLiteral("Update"), QStringLiteral("<b>Jetzt installieren?</b>"),
                                          dialogs::MsgType::Confirmation, dialogs::mbYesNo);
    dialogs::setInterceptor(std::move(previous));
    EXPECT_EQ(r, dialogs::mrNo);
    EXPECT_EQ(format, Qt::PlainText);
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"&Ja", "&Nein"}));
}

} // namespace
