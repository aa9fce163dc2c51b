/*
 * Prepares the program before its main window and decides whether this run may start at all.
 * loadOptionsAndStyle creates the global options, connects them to the style manager, reads the
 * stored options and switches the style. readCommandLine turns the parameters into
 * StartParameters, which feed startedByTheProgram and, through it, claimUserFolder and its
 * instance lock. The raised copy does none of this: isElevatedCopy detects it, and
 * storeElevatedSettings writes its parameters into "cfg.ini" and yields the exit code.
 */
#include "startup.h"

#include "core/options.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/instancelock.h"
#include "platform/paths.h"
#include "platform/styles.h"

#include <chrono>

void connectStyleManager(TOptions &o)
{
    o.activeStyleName = [] { return platform::TStyleManager::activeStyleName(); };
    o.setStyle = [](const QString &name) { platform::TStyleManager::setStyle(name); };
}

void loadOptionsAndStyle()
{
    connectStyleManager(core::Globals::current().newOptions());
    // Set before load, so a stored file without a style name keeps this one.
    options->stylename = QStringLiteral("Golden Graphite 2");
    platform::guarded([] { options->load(); });
    // The whole name is compared in lower case, so "Golden Graphite" and "GOLDEN GRAPHITE" both
    // become "... 2", while "Golden Graphite 2" stays as it is.
    if (options->stylename.toLower() == u"golden graphite")
        options->stylename += QStringLiteral(" 2");
    // "Windows", "WINDOWS" and the like skip trySetStyle, so the interface keeps its unstyled
    // look.
    if (options->stylename.toLower() != u"windows")
        platform::TStyleManager::trySetStyle(options->stylename);
}

namespace {

// Whether the parameter starts with the prefix, ignoring case.
bool hasPrefix(const QString &param, const QString &prefix)
{
    // A parameter shorter than the prefix is returned whole by left and then differs in length, so
    // it never matches; "-CHANNEL=beta" does match "-channel=".
    return param.left(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

// The whole parameter must match, so "-modules" counts while "-modules=5" or "-channelforce2" do
// not.
bool isParameter(const QString &param, const QString &name)
{
    return param.compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

StartParameters readCommandLine(const QStringList &params)
{
    StartParameters r;
    for (const QString &p : params) {
        if (hasPrefix(p, QStringLiteral("-channel="))) {
            // 9 is the length of "-channel=", and at most 1024 characters are kept:
            // "-channel=beta" gives "beta".
            r.channel = p.mid(9, 1024);
        } else if (isParameter(p, QStringLiteral("-channelforce"))) {
            r.channelForce = true;
        } else if (hasPrefix(p, QStringLiteral("-updatefrom="))) {
            // 12 is the length of "-updatefrom=", and at most 255 characters are kept.
            r.updateFrom = p.mid(12, 255);
            // Set even for a bare "-updatefrom=", which leaves updateFrom empty.
            r.updateFromGiven = true;
        } else if (hasPrefix(p, QStringLiteral("-modules="))) {
            // 9 is the length of "-modules="; a bare "-modules=" leaves modules empty, the same as
            // not given.
            r.modules = p.mid(9, 1024);
        } else if (isParameter(p, QStringLiteral("-modules"))) {
            ++r.listModules;
        }
    }
    return r;
}

bool startedByTheProgram(const StartParameters &p)
{
    return p.updateFromGiven || p.channelForce || !p.modules.isEmpty();
}

bool claimUserFolder(platform::InstanceLock &lock, const StartParameters &p)
{
    using Result = platform::InstanceLock::Result;
    // The copy that made this start gives the folder up when it asks to end.
    constexpr std::chrono::milliseconds kHandOver{10000};
    // Only a start the program made waits, up to 10 seconds; any other start does not wait at all.
    switch (lock.acquire(startedByTheProgram(p) ? kHandOver : std::chrono::milliseconds::zero())) {
    // A lock taken, or one that cannot be made at all, both let the program start.
    case Result::Locked:
    case Result::Unavailable:
        return true;
    case Result::HeldHere:
        // Another copy on this computer holds the folder: it is asked to show itself, and this one
        // ends.
        lock.askToShow();
        return false;
    case Result::HeldElsewhere:
        break;
    }
    namespace dialogs = platform::dialogs;
    const QString text =
        QStringLiteral("Taviron läuft bereits auf dem Rechner \"%1\" mit denselben Benutzerdaten. Zwei laufende "
                       "Programme würden ihre Änderungen gegenseitig überschreiben.\r\n\r\nTrotzdem starten? Nur "
                       "wenn Taviron dort nicht mehr läuft.")
            .arg(lock.holderHost());
    // Any answer but Yes, closing the dialog included, ends this copy.
    if (dialogs::taskMessageDlg(QStringLiteral("Taviron läuft bereits"), text, dialogs::MsgType::Confirmation,
                                dialogs::mbYesNo)
        != dialogs::mrYes)
        return false;
    lock.takeOver();
    return true;
}

bool isElevatedCopy()
{
#ifdef Q_OS_WIN
    return false; // the copy started with "runas" is the whole program
#else
    return qEnvironmentVariableIsSet("PKEXEC_UID");
#endif
}

int storeElevatedSettings(const QStringList &params)
{
    const StartParameters p = readCommandLine(params);
    int modulesValue = 0;
    // The number is checked before the file is opened, so "-modules=abc" writes nothing, not even
    // the channel.
    if (!p.modules.isEmpty() && !platform::tryStrToInt(p.modules, modulesValue))
        return 1;
    try {
        platform::IniFile cfg(platform::paths::programDir() + QStringLiteral("cfg.ini"));
        if (!p.channel.isEmpty())
            cfg.writeString(QStringLiteral("VERSION"), QStringLiteral("channel"), p.channel);
        if (!p.modules.isEmpty())
            cfg.writeInteger(QStringLiteral("CONFIG"), QStringLiteral("modules"), modulesValue);
    } catch (...) {
        return 1;
    }
    return 0;
}
