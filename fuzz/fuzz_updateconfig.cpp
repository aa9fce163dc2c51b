// "updateconfig.ini" as the update program reads it and this program writes
// it. Promise: what load reads, save writes so that load reads the same
// values again; saving it once more changes no byte.
#include "fuzzsupport.h"
#include "platform/errors.h"
#include "updater/updateconfigfile.h"

namespace {

QStringList valuesOf(const TUpdateConfigFile &c)
{
    return QStringList{c.Appname(), c.Appfile(), c.AppPath(), c.Updater(), c.Style(), c.OldVersion(),
                       c.NewVersion(), VersionSourceToString(c.versionCheck()), c.versionCheckFile()}
           + c.Files();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = fuzz::folder() + QStringLiteral("updateconfig.ini");
    fuzz::writeFile(file, fuzz::bytes(data, size));
    TUpdateConfigFile read(file);
    const bool complete = read.load();
    fuzz::expect(complete == (!read.Appfile().isEmpty() && !read.AppPath().isEmpty()),
                 "load is true exactly when the executable and the folder are named");
    fuzz::expect(complete || read.Files().isEmpty(), "files are read only with the executable and the folder");

    read.save();
    const QByteArray written = fuzz::readFile(file);
    TUpdateConfigFile again(file);
    fuzz::expect(again.load() == complete, "a saved file loads as completely as before");
    fuzz::expect(valuesOf(again) == valuesOf(read), "a saved file loads to the same values",
                 [&] { return valuesOf(read).join(u'|') + u'\n' + valuesOf(again).join(u'|'); });
    again.save();
    fuzz::expect(fuzz::readFile(file) == written, "saving what was just loaded changes no byte");
    return 0;
}
