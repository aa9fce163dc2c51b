// The signed list of an update's files (the update description's "filelist",
// "files.lst" in the update folder). Promises: a text is refused only with
// the conversion error; a list that is read is written back to the very
// same bytes (it has one spelling only), names each file once whatever the
// letter case, and gives every file a 64-byte hash.
#include "fuzzsupport.h"
#include "platform/errors.h"
#include "updater/filelist.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = fuzz::bytes(data, size);
    updater::FileList list;
    try {
        list = updater::FileList::parse(text);
    } catch (const platform::EConvertError &) {
        return 0;
    }
    fuzz::expect(updater::FileList::write(list.version(), list.entries()) == text,
                 "a list read is written back as it was", [&] { return QString::fromUtf8(text); });
    QSet<QString> names;
    for (const updater::FileListEntry &e : list.entries()) {
        fuzz::expect(!names.contains(e.name.toCaseFolded()), "each file is named once", e.name);
        names.insert(e.name.toCaseFolded());
        fuzz::expect(e.sha512.size() == 64 && e.size >= 0, "each file has a hash and a size", e.name);
        fuzz::expect(list.find(e.name) == &e, "each file is found under its name", e.name);
    }
    return 0;
}
