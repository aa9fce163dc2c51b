#pragma once

// Fight files and template import files, without widgets.
//
// A fight file is an XML document (utf-8, indented) whose element "fight"
// carries the round counter as attribute "kr" and holds one element
// "fighterdata" per combatant, in display order. A template import file is
// any document with an element "fighters" whose "fighter" children are
// fighter templates, so a per-user data file can be imported as it stands.
//
// The readers read and check the whole file before they return: a caller
// that changes its fight or its database only after a reader returned never
// ends up with half a file. Errors are raised as platform exceptions with
// the German message the user sees.

#include "core/fighterdata.h"
#include "fight/fighterinternaldata.h"
#include "platform/errors.h"

#include <QString>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <vector>

namespace fightfiles {

// Why a file was not read, for callers that react to one case on their own.
enum class Problem {
    FileMissing, // "Datei nicht gefunden!"
    NoDocument,  // "Datei ist leer oder kein gültiges XML!"
    NoFight,     // "Die Datei enthält keinen Kampf!"
    NoFighters,  // "Die Datei enthält keine Kämpfer!"
};

// A file that holds no fight or no templates to read. Its message is the
// German text of its problem. A file that is not well-formed XML raises the
// XML reader's EXmlError instead (its message names the place), a number
// that does not convert EConvertError, a file that cannot be read
// EInOutError.
class FileContentError : public platform::Exception {
public:
    explicit FileContentError(Problem problem);
    Problem problem() const noexcept { return m_problem; }

private:
    Problem m_problem;
};

// The German message of a problem.
QString problemText(Problem problem);

// The element "fight": the document element when its local name in lower
// case is "fight", else the document element's first child named exactly
// "fight"; a null node when there is neither.
pugi::xml_node fightElement(const pugi::xml_document &doc);
// The element "fighters", found the same way.
pugi::xml_node fightersElement(const pugi::xml_document &doc);

// A fight as a file holds it.
struct Fight {
    std::optional<int> kr; // the round counter; none when the file has no "kr" or it was ignored
    std::vector<std::unique_ptr<TFighterInternalData>> fighters; // in file order, Number 0, 1, 2, ...
};

// Whether a reader takes the fight's round counter, or leaves it unread
// (adding the combatants of a file to another fight needs none of it).
enum class RoundCounter { Read, Ignore };

// Reads the fight of a file: every "fighterdata" child of the fight element
// (local name in any case), in document order; other children are skipped.
// Texts are kept as written, also when they are only blanks. Raises
// FileContentError (FileMissing, NoDocument, NoFight), EXmlError for a
// document that is not well-formed, EConvertError for a combatant that does
// not read and, unless it is ignored, for a "kr" that does not read.
Fight readFight(const QString &path, RoundCounter round = RoundCounter::Read);

// Templates as an import file holds them.
struct TemplateImport {
    // In file order; their Id is null (the file's document is gone).
    std::vector<std::unique_ptr<TFighterData>> templates;
    // Set when a "fighter" element did not read: the message of that error.
    // Reading stopped there; the templates read before it are kept above.
    std::optional<QString> error;
};

// Reads the templates of an import file: every child of the "fighters"
// element whose local name in lower case is "fighter"; texts are kept as
// written, also when they are only blanks. Raises
// FileContentError (FileMissing, NoDocument, NoFighters) and EXmlError as
// readFight does; a bad template is returned as the import's error.
TemplateImport readTemplates(const QString &path);

// Writes a fight file: the declaration with encoding "utf-8", the element
// "fight" with "kr", one "fighterdata" per combatant in the given order,
// indented with tabs. The file is replaced whole: a failed write raises
// EInOutError and leaves the old file as it was. One of the program's own
// files (core::refuseOwnFile) is refused the same way, before anything is
// written.
void writeFight(const QString &path, int kr, const std::vector<const TFighterInternalData *> &fighters);
// The same document as bytes.
QByteArray fightBytes(int kr, const std::vector<const TFighterInternalData *> &fighters);

// The export of one combatant: a fight file without the round counter,
// holding that combatant alone.
//
// The name the export writes to: with the XML filter (filterIndex 0) ".xml"
// is appended unless the name already ends in ".xml" in any case; with any
// other filter the name stays as chosen.
QString exportFileName(const QString &chosen, int filterIndex);

// Replaces the document by the export of one combatant: an XML declaration
// with encoding "utf-8" and the element "fight" (without the round counter)
// holding one "fighterdata" element.
void writeExportDocument(pugi::xml_document &doc, const TFighterInternalData &data);

// Writes that document to the file, which is replaced whole. Raises
// EInOutError, writing nothing, when the file is one of the program's own
// (core::refuseOwnFile) or cannot be written; the old file then stays.
void writeExportFile(const QString &path, const TFighterInternalData &data);

// The name a save writes to: with the XML filter chosen, ".xml" is appended
// unless the file name (without its folder) already ends in ".xml" in any
// case; with any other filter the name stays as typed.
QString withXmlExtension(const QString &name, bool xmlFilterChosen);

// A name that can stand as a file name on every system the program runs on:
// each of \ / : * ? " < > | and each control character becomes "_".
QString plainFileName(const QString &name);

} // namespace fightfiles
