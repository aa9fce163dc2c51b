#pragma once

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
