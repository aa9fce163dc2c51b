#include "fight/fightfiles.h"

#include "core/ownfiles.h"
#include "platform/fileio.h"
#include "platform/xmldoc.h"

#include <QFileInfo>

using platform::xml::localNameIs;

namespace fightfiles {

namespace {

// Whether a document that did not parse has no element at all (an empty
// file, only blanks, a declaration or comments) rather than broken markup.
bool hasNoElement(const QString &path)
{
    QByteArray bytes;
    try {
        bytes = platform::fileio::readAll(path);
    } catch (const platform::Exception &) {
        return false;
    }
    pugi::xml_document probe;
    const pugi::xml_parse_result r = probe.load_buffer(bytes.constData(), size_t(bytes.size()));
    return r.status == pugi::status_no_document_element;
}

// Loads a file that is to hold a fight or templates, with the messages the
// user gets for a missing file and for a file without an element.
void open(platform::XmlDocument &doc, const QString &path,
          platform::XmlDocument::BlankText blanks = platform::XmlDocument::BlankText::Drop)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        throw FileContentError(Problem::FileMissing);
    try {
        doc.loadFromFile(path, blanks);
    } catch (const platform::EXmlError &) {
        if (hasNoElement(path))
            throw FileContentError(Problem::NoDocument);
        throw;
    }
    if (!doc.documentElement())
        throw FileContentError(Problem::NoDocument);
}

// The root when its local name, lower-cased, is `lowerName`, else the
// root's first child of exactly that name.
pugi::xml_node rootOrChild(const pugi::xml_document &doc, const char *lowerName)
{
    const pugi::xml_node root = doc.document_element();
    if (!root)
        return {};
    if (localNameIs(root.name(), lowerName, true))
        return root;
    return root.child(lowerName);
}

} // namespace

QString problemText(Problem problem)
{
    switch (problem) {
    case Problem::FileMissing:
        return QStringLiteral("Datei nicht gefunden!");
    case Problem::NoDocument:
        return QStringLiteral("Datei ist leer oder kein gültiges XML!");
    case Problem::NoFight:
        return QStringLiteral("Die Datei enthält keinen Kampf!");
    case Problem::NoFighters:
        return QStringLiteral("Die Datei enthält keine Kämpfer!");
    }
    return QString();
}

FileContentError::FileContentError(Problem problem)
    : platform::Exception(problemText(problem))
    , m_problem(problem)
{
}

pugi::xml_node fightElement(const pugi::xml_document &doc)
{
    return rootOrChild(doc, "fight");
}

pugi::xml_node fightersElement(const pugi::xml_document &doc)
{
    return rootOrChild(doc, "fighters");
}

Fight readFight(const QString &path, RoundCounter round)
{
    platform::XmlDocument doc;
    // A name may be made of blanks alone: the element that holds it keeps them.
    open(doc, path, platform::XmlDocument::BlankText::KeepAlone);
    const pugi::xml_node fight = fightElement(doc.doc());
    if (!fight)
        throw FileContentError(Problem::NoFight);

    Fight result;
    const pugi::xml_attribute kr = fight.attribute("kr");
    if (kr && round == RoundCounter::Read) {
        try {
            result.kr = platform::strToInt(QString::fromUtf8(kr.value()));
        } catch (const platform::EConvertError &e) {
            throw platform::EConvertError(QStringLiteral("Kampfrunde (Attribut \"kr\"): ") + e.message());
        }
    }
    for (pugi::xml_node c = fight.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || !localNameIs(c.name(), "fighterdata", true))
            continue;
        auto data = std::make_unique<TFighterInternalData>();
        data->Number = int(result.fighters.size());
        data->ReadFromXML(c);
        result.fighters.push_back(std::move(data));
    }
    return result;
}

TemplateImport readTemplates(const QString &path)
{
    platform::XmlDocument doc;
    // A weapon name may be made of blanks alone, as in the per-user file.
    open(doc, path, platform::XmlDocument::BlankText::KeepAlone);
    const pugi::xml_node fighters = fightersElement(doc.doc());
    if (!fighters)
        throw FileContentError(Problem::NoFighters);

    TemplateImport result;
    for (pugi::xml_node c = fighters.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || !localNameIs(c.name(), "fighter", true))
            continue;
        auto t = std::make_unique<TFighterData>();
        t->setId(c);
        try {
            t->loadFromXml();
        } catch (const platform::Exception &e) {
            result.error = e.message();
            break;
        }
        // The element belongs to this document, which ends here; the
        // database gives an added template an element of its own.
        t->setId(pugi::xml_node());
        result.templates.push_back(std::move(t));
    }
    return result;
}

QByteArray fightBytes(int kr, const std::vector<const TFighterInternalData *> &fighters)
{
    platform::XmlDocument doc;
    pugi::xml_node root = doc.createDocument(QStringLiteral("fight"), QStringLiteral("utf-8"));
    root.append_attribute("kr").set_value(kr);
    for (const TFighterInternalData *f : fighters)
        f->WriteToXML(root.append_child("fighterdata"));
    return doc.saveToBytes();
}

void writeFight(const QString &path, int kr, const std::vector<const TFighterInternalData *> &fighters)
{
    core::refuseOwnFile(path);
    platform::fileio::writeAtomic(path, fightBytes(kr, fighters));
}

QString exportFileName(const QString &chosen, int filterIndex)
{
    return withXmlExtension(chosen, filterIndex == 0);
}

void writeExportDocument(pugi::xml_document &doc, const TFighterInternalData &data)
{
    doc.reset();
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    data.WriteToXML(doc.append_child("fight").append_child("fighterdata"));
}

void writeExportFile(const QString &path, const TFighterInternalData &data)
{
    core::refuseOwnFile(path);
    platform::XmlDocument doc;
    writeExportDocument(doc.doc(), data);
    doc.saveToFile(path);
}

QString withXmlExtension(const QString &name, bool xmlFilterChosen)
{
    if (!xmlFilterChosen)
        return name;
    const QString base = QFileInfo(name).fileName();
    const qsizetype dot = base.lastIndexOf(u'.');
    const QString ext = dot < 0 ? QString() : base.mid(dot);
    return ext.compare(QLatin1String(".xml"), Qt::CaseInsensitive) == 0 ? name : name + QStringLiteral(".xml");
}

QString plainFileName(const QString &name)
{
    QString out = name;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == u'\\' || u == u'/' || u == u':' || u == u'*' || u == u'?' || u == u'"'
            || u == u'<' || u == u'>' || u == u'|')
            c = u'_';
    }
    return out;
}

} // namespace fightfiles
