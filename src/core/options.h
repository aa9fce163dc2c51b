#pragma once

#include "core/globals.h"

#include <QString>
#include <cstdint>
#include <functional>

// The module flags: a bit set read from "cfg.ini" of the program folder by the
// main window (0 until then). 1 Developing, 2 Alpha, 4 Beta, 8 RC, 16 Internal.
extern int modules;

// True exactly when every bit of flags is set in the module flags (so 0 is
// always true).
bool hasModule(int flags);

// The shell's special folders this program asks for.
constexpr int CSIDL_PERSONAL = 5;
constexpr int CSIDL_APPDATA = 26;
constexpr int CSIDL_LOCAL_APPDATA = 28;

// The path of a special folder, without a trailing separator; empty when the
// system has no such folder.
QString getSpecialFolder(int csidl);
// The per-user folder "Taviron" (ends with "/"). It holds "config.ini", the
// per-user data file and the companion tool's files.
QString getUserDataDir();

// The user's options, kept in "config.ini" of the per-user folder.
class TOptions {
public:
    TOptions();

    const QString &configfile() const { return fConfigfile; }

    // Reads the options when "config.ini" exists; otherwise changes nothing.
    // A file that exists but cannot be read raises EInOutError (naming its
    // full path) and marks the options as not loaded: they are then neither
    // asked for at the first start nor saved, so the file stays as it is.
    void load();
    // Writes both options, creating the per-user folder (and any folder above
    // it) when it is missing. Raises EInOutError when the folder or the file
    // cannot be written, or when the options did not load.
    void save();
    // True after a load that found "config.ini" but could not read it.
    bool loadFailed() const { return m_loadFailed; }
    // Switches the visual style to stylename when another one is active
    // (raising EStyleError for a name the style manager does not know), then
    // applyStyle.
    void apply();
    // Lets the main window adjust the tabs to the active style.
    void applyStyle();

    // The style manager apply switches, handed in by whoever shows the
    // windows: the name of the active style, and the switch to another one
    // (which raises for a name it does not know). Without them apply only
    // calls applyStyle.
    std::function<QString()> activeStyleName;
    std::function<void(const QString &)> setStyle;

    QString stylename;
    // 0 download updates automatically, 1 search automatically and download
    // by hand, 2 search by hand only, 255 not yet asked.
    std::uint8_t updateMode = 255;

    // Set by the main window: refreshes the colours of every tab.
    std::function<void()> onApplyStyle;

private:
    QString fConfigfile;
    bool m_loadFailed = false;
};
