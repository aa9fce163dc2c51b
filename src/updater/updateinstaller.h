#pragma once

#include "updateconfigfile.h"

#include <QString>
#include <QStringList>

// The installing side of the update program: takes a downloaded update from
// the update folder (the folder of its "updateconfig.ini") into the program
// folder. Every file's token in the folder's "tokens.ini" is checked first
// (an update without files is given up), all files are copied beside their
// targets before any target is replaced, the highest version that the
// verified tokens carry is written where the configuration says, and the
// update folder is emptied, also when the update is given up, so that the
// program does not hand the same update over again at its next start.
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
