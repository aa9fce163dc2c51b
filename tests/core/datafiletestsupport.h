/*
 * Sets up a database over files in a temporary folder. Db holds the folder, the shipped and user
 * XML documents, and a TDatafile that reads and writes them. The file paths are the shipped
 * database, a user file in a subfolder, and the template. A test writes the files it needs with
 * write, calls reset when it has changed a path, then calls Load on df.
 */
#pragma once

// A database on files in a temporary folder, for the database tests.

#include "core/datafile.h"
#include "platform/xmldoc.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace datafiletest {

// Declaration order matters here. dir comes before the path strings whose initializers call
// dir.file. The documents come before df, so df is destroyed while the documents it points at
// still exist.
struct Db {
    testsupport::TempDir dir;
    platform::XmlDocument doc;
    platform::XmlDocument userdoc;
    std::unique_ptr<TDatafile> df;
    QString shipped = dir.file(QStringLiteral("database.xml"));
    QString user = dir.file(QStringLiteral("Taviron/data.xml"));
    QString tmpl = dir.file(QStringLiteral("default.xml"));

    Db() { reset(); }

    // A fresh database object on fresh documents over the same files.
    void reset()
    {
        // The old TDatafile is released before the documents it was built on are cleared.
        df.reset();
        doc.clear();
        userdoc.clear();
        df = std::make_unique<TDatafile>(&doc, &userdoc);
        df->setXmlFile(shipped);
        df->setXmlUserFile(user);
        df->setDefaultUserfile(tmpl);
    }

    static void write(const QString &file, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        // A file that cannot be opened is left as it is, with no error raised. The test only
        // notices later, through the contents it reads.
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(content);
    }
    static QByteArray fixture(const QString &name) { return testsupport::readFile(testsupport::fixture(name)); }

    // Returns the first entry whose name matches exactly, case included, and skips empty slots. It
    // returns null when no entry matches.
    TDemon *demon(const QString &name) const
    {
        for (const auto &d : df->DemonList())
            if (d && d->Name() == name)
                return d.get();
        return nullptr;
    }
};

} // namespace datafiletest
