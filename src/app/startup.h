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

// Whether this run is the copy that pkexec started with raised rights. Such
// a copy has no display and the root account's home: it only stores in
// "cfg.ini" what its command line asks for, and ends.
bool isElevatedCopy();

// The work of the raised copy: stores the channel ("-channel=") and the
// module value ("-modules=") given on the command line in "cfg.ini" of the
// program folder. Returns the exit code: 0 when all of it was stored, 1 when
// a value is no number or the file could not be written.
int storeElevatedSettings(const QStringList &params);
