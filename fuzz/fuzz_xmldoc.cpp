// Any XML file as the platform's XML document reads and writes it, in its
// declared encoding. Promises: what the document writes reads back; writing
// that again gives the same bytes; and the content survives: every element,
// attribute and text is the same after the round trip.
#include "fuzzsupport.h"
#include "platform/errors.h"
#include "platform/xmldoc.h"

namespace {

// The content of a document, independent of encoding and layout: the
// declaration's encoding, then every node with its kind, name and value.
QString content(const pugi::xml_document &doc)
{
    QString out;
    pugi::xml_node n = doc.first_child();
    int depth = 0;
    while (n) {
        out += QString(depth, u' ') + QString::number(int(n.type())) + u' ' + QString::fromUtf8(n.name()) + u'='
               + QString::fromUtf8(n.value());
        for (pugi::xml_attribute a : n.attributes())
            out += u' ' + QString::fromUtf8(a.name()) + u'=' + QString::fromUtf8(a.value());
        out += u'\n';
        if (n.first_child()) {
            n = n.first_child();
            ++depth;
            continue;
        }
        while (n && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        if (n)
            n = n.next_sibling();
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = fuzz::folder() + QStringLiteral("doc.xml");
    fuzz::writeFile(file, fuzz::bytes(data, size));
    platform::XmlDocument doc;
    try {
        doc.loadFromFile(file);
    } catch (const platform::EXmlError &) {
        fuzz::expect(doc.isEmpty(), "a document that did not load is empty");
        return 0;
    }
    QByteArray first;
    try {
        first = doc.saveToBytes();
    } catch (const platform::EXmlError &) {
        return 0; // a character the encoding cannot hold where XML has no escape for it
    }
    fuzz::writeFile(file, first);
    platform::XmlDocument again;
    try {
        again.loadFromFile(file);
    } catch (const platform::Exception &e) {
        fuzz::broken("what the document writes reads back", e.message() + u'\n' + QString::fromLatin1(first.toHex()));
    }
    fuzz::expect(again.encoding() == doc.encoding(), "the declared encoding is kept");
    const QString before = content(doc.doc());
    const QString after = content(again.doc());
    fuzz::expect(after == before, "the content survives a save", [&] { return before + QStringLiteral("----\n") + after; });
    fuzz::expect(again.saveToBytes() == first, "writing what was read changes no byte");
    return 0;
}
