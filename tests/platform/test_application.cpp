#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "widgettestsupport.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define TAVIRON_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVIRON_LEAK_CHECKS 1
#endif
#endif
#ifdef TAVIRON_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

using namespace platform;

namespace {

// A widget whose key handler fails, as a handler with a bug would; once
// with the catch at its own boundary, once without.
class GuardedWidget : public QWidget {
protected:
    void keyPressEvent(QKeyEvent *) override
    try {
        throw EConvertError(QStringLiteral("'abc' ist kein gültiger Integerwert"));
    } catch (...) {
        showCurrentException();
    }
};

class UnguardedWidget : public QWidget {
protected:
    void keyPressEvent(QKeyEvent *) override { throw EConvertError(QStringLiteral("'xyz' ist kein gültiger Integerwert")); }
};

TEST(ErrorHandler, HandlersReportWhatTheyRaiseAndTheLastResortStaysQuiet)
{
    dialogs::ScopedDialogRecorder rec;
    QStringList lastResort;
    const auto previous = setLastResortHook([&](const QString &m) { lastResort << m; });

    GuardedWidget guardedWidget;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_NO_THROW(QApplication::sendEvent(&guardedWidget, &key));
    guarded([] { throw std::runtime_error("disk full"); });
    EXPECT_TRUE(lastResort.isEmpty());

    // A handler without its own catch: the application object reports it
    // all the same, and tells the hook.
    UnguardedWidget unguarded;
    {
#ifdef TAVIRON_LEAK_CHECKS
        // The exception unwinds through Qt's frames, which are built without
        // cleanups, and leaves a block of Qt's behind. That is why handlers
        // catch at their own boundary; here it is done on purpose.
        __lsan::ScopedDisabler leftBehindByTheUnwinding;
#endif
        EXPECT_NO_THROW(QApplication::sendEvent(&unguarded, &key));
    }
    setLastResortHook(previous);
    EXPECT_EQ(lastResort, QStringList{"'xyz' ist kein gültiger Integerwert"});

    ASSERT_EQ(rec.requests.size(), 3);
    EXPECT_EQ(rec.requests[0].type, dialogs::MsgType::Error);
    EXPECT_EQ(rec.requests[0].text, QStringLiteral("'abc' ist kein gültiger Integerwert."));
    EXPECT_EQ(rec.requests[1].text, QStringLiteral("disk full."));
    EXPECT_EQ(rec.requests[2].text, QStringLiteral("'xyz' ist kein gültiger Integerwert."));
}

TEST(Dialogs, RealDialogHasGermanButtonsAndPlainText)
{
    auto previous = dialogs::setInterceptor({});
    QStringList captions;
    QString title;
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        format = box->textFormat();
        title = box->windowTitle();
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
    EXPECT_EQ(title, QStringLiteral("Update"));
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"&Ja", "&Nein"}));
}

// A message box is wide enough for a window manager to show its whole title,
// also with a short text; Enter still answers it, and the window below keeps
// its focus where the user was.
TEST(Dialogs, MessageBoxesAreWideEnoughForTheirTitle)
{
    struct Case {
        const char *title; // empty: the application's title
        const char *text;
        dialogs::MsgType type;
    };
    QWidget window;
    auto *edit = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    auto previous = dialogs::setInterceptor({});
    for (const Case c :
         {Case{"", "Name ist leer!", dialogs::MsgType::Custom}, Case{"Fehler", "x", dialogs::MsgType::Error},
          Case{"Information", "Es gibt keine unbekannten Einträge. Starten Sie den Vorgang. ",
               dialogs::MsgType::Information}}) {
        QString title;
        int width = 0;
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            width = box->width();
            QTest::keyClick(box, Qt::Key_Return);
        });
        const QString text = QString::fromUtf8(c.text);
        const int r = *c.title
                          ? dialogs::taskMessageDlg(QString::fromUtf8(c.title), text, c.type, dialogs::mbOK, &window)
                          : dialogs::messageDlg(text, c.type, dialogs::mbOK, &window);
        EXPECT_EQ(r, dialogs::mrOk) << c.text;
        EXPECT_EQ(title, *c.title ? QString::fromUtf8(c.title) : QStringLiteral("Taviron"));
        EXPECT_GE(width, testsupport::titleWidthNeeded(title)) << c.text;
        EXPECT_EQ(window.focusWidget(), edit) << c.text;
    }
    dialogs::setInterceptor(std::move(previous));
    // The window manager activates the window again: its keys reach the edit.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.windowHandle(), Qt::Key_O);
    QTest::keyClick(window.windowHandle(), Qt::Key_K);
    EXPECT_EQ(edit->text(), QStringLiteral("ok"));
}

// Captions are exactly the program's texts: a message without a title of its
// own shows the application's title, and no display name is set that a
// desktop would append to every caption (" — Taviron").
// Qt's own texts (the file dialog's columns, the edit fields' context menu)
// are German like the rest of the interface; Qt Network's stay English.
TEST(Dialogs, QtsOwnTextsAreGerman)
{
    EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Size"), QStringLiteral("Größe"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("Einf&ügen"));
    // The updater's error texts, which come from Qt Network, stay English.
    EXPECT_EQ(QCoreApplication::translate("QAbstractSocket", "Connection refused"),
              QStringLiteral("Connection refused"));
    EXPECT_EQ(QCoreApplication::translate("QHostInfoAgent", "Host not found"), QStringLiteral("Host not found"));
}

TEST(Dialogs, CaptionsStandAlone)
{
    auto previous = dialogs::setInterceptor({});
    QString title;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        box->close();
    });
    dialogs::showMessage(QStringLiteral("modules="));
    dialogs::setInterceptor(std::move(previous));
    EXPECT_EQ(title, QStringLiteral("Taviron"));

    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    QCoreApplication::setApplicationName(name);
}

} // namespace

// The forms' font asks for the family Qt itself takes for "Tahoma": Tahoma
// where it is installed, else the first installed stand-in; every style and
// size of it is then that family, drawn alike.
TEST(FormFont, IsTheFamilyQtTakesForTahoma)
{
    const QString family = platform::formFontFamily();
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(13);
    QFont asked(family);
    asked.setPixelSize(13);
    EXPECT_EQ(QFontInfo(asked).family(), QFontInfo(tahoma).family());
    if (!QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive)) {
        ASSERT_FALSE(QFont::substitutes(QStringLiteral("Tahoma")).isEmpty());
        EXPECT_TRUE(QFont::substitutes(QStringLiteral("Tahoma")).contains(family));
    }
    for (bool italic : {false, true}) {
        for (bool bold : {false, true}) {
            QFont a = asked, t = tahoma;
            a.setItalic(italic);
            t.setItalic(italic);
            a.setBold(bold);
            t.setBold(bold);
            EXPECT_EQ(QFontInfo(a).family(), QFontInfo(t).family()) << italic << bold;
            EXPECT_EQ(QFontInfo(a).styleName(), QFontInfo(t).styleName()) << italic << bold;
        }
    }
}
