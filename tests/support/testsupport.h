#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>

class QWidget;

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

// Renders a widget (and its children) into an image of its size.
QImage grab(QWidget *w);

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
