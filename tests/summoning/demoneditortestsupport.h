#pragma once

// A database for the demon editor's tests: three shipped demons (Braggu,
// Rudelbiest, Zant) and a per-user file in a temporary folder that holds an
// edited Zant ("zant", with the shipped one as its original) and a demon of
// the user's own (Eigenbau). Sorted, the list reads Braggu, Eigenbau,
// Rudelbiest, zant.

#include "core/datafile.h"
#include "core/globals.h"
#include "platform/xmldoc.h"
#include "testsupport.h"

#include <QFile>
#include <QStringList>
#include <memory>

namespace demoneditortest {

class Db {
public:
    // Program: the program's database while it lives (a second one replaces
    // and frees the first). Local: a database of the test's own, for tests
    // without the program's shared state.
    enum Scope { Program, Local };

    explicit Db(Scope scope = Program, bool withUserFile = true,
                const QString &shipped = QStringLiteral("demoneditor_database.xml"))
        : m_program(scope == Program),
          db(m_program ? *core::Globals::current().setDatafile(std::make_unique<TDatafile>(&doc, &userdoc))
                       : *(m_owned = std::make_unique<TDatafile>(&doc, &userdoc)))
    {
        db.setXmlFile(testsupport::fixture(shipped));
        userFile = withUserFile ? dir.write(QStringLiteral("data.xml"),
                                            testsupport::readFile(testsupport::fixture(QStringLiteral("demoneditor_data.xml"))))
                                : dir.write(QStringLiteral("data.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?><root/>");
        db.setXmlUserFile(userFile);
        db.Load();
    }
    // The database goes before the documents it reads.
    ~Db()
    {
        if (m_program)
            core::Globals::current().setDatafile(nullptr);
    }
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    QStringList names() const
    {
        QStringList r;
        for (const auto &d : db.DemonList())
            r << (d ? d->Name() : QStringLiteral("(null)"));
        return r;
    }
    TDemon *demon(const QString &name) const
    {
        for (const auto &d : db.DemonList())
            if (d && d->Name() == name)
                return d.get();
        return nullptr;
    }
    QByteArray fileBytes() const { return testsupport::readFile(userFile); }
    // The per-user file read back: its demon elements' names, in file order.
    QStringList fileDemons() const
    {
        const QByteArray bytes = fileBytes();
        pugi::xml_document d;
        d.load_buffer(bytes.constData(), size_t(bytes.size()));
        QStringList r;
        for (pugi::xml_node n : d.document_element().child("demons").children("demon"))
            r << QString::fromUtf8(n.attribute("name").value());
        return r;
    }

    testsupport::TempDir dir;
    platform::XmlDocument doc, userdoc;

private:
    std::unique_ptr<TDatafile> m_owned;
    bool m_program;

public:
    TDatafile &db;
    QString userFile;
};

} // namespace demoneditortest
