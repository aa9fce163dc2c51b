#pragma once

#include "updateconfigfile.h"

#include <QString>
#include <QStringList>

// The installing side of the update program: takes a downloaded update from
// the update folder (the folder of its "updateconfig.ini") into the program
// folder. The folder's signed list of the update's files ("files.lst") and
// every file are checked first: each file must be one the list gives under
// its name, size and SHA-512, with a token of the list's version in
// "tokens.ini", and no file of the list may be missing (an update without
// files is given up). All files are copied beside their targets before any
// target is replaced, the list's version is written where the configuration
// says, and the update folder is emptied, also when the update is given up,
// so that the program does not hand the same update over again at its next
// start.
namespace updater {

class UpdateInstaller {
public:
    UpdateInstaller(QString configFile, QString verificationKey);

    // Installs the update; false with errorString set when it was given up
    // (no file of the program folder is then replaced, unless replacing
    // itself failed half-way).
    bool install();

    const QString &errorString() const { return m_error; }
    const TUpdateConfigFile &config() const { return m_config; }

    // The program to start afterwards and its arguments: "-updatefrom=" with
    // the old version after an installed update, nothing after one given up.
    QString restartProgram() const { return m_config.Appfile(); }
    QStringList restartArguments() const;

private:
    bool checkAndInstall();
    void emptyUpdateFolder();

    QString m_configFile;
    QString m_key;
    QString m_updateDir;
    TUpdateConfigFile m_config;
    QString m_error;
    bool m_installed = false;
};

} // namespace updater
