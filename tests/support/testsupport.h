#pragma once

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

private:
    QTemporaryDir m_dir;
};

QByteArray readFile(const QString &fileName);
QString fixture(const QString &name);

// What every test program does once its application object exists: a
// private per-user folder, dialogs answered instead of shown, then every test.
int runAllTests(int &argc, char **argv);

} // namespace testsupport

// Failing expectations show texts as text, not as bytes.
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
