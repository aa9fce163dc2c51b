#pragma once

// What the fuzz targets share: a promise that must hold (a broken one stops
// the run like a crash, with the input saved), and a folder for their files.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <concepts>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

[[noreturn]] inline void broken(const char *promise, const QString &detail)
{
    std::fprintf(stderr, "Promise broken: %s\n%s\n", promise, detail.toLocal8Bit().constData());
    std::abort();
}

inline void expect(bool holds, const char *promise, const QString &detail = QString())
{
    if (!holds)
        broken(promise, detail);
}

// The same with the detail made only when the promise is broken, where
// making it costs (most inputs keep every promise).
template <std::invocable Detail>
inline void expect(bool holds, const char *promise, Detail &&detail)
{
    if (!holds)
        broken(promise, QString(detail()));
}

// A folder for the files of one run of the target.
inline const QString &folder()
{
    static QTemporaryDir dir;
    static const QString path = dir.path() + QStringLiteral("/");
    return path;
}

inline void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        broken("the fuzz target can write its files", name);
}

inline QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace fuzz
