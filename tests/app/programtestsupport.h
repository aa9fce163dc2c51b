#pragma once

// The real program started as a process of its own, with a home folder of
// its own.
#include "testsupport.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QString>

namespace programtest {

// Makes the home's per-user folder and temporary folder, with options that
// ask no question at start and search for updates by the mode given.
inline void prepareHome(const testsupport::TempDir &home, int updateMode)
{
    QDir().mkpath(home.path() + QStringLiteral(".local/share/Taviron"));
    QDir().mkpath(home.path() + QStringLiteral("tmp"));
    home.write(QStringLiteral(".local/share/Taviron/config.ini"),
               "[DESIGN]\nstylename=Golden Graphite 2\n\n[UPDATE]\nmode=" + QByteArray::number(updateMode) + '\n');
}

// The environment of a program that lives in that home, offscreen.
inline QProcessEnvironment environment(const testsupport::TempDir &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral(".local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral(".config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral(".cache"));
    env.insert(QStringLiteral("TMPDIR"), home.path() + QStringLiteral("tmp"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("TAVIRON_STARTUP_PROBE"));
    env.remove(QStringLiteral("PKEXEC_UID"));
    return env;
}

} // namespace programtest
