#pragma once

#include "platform/xmldoc.h"

#include <QString>

// The database of demons, weapons and fighter templates: the shipped
// database (never written) and the per-user data file. One object, the
// global `datafile`, created by the main window and loaded once.
class TDatafile {
public:
    TDatafile(platform::XmlDocument *doc, platform::XmlDocument *userdoc);
    ~TDatafile();

    const QString &XmlFile() const { return fxmlfile; }
    void setXmlFile(const QString &f) { fxmlfile = f; }
    const QString &XmlUserFile() const { return fxmlUserfile; }
    void setXmlUserFile(const QString &f) { fxmlUserfile = f; }
    const QString &defaultUserfile() const { return fdefaultUserFile; }
    void setDefaultUserfile(const QString &f) { fdefaultUserFile = f; }

    void Load();
    void Save();

private:
    platform::XmlDocument *xml;
    platform::XmlDocument *userxml;
    QString fxmlfile;
    QString fxmlUserfile;
    QString fdefaultUserFile;
};

extern TDatafile *datafile;
