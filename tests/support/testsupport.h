#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

namespace testsupport {

// A temporary folder for one test; removed with the object.
class TempDir {
public:
    TempDir();
    QString path() const { return m_dir.path() + QStringLiteral("/"); }
    QString file(const QString &name) const { return path() + name; }
    // Writes bytes to a file in the folder and returns its full name.
    QString write(const QString &name, const QByteArray &content) const;
    // Lets other users into the folder (for AsOrdinaryUser).
    void openToOthers() const;

private:
    QTemporaryDir m_dir;
};

QByteArray readFile(const QString &fileName);
QString fixture(const QString &name);

// File permissions as an ordinary user meets them. Run as root (as in
// containers and CI), the process makes its file accesses as user "nobody"
// while the object lives, so that a file without read permission really
// cannot be read and a folder without write permission cannot be written.
// The files involved must lie in a folder opened with TempDir::openToOthers,
// and their group bits must not grant what the test takes away.
class AsOrdinaryUser {
public:
    AsOrdinaryUser();
    ~AsOrdinaryUser();
    AsOrdinaryUser(const AsOrdinaryUser &) = delete;
    AsOrdinaryUser &operator=(const AsOrdinaryUser &) = delete;

private:
    bool m_switched = false;
};

// A home folder of the test's own while the object lives (HOME, and the
// desktop's settings below it): where the documents folder is looked for.
class ScopedHome {
public:
    explicit ScopedHome(const QString &home);
    ~ScopedHome();
    ScopedHome(const ScopedHome &) = delete;
    ScopedHome &operator=(const ScopedHome &) = delete;

private:
    QByteArray m_home, m_config;
};

// What every test program does once its application object exists: a
// private per-user folder, dialogs answered instead of shown, then every test.
int runAllTests(int &argc, char **argv);

} // namespace testsupport

// Lets failing expectations show texts as text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < l.size(); ++i) {
        *os << (i ? ", " : "");
        PrintTo(l[i], os);
    }
    *os << '}';
}
