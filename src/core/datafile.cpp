#include "datafile.h"

#include "platform/paths.h"

TDatafile *datafile = nullptr;

TDatafile::TDatafile(platform::XmlDocument *doc, platform::XmlDocument *userdoc)
    : xml(doc),
      userxml(userdoc),
      fxmlfile(platform::paths::programDir() + QStringLiteral("database.xml")),
      fxmlUserfile(platform::paths::userDataDir() + QStringLiteral("data.xml"))
{
}

TDatafile::~TDatafile() = default;

void TDatafile::Load()
{
    // The loading of demons, weapons and templates is still to come.
}

void TDatafile::Save()
{
}
