#pragma once

#include "components/tavironframe.h"
#include "platform/shell.h"

#include <QPointer>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

namespace Ui {
class TframeInfos;
}

// The info tab ("Helden-Infos"): has the companion tool (a Java archive
// beside the program) enter data from the database into hero files, for all
// heroes of the hero generator or for one chosen file, and shows the entries
// the tool did not know.
class TframeInfos : public TTavironFrame {
    Q_OBJECT
public:
    explicit TframeInfos(QWidget *owner = nullptr);
    ~TframeInfos() override;

    // The companion tool's archive beside the program; the main window
    // creates this tab only when the file is there.
    static QString getJarFile();

    void externalKeydown(QObject *sender, int &key, Qt::KeyboardModifiers shift) override;
    void RefreshStyle() override;
    // The main window gives the tab itself the focus whenever it shows it,
    // also after every dialog: the keys go back to the control the user was
    // at, or to the chosen radio button.
    void switchedTo() override;

    // How long a started tool has to fail for the tab to say so (tests
    // shorten or lengthen it).
    void setStartWatchTime(std::chrono::milliseconds time) { m_startWatchTime = time; }

private:
    void RadioButtonChange();
    void Button1Click();
    void Button2Click();
    void Button3Click();

    std::unique_ptr<Ui::TframeInfos> ui;
    std::chrono::milliseconds m_startWatchTime;
    QPointer<QWidget> m_lastFocus;
};

// The registered open command of a file extension (without its dot) in the
// Windows registry; empty where the extension is not registered and on
// systems without a registry.
QString getFileTypeOpenCommand(const QString &ext);
// The program part of a command line: the text before the first blank
// outside double quotes, quotes included.
QString firstCommandToken(const QString &cmd);
// Writes the start script "merithkaden.sh" into the program folder, through
// which the companion tool is started under Wine. Raises EInOutError.
void writeCompanionScript();

namespace infos {

// What the user chose on the info tab, and where the files lie.
struct CompanionChoice {
    bool singleFile = false;  // "Einzelne Datei" rather than all heroes
    QString targetFile = {};       // the hero file, used with singleFile
    bool forceDb = false;     // "Datenbank immer übernehmen"
    bool sign = false;        // "Signaturen neu erstellen", checked and shown
    QString userFolder = {};       // the per-user folder, ending with a separator
    QString databaseFile = {};     // the database's file name as configured
    QString programFolder = {};    // what paths are made relative to under Wine
};

// The companion tool's arguments, one list entry each: the hero file when one
// is chosen, both databases, the file for unknown entries, then the flags.
// Under Wine every path is converted for the Unix side.
QStringList companionParams(const CompanionChoice &c);

// The Java runtime the tool is started with, looked up on the search path.
QString javaRuntime();

// How long the tool has to fail right after its start for the tab to report
// it; a tool that runs longer is left alone.
constexpr std::chrono::milliseconds kStartWatchTime = std::chrono::seconds(5);

// Starts the companion tool with its arguments and gives the shell's answer
// (above 32: started). Natively through the Java runtime, with the program
// folder to work in; when that is missing, through the program registered
// for Java archives if that is a Java runtime (openCommandOf reads the
// registration). Under Wine the archive is opened directly and else through
// the start script, which is written when missing and made executable when
// the shell cannot run it. The program that starts is watched as `watch`
// says.
int startCompanion(const QStringList &params,
                   const std::function<QString(const QString &)> &openCommandOf = getFileTypeOpenCommand,
                   const platform::StartWatch &watch = {});

// The error text for a failed start: chosen by the shell's answer, followed
// by a line with the answer's code.
QString startErrorText(int answer, bool wine);

// The error text for a tool that failed right after its start: how it ended,
// then the first lines of its error output, as plain text.
QString earlyEndText(const platform::StartOutcome &outcome);

} // namespace infos
