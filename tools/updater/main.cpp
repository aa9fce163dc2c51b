// The update program: "updater.exe <path of updateconfig.ini>". Started by
// Taviron, which ends right after, it installs the update the configuration
// describes and starts Taviron again, with "-updatefrom=" and the old
// version when the update was installed (unless pkexec started it: then
// Taviron, which waited for it, starts itself again). Its keys are the
// program's own (the build's verification key), never taken from the update
// folder.
#include "platform/net/netimpl.h"
#include "platform/netmodule.h"
#include "platform/versioninfo.h"
#include "updater/updateinstaller.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Started from the update folder: no module is loaded from there.
    platform::netmodule::useLinked(netimpl::api());
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: updater.exe <updateconfig.ini>\n");
        return 2;
    }

    updater::UpdateInstaller installer(args[1], platform::versioninfo::verificationKey());
    const bool installed = installer.install();
    if (!installed)
        std::fprintf(stderr, "Update failed: %s\n", qPrintable(installer.errorString()));

    // Started through pkexec, this program runs as root without the user's
    // session; Taviron waits for it and starts itself again as the user when
    // the update was installed (exit code 0). Restarting it from here would
    // run it as root.
    if (qEnvironmentVariableIsSet("PKEXEC_UID"))
        return installed ? 0 : 1;

    const QString program = installer.restartProgram();
    if (!program.isEmpty() && QFileInfo(program).isFile()) {
        QString dir = installer.config().AppPath();
        if (dir.isEmpty())
            dir = QFileInfo(program).absolutePath();
        if (!QProcess::startDetached(program, installer.restartArguments(), dir)) {
            std::fprintf(stderr, "Cannot start %s\n", qPrintable(program));
            return 1;
        }
    }
    return installed ? 0 : 1;
}
