#include "application.h"

#include "dialogs.h"
#include "errors.h"
#include "filedialogbox.h"
#include "messagebox.h"
#include "styles.h"

#include <QFont>
#include <QFontDatabase>

#include <QHelpEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QToolTip>
#include <QTranslator>
#include <QWidget>

#include <utility>

namespace platform {

namespace {

// Qt's German texts for what the windows show. The messages of Qt Network
// stay English: they are the updater's error texts, which reach the user
// after a German lead-in.
class WidgetTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        static const char *const network[] = {"QAbstractSocket",
                                              "QNativeSocketEngine",
                                              "QNetwork",
                                              "QHttp",
                                              "QHostInfo",
                                              "QSsl",
                                              "QSocks5",
                                              "QTcp",
                                              "QUdp",
                                              "QLocalSocket",
                                              "QDns",
                                              "QAuthenticator"};
        const QByteArrayView c(context ? context : "");
        for (const char *prefix : network)
            if (c.startsWith(prefix))
                return {};
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }
};

} // namespace

TavironApplication::TavironApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // The application's title, which message boxes without a title of their
    // own show. No display name is set: desktops would append it to every
    // window's caption, and the captions stand alone.
    setApplicationName(QStringLiteral("Taviron"));
    // Until a visual style is chosen the interface has the unstyled
    // Windows look ("Windows"), drawn the way the styles draw it.
    TStyleManager::setStyle(QStringLiteral("Windows"));
    // The forms are laid out for Tahoma; where it is missing, a font of
    // similar width keeps the labels from running into their values.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    // Qt's own texts (the file dialog's columns and menus, the context menu
    // of edit fields) in German, like the rest of the interface.
    auto *qtTexts = new WidgetTexts(this);
    if (qtTexts->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
    dialogs::setPresenter(&dialogs::showMessageBox);
    dialogs::setFilePresenter(&dialogs::showFileDialog);
}

namespace {

std::function<void(const QString &)> &lastResortHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

} // namespace

bool TavironApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        if (lastResortHook())
            lastResortHook()(QString::fromUtf8(e.what()));
        showException(e);
    } catch (...) {
        if (lastResortHook())
            lastResortHook()(QString());
        showUnknownException();
    }
    return false;
}

std::function<void(const QString &)> setLastResortHook(std::function<void(const QString &)> hook)
{
    std::function<void(const QString &)> previous = std::move(lastResortHook());
    lastResortHook() = std::move(hook);
    return previous;
}

namespace {

bool g_terminateRequested = false;

std::function<void()> &terminateAction()
{
    static std::function<void()> action = [] {
        if (QCoreApplication::instance())
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    };
    return action;
}

// Shows the hints of widgets without a time of their own for the pause set.
class HintPauseFilter : public QObject {
public:
    int pause = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || pause <= 0 || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (w->toolTipDuration() > 0 || w->toolTip().isEmpty())
            return false;
        const auto *he = static_cast<QHelpEvent *>(event);
        QToolTip::showText(he->globalPos(), w->toolTip(), w, {}, pause);
        return true;
    }
};

HintPauseFilter *hintFilter()
{
    static QPointer<HintPauseFilter> filter;
    if (!filter && QCoreApplication::instance()) {
        filter = new HintPauseFilter;
        filter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
    return filter;
}

} // namespace

void requestTerminate()
{
    g_terminateRequested = true;
    if (terminateAction())
        terminateAction()();
}

bool terminateRequested()
{
    return g_terminateRequested;
}

std::function<void()> setTerminateAction(std::function<void()> action)
{
    return std::exchange(terminateAction(), std::move(action));
}

void resetTerminateRequest()
{
    g_terminateRequested = false;
}

QString formFontFamily()
{
    // Looked up once: the list of installed families is long, and every
    // window and combatant panel asks.
    static const QString family = [] {
        const QString tahoma = QStringLiteral("Tahoma");
        const QStringList installed = QFontDatabase::families();
        QStringList wanted{tahoma};
        wanted += QFont::substitutes(tahoma);
        for (const QString &f : std::as_const(wanted))
            if (installed.contains(f, Qt::CaseInsensitive))
                return f;
        return tahoma;
    }();
    return family;
}

void setHintHidePause(int ms)
{
    if (HintPauseFilter *f = hintFilter())
        f->pause = ms;
}

int hintHidePause()
{
    HintPauseFilter *f = hintFilter();
    return f ? f->pause : 0;
}

} // namespace platform
