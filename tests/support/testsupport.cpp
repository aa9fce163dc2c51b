/*
 * Helpers shared by the test programs. They provide scratch folders and files, and a scope that
 * makes root's file accesses pass the permission checks of an unprivileged user. A further scope
 * points the home folder elsewhere. The start-up routine sets a private per-user folder and turns
 * unexpected dialogs into failures before running every test. The scoped helpers undo their change
 * in their destructors, so each change holds only while its object lives.
 */
#include "testsupport.h"

#include "platform/dialogs.h"
#include "platform/filedialogs.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <gmock/gmock.h>

#ifdef Q_OS_LINUX
#include <sys/fsuid.h>
#include <unistd.h>
#endif

namespace testsupport {

TempDir::TempDir() = default;

QString TempDir::write(const QString &name, const QByteArray &content) const
{
    const QString f = file(name);
    QFile out(f);
    // If the file cannot be opened nothing is written, yet the name is still returned, so a test
    // notices only when it reads the file back.
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(content);
    return f;
}

void TempDir::openToOthers() const
{
    QFile::setPermissions(m_dir.path(), QFileDevice::Permissions(0x7777));
}

AsOrdinaryUser::AsOrdinaryUser()
{
#ifdef Q_OS_LINUX
    // Only a process whose effective user is root switches; otherwise m_switched stays false and
    // the destructor changes nothing.
    if (::geteuid() == 0) {
        const unsigned nobody = 65534;
        ::setfsgid(nobody);
        ::setfsuid(nobody);
        m_switched = true;
    }
#endif
}

AsOrdinaryUser::~AsOrdinaryUser()
{
#ifdef Q_OS_LINUX
    if (m_switched) {
        ::setfsuid(0);
        ::setfsgid(0);
    }
#endif
}

ScopedHome::ScopedHome(const QString &home)
    : m_home(qgetenv("HOME")),
      m_config(qgetenv("XDG_CONFIG_HOME"))
{
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(home).filePath(QStringLiteral(".config"))));
}

ScopedHome::~ScopedHome()
{
    for (const auto &[name, value] : {std::pair{"HOME", m_home}, std::pair{"XDG_CONFIG_HOME", m_config}}) {
        // qgetenv gives a null array for a variable that was unset, so such a variable is unset
        // again rather than left set to an empty value.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}

QByteArray readFile(const QString &fileName)
{
    QFile f(fileName);
    // A missing or unreadable file yields an empty array, which expectSnapshot takes as a missing
    // snapshot.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString fixture(const QString &name)
{
    return QStringLiteral(TAVIRON_FIXTURES_DIR "/") + name;
}

int runAllTests(int &argc, char **argv)
{
    // The folder lives until every test has run and is removed when this function returns.
    QTemporaryDir userDir;
    platform::paths::setUserDataDir(userDir.path());

    // A dialog that no test expected (with a ScopedDialogRecorder) fails the
    // test that caused it; it is answered with its first button so that the
    // test can run to its end and report everything else as well.
    platform::dialogs::setInterceptor([](const platform::dialogs::Request &r) {
        ADD_FAILURE() << "Unexpected dialog \"" << r.title.toStdString() << "\": " << r.text.toStdString();
        // OK is preferred, then Yes; any other set of buttons is answered with Cancel.
        if (r.buttons & platform::dialogs::mbOK)
            return int(platform::dialogs::mrOk);
        if (r.buttons & platform::dialogs::mbYes)
            return int(platform::dialogs::mrYes);
        return int(platform::dialogs::mrCancel);
    });
    // The same for file dialogs (ScopedFileDialogRecorder); they are cancelled.
    platform::dialogs::setFileInterceptor([](const platform::dialogs::FileRequest &r) {
        ADD_FAILURE() << "Unexpected file dialog \"" << r.title.toStdString() << "\"";
        return platform::dialogs::FileAnswer{};
    });

    // Strips the gtest and gmock flags from argc and argv before the tests run.
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace testsupport
