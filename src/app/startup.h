#pragma once

#include <QString>
#include <QStringList>

// The start of the program before its main window: creates the global
// options with "Golden Graphite 2" as the style, reads the user's options
// over them and switches the interface to the stored visual style. A style
// name that reads "golden graphite" gets " 2" appended (in memory only);
// "Windows" in any case leaves the interface unstyled; a name the style
// manager does not know is reported once and leaves it unstyled too.
void loadOptionsAndStyle();

class TOptions;
// Lets the options switch the visual style through the style manager.
void connectStyleManager(TOptions &o);

// The command line, read one parameter after the other; a later parameter
// of a kind overrides an earlier one, one that matches none is ignored.
struct StartParameters {
    QString channel;         // "-channel=" (empty: no channel given)
    bool channelForce = false; // "-channelforce"
    QString updateFrom;      // "-updatefrom="
    bool updateFromGiven = false;
    QString modules;         // "-modules=" (empty: none given)
    int listModules = 0;     // how often "-modules" asks for the list of module values
};
StartParameters readCommandLine(const QStringList &params);

// Whether the program itself made this start: the start after an update
// ("-updatefrom="), or the copy with raised rights that stores a channel
// ("-channelforce") or a module value ("-modules=") and, on Windows, runs on
// as the program. The copy that made it is ending meanwhile.
bool startedByTheProgram(const StartParameters &p);

namespace platform {
class InstanceLock;
}
// Makes this copy the one that runs on the user's folder, so that no two
// copies save over each other's files there. While another copy on this
// computer runs, it is asked to bring its window to the front and this one
// is to end (false); a start the program made itself first waits a while for
// the copy that made it to end. A copy on another computer (a shared home
// folder) is named, and the user decides whether to start all the same. A
// folder where no lock can be made does not keep the program from starting.
bool claimUserFolder(platform::InstanceLock &lock, const StartParameters &p);

// Whether this run is the copy that pkexec started with raised rights. Such
// a copy has no display and the root account's home: it only stores in
// "cfg.ini" what its command line asks for, and ends.
bool isElevatedCopy();

// The work of the raised copy: stores the channel ("-channel=") and the
// module value ("-modules=") given on the command line in "cfg.ini" of the
// program folder. Returns the exit code: 0 when all of it was stored, 1 when
// a value is no number or the file could not be written.
int storeElevatedSettings(const QStringList &params);
