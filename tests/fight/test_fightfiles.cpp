// Fight files and template import files: golden files of the fight format,
// save and load giving the same fight, the readers' errors, a failing write,
// the program's own files that no save replaces, and the file-name rules of
// saving and exporting.

#include "core/datafile.h"
#include "core/globals.h"
#include "core/ownfiles.h"
#include "fight/fightfiles.h"
#include "platform/errors.h"
#include "platform/fileio.h"
#include "platform/netmodule.h"
#include "platform/paths.h"
#include "platform/xmldoc.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using fightfiles::Problem;

// Builds the fixture folder of one case under "fightfiles", with a trailing slash so that a file
// name can be appended.
QString goldenDir(const char *c)
{
    return testsupport::fixture(QStringLiteral("fightfiles/%1/").arg(QLatin1String(c)));
}

// writeFight takes plain pointers, while a Fight owns its combatants; this collects the pointers
// without copying, and they stay valid only as long as f does.
std::vector<const TFighterInternalData *> pointers(const fightfiles::Fight &f)
{
    std::vector<const TFighterInternalData *> out;
    for (const auto &d : f.fighters)
        out.push_back(d.get());
    return out;
}

// ---------------------------------------------------------------------------
// Golden files: each folder holds input.xml, a fight file as found, and
// expected.xml, the file that saving the fight read from it writes.

struct GoldenCase {
    const char *folder;
    std::optional<int> kr; // what the file's "kr" reads as
    QStringList names;     // the combatants read, in order
};

// Lets gtest print a case by its folder name.
std::ostream &operator<<(std::ostream &os, const GoldenCase &c)
{
    return os << c.folder;
}

class FightFileGolden : public ::testing::TestWithParam<GoldenCase> {};

// Reads input.xml and checks the round, the names and the numbers, then saves the fight and
// compares the bytes with expected.xml. Finally it loads the saved file again and compares each
// combatant with the one first read.
TEST_P(FightFileGolden, ReadThenSaveGivesTheExpectedFile)
{
    const GoldenCase &c = GetParam();
    const fightfiles::Fight fight = fightfiles::readFight(goldenDir(c.folder) + QStringLiteral("input.xml"));
    EXPECT_EQ(fight.kr, c.kr);
    QStringList names;
    for (size_t i = 0; i < fight.fighters.size(); ++i) {
        names.append(fight.fighters[i]->kname);
        // readFight numbers the combatants by their place in the file, starting at 0.
        EXPECT_EQ(fight.fighters[i]->Number, int(i));
    }
    EXPECT_EQ(names, c.names);

    // A file without a round counter loads into round 1, and is saved so.
    testsupport::TempDir dir;
    const QString out = dir.file(QStringLiteral("kampf.xml"));
    // For the "export" case kr is empty, so the file is saved with round 1 and reads back as 1, as
    // checked below.
    fightfiles::writeFight(out, fight.kr.value_or(1), pointers(fight));
    EXPECT_EQ(testsupport::readFile(out).toStdString(),
              testsupport::readFile(goldenDir(c.folder) + QStringLiteral("expected.xml")).toStdString());

    // What was saved loads back as the same fight.
    const fightfiles::Fight back = fightfiles::readFight(out);
    EXPECT_EQ(back.kr, fight.kr.value_or(1));
    ASSERT_EQ(back.fighters.size(), fight.fighters.size());
    for (size_t i = 0; i < back.fighters.size(); ++i)
        EXPECT_EQ(*back.fighters[i], *fight.fighters[i]) << i;
}

// The four cases cover a file the program wrote, a tolerant file, a fight nested in another root,
// and a single exported combatant that has no round.
INSTANTIATE_TEST_SUITE_P(
    Files, FightFileGolden,
    ::testing::Values(
        // Written by the program: saving it again gives the same bytes.
        GoldenCase{"saved", 7, {QStringLiteral("Ork-Häuptling"), QStringLiteral("Alrik & \"Sohn\""), QStringLiteral("Wolf")}},
        // Prefixed root in other capitals, comments, unknown elements and
        // missing optional parts; " 3" reads as 3.
        GoldenCase{"tolerant", 3, {QStringLiteral("Räuber"), QStringLiteral("Räuberin")}},
        // The fight as the first "fight" child of another root.
        GoldenCase{"nested", 12, {QStringLiteral("Gardist")}},
        // A combatant's export is a fight without a round counter.
        GoldenCase{"export", std::nullopt, {QStringLiteral("Zwerg")}}));

TEST(FightFiles, ToleratedPartsReadAsTheGoldenFileShows)
{
    const fightfiles::Fight f = fightfiles::readFight(goldenDir("tolerant") + QStringLiteral("input.xml"));
    ASSERT_EQ(f.fighters.size(), 2u);
    // <AKTION> without "available" is an available action.
    EXPECT_EQ(f.fighters[0]->ActionArray, (QList<TAktionInternal>{{0, true}, {-4, false}}));
    EXPECT_TRUE(f.fighters[0]->StatusArray.isEmpty());
    // A missing "tp" reads as an empty string.
    EXPECT_EQ(f.fighters[1]->weapon.tp, QString());
    // A combatant without an actions element gets an empty list.
    EXPECT_TRUE(f.fighters[1]->ActionArray.isEmpty());
    ASSERT_EQ(f.fighters[1]->StatusArray.size(), 1);
    EXPECT_TRUE(f.fighters[1]->StatusArray[0].canfight);
}

// ---------------------------------------------------------------------------
// Save and load

TFighterInternalData combatant(const QString &name, int lep, QList<TAktionInternal> actions)
{
    // Builds a full snapshot with fixed values, so that a test varies only the name, the LeP and
    // the actions; other fields keep their defaults.
    TFighterInternalData d;
    d.kname = name;
    d.LeP = lep;
    d.LePMax = 30;
    d.AuP = 25;
    d.AuPMax = 31;
    d.AsPMax = 12;
    d.weapon = TFighterWeapon{.name = QStringLiteral("Kurzschwert"), .tp = QStringLiteral("1W6+2"), .at = 12, .pa = 10};
    d.IniBasis = 11;
    d.IniDice = 5;
    d.IniMod = -3;
    d.RS = 2;
    d.WS = 6;
    d.Wunden = TWunden{0, 1, 0, 0, 2, 0, 0, 3};
    d.ActionArray = std::move(actions);
    return d;
}

// Saves three combatants with round 23 and requires them back in the same order and equal field by
// field. The data includes a negative LeP, a main action that is not available, several actions,
// and a status whose end message holds angle brackets that the writer has to escape.
TEST(FightFiles, SavedFightLoadsBackInOrderWithItsRoundAndActions)
{
    std::vector<TFighterInternalData> fight = {
        combatant(QStringLiteral("Erster"), -5, {{0, false}, {-4, true}}),
        combatant(QStringLiteral("Zweiter"), 30, {{0, true}}),
        combatant(QStringLiteral("Dritter"), 0, {{3, true}, {0, false}, {-8, false}}),
    };
    fight[1].StatusArray.append(TStatus{.name = QStringLiteral("Betäubt"), .aktionen = 3, .inimod = 2, .atmod = 1,
                                        .pamod = 1, .canfight = false, .endmsg = QStringLiteral("wach <wieder>"),
                                        .zfw = 0, .zfp = 0});
    std::vector<const TFighterInternalData *> ptrs;
    for (size_t i = 0; i < fight.size(); ++i) {
        // Numbers are set to each combatant's position, the same numbers readFight gives by
        // position.
        fight[i].Number = int(i);
        ptrs.push_back(&fight[i]);
    }

    testsupport::TempDir dir;
    const QString file = dir.file(QStringLiteral("kampf.xml"));
    fightfiles::writeFight(file, 23, ptrs);
    const fightfiles::Fight back = fightfiles::readFight(file);
    EXPECT_EQ(back.kr, 23);
    ASSERT_EQ(back.fighters.size(), fight.size());
    for (size_t i = 0; i < fight.size(); ++i)
        EXPECT_EQ(*back.fighters[i], fight[i]) << i;
}

// Names are kept as written, also when they are only blanks or begin and end
// with blanks, in attributes and in element texts alike.
TEST(FightFiles, NamesOfBlanksLoadBackAsWritten)
{
    // Each name is placed in every field that holds free text: the combatant's name, the weapon's
    // name and TP, and the status's name and end message. In this way names kept as attributes and
    // names kept as element texts are both checked.
    for (const QString &name :
         {QStringLiteral(" "), QStringLiteral("   "), QStringLiteral("  Alrik  "), QStringLiteral("\t")}) {
        TFighterInternalData d = combatant(name, 10, {{0, true}});
        d.weapon.name = name;
        d.weapon.tp = name;
        d.StatusArray.append(TStatus{.name = name,
                                     .aktionen = 2,
                                     .inimod = 0,
                                     .atmod = 0,
                                     .pamod = 0,
                                     .canfight = true,
                                     .endmsg = name,
                                     .zfw = 0,
                                     .zfp = 0});
        // Each name gets a fresh folder, so no file is left over from the round before.
        testsupport::TempDir dir;
        const QString file = dir.file(QStringLiteral("kampf.xml"));
        fightfiles::writeFight(file, 1, {&d});
        const fightfiles::Fight back = fightfiles::readFight(file);
        ASSERT_EQ(back.fighters.size(), 1u);
        EXPECT_EQ(back.fighters[0]->kname, name);
        EXPECT_EQ(back.fighters[0]->weapon.name, name);
        EXPECT_EQ(back.fighters[0]->weapon.tp, name);
        ASSERT_EQ(back.fighters[0]->StatusArray.size(), 1);
        EXPECT_EQ(back.fighters[0]->StatusArray[0].name, name);
        EXPECT_EQ(back.fighters[0]->StatusArray[0].endmsg, name);
    }
}

// An empty fight is saved as a declaration and a self-closing root that holds only the round. It
// loads back as round 1 with no combatants.
TEST(FightFiles, AnEmptyFightIsSavedAndLoaded)
{
    testsupport::TempDir dir;
    const QString file = dir.file(QStringLiteral("leer.xml"));
    fightfiles::writeFight(file, 1, {});
    EXPECT_EQ(testsupport::readFile(file), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<fight kr=\"1\" />\n"));
    const fightfiles::Fight back = fightfiles::readFight(file);
    EXPECT_EQ(back.kr, 1);
    EXPECT_TRUE(back.fighters.empty());
}

// A failed save keeps the old file whole and leaves nothing else behind.
class FailedFightSave : public ::testing::TestWithParam<platform::fileio::ScopedWriteFault::Step> {};

// Puts the old file in place, makes one step of the save fail, and expects an EInOutError. The old
// bytes must still be there, and kampf.xml must be the only file in the folder. The listing
// includes hidden files, so a temporary file left behind would also be found.
TEST_P(FailedFightSave, KeepsTheOldFileWhole)
{
    testsupport::TempDir dir;
    const QByteArray old = testsupport::readFile(goldenDir("saved") + QStringLiteral("input.xml"));
    const QString file = dir.write(QStringLiteral("kampf.xml"), old);
    const TFighterInternalData d = combatant(QStringLiteral("Neu"), 1, {{0, true}});
    {
        // The fault lasts only for this block, so the checks below read the file without it.
        platform::fileio::ScopedWriteFault fault(GetParam(), 40);
        EXPECT_THROW(fightfiles::writeFight(file, 2, {&d}), platform::EInOutError);
    }
    EXPECT_EQ(testsupport::readFile(file), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kampf.xml")});
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedFightSave,
                         ::testing::Values(platform::fileio::ScopedWriteFault::CreateTemp,
                                           platform::fileio::ScopedWriteFault::Write,
                                           platform::fileio::ScopedWriteFault::Flush,
                                           platform::fileio::ScopedWriteFault::Rename));

// ---------------------------------------------------------------------------
// The program's own files

// A program folder, a per-user folder, a temporary folder and a documents
// folder of their own, with the database names that "cfg.ini" gave.
class OwnFiles : public ::testing::Test {
protected:
    // Saves the working directory, the per-user folder and TMPDIR. It then points the program
    // folder, the per-user folder and TMPDIR at this fixture's own folders, and installs a data
    // file whose names play the part of those read from "cfg.ini".
    void SetUp() override
    {
        m_savedDir = QDir::currentPath();
        m_savedUserDir = platform::paths::userDataDir();
        m_savedTmp = qgetenv("TMPDIR");
        platform::paths::setProgramDir(prog.path());
        platform::paths::setUserDataDir(user.path());
        // With TMPDIR pointing at tmp, the temporary folder the test treats as the program's own
        // lies inside tmp.
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        // Ownership passes to globals, and the returned pointer is used only to set the names.
        TDatafile *db = globals.setDatafile(std::make_unique<TDatafile>(&doc, &userdoc));
        // Both the database name and the default user file name are relative, and the test expects
        // them inside the program folder; the per-user file is given as a full path.
        db->setXmlFile(QStringLiteral("daten/kampfdb.xml"));
        db->setDefaultUserfile(QStringLiteral("vorlage.xml"));
        db->setXmlUserFile(user.file(QStringLiteral("eigen.xml")));
    }
    void TearDown() override
    {
        // The program folder is restored to the working directory saved in SetUp.
        platform::paths::setProgramDir(m_savedDir);
        platform::paths::setUserDataDir(m_savedUserDir);
        // qgetenv gives a null array for an unset variable, so a TMPDIR that was unset is removed
        // again rather than left set to an empty value.
        if (m_savedTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_savedTmp);
    }

    // Each TempDir is a fresh folder of its own; docs plays the part of the user's documents.
    testsupport::TempDir prog, user, tmp, docs;
    core::Globals globals;
    platform::XmlDocument doc, userdoc;

private:
    QString m_savedDir, m_savedUserDir;
    QByteArray m_savedTmp;
};

// No fight, no export and no other file of the user's replaces a file the
// program ships or keeps for itself, whatever way its name is written; the
// file stays as it was. Other files, also of the same names elsewhere, are
// written.
TEST_F(OwnFiles, NoFightOrExportIsWrittenOverThem)
{
    // Fills the folders with files marked "eigen". Every path in the first list must then be
    // refused by refuseOwnFile, writeFight and writeExportFile alike, and the file must stay as it
    // was. Paths in the second list must be written.
    const QByteArray own("eigen");
    for (const char *name : {"database.xml", "default.xml", "cfg.ini", "daten/kampfdb.xml", "vorlage.xml",
                             "updater.exe", "libhilfe.so", "update/neu.exe"}) {
        // "daten" and "update" must exist before files can be written into them.
        QDir(prog.path()).mkpath(QFileInfo(prog.file(QLatin1String(name))).path());
        prog.write(QLatin1String(name), own);
    }
    const QString helper = prog.write(QStringLiteral("helfer"), own);
    // Setting the owner's execute permission makes "helfer" count as a program.
    QFile::setPermissions(helper, QFile::permissions(helper) | QFile::ExeOwner);
    for (const char *name : {"config.ini", "data.xml", "eigen.xml"})
        user.write(QLatin1String(name), own);
    QDir(tmp.path()).mkdir(QStringLiteral("taviron-update"));
    tmp.write(QStringLiteral("taviron-update/tokens.ini"), own);
    // One link points at the database file and one at the program folder, so a refused path can be
    // reached through either kind of link.
    QFile::link(prog.file(QStringLiteral("database.xml")), docs.file(QStringLiteral("verweis.xml")));
    QFile::link(QDir::cleanPath(prog.path()), docs.file(QStringLiteral("programm")));

    const TFighterInternalData d = combatant(QStringLiteral("Alrik"), 10, {{0, true}});
    // Some entries spell the same file in another way: through "." and "..", in capitals, or
    // through a link. Others do not exist at all, and they must be refused as well.
    for (const QString &path : {
             prog.file(QStringLiteral("database.xml")),
             prog.path() + QStringLiteral("./daten/../database.xml"),
             prog.file(QStringLiteral("DATABASE.XML")),
             docs.file(QStringLiteral("verweis.xml")),      // a link to the database
             docs.file(QStringLiteral("programm/cfg.ini")), // through a link to the program folder
             prog.file(QStringLiteral("default.xml")),
             prog.file(QStringLiteral("cfg.ini")),
             prog.file(QStringLiteral("daten/kampfdb.xml")), // the names "cfg.ini" gave
             prog.file(QStringLiteral("vorlage.xml")),
             prog.file(QStringLiteral("updater.exe")),
             prog.file(QStringLiteral("Calculator.exe")), // also where it is missing
             prog.file(platform::netmodule::fileName()),  // the network module, also where it is missing
             prog.file(QStringLiteral("helfer")),         // a program
             prog.file(QStringLiteral("libhilfe.so")),    // a library
             prog.file(QStringLiteral("update/neu.exe")),
             user.file(QStringLiteral("config.ini")),
             user.file(QStringLiteral("data.xml")),
             user.file(QStringLiteral("eigen.xml")),
             tmp.file(QStringLiteral("taviron-update/updateconfig.ini")),
             tmp.file(QStringLiteral("taviron-update/tokens.ini")),
         }) {
        const QByteArray before = testsupport::readFile(path);
        try {
            core::refuseOwnFile(path);
            ADD_FAILURE() << path.toStdString() << ": not refused";
        } catch (const platform::EInOutError &e) {
            // The message must hold the native absolute form of the path as given, not the target
            // of a link.
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())))
                << e.message().toStdString();
        }
        EXPECT_THROW(fightfiles::writeFight(path, 1, {&d}), platform::EInOutError) << path.toStdString();
        EXPECT_THROW(fightfiles::writeExportFile(path, d), platform::EInOutError) << path.toStdString();
        // The bytes must equal those read before, so a refused save changes nothing, not even for
        // a path where no file existed.
        EXPECT_EQ(testsupport::readFile(path), before) << path.toStdString();
    }
    // The program itself is refused too (not written at, in case).
    EXPECT_THROW(core::refuseOwnFile(QCoreApplication::applicationFilePath()), platform::EInOutError);

    // These paths are not the program's own, including "database.xml" in another folder and
    // "kampf.xml" inside the program and per-user folders. Each is saved as a fight that reads
    // back with one combatant and is then written again as an export.
    for (const QString &path : {docs.file(QStringLiteral("database.xml")), docs.file(QStringLiteral("kampf.xml")),
                                prog.file(QStringLiteral("kampf.xml")), user.file(QStringLiteral("kampf.xml"))}) {
        EXPECT_NO_THROW(fightfiles::writeFight(path, 1, {&d})) << path.toStdString();
        EXPECT_EQ(fightfiles::readFight(path).fighters.size(), 1u) << path.toStdString();
        EXPECT_NO_THROW(fightfiles::writeExportFile(path, d)) << path.toStdString();
    }
}

// ---------------------------------------------------------------------------
// Where the fight and the templates are found

struct LookupCase {
    // The document that is parsed.
    const char *xml;
    const char *fightMark;    // the "id" attribute of the element found as fight ("" for none)
    const char *fightersMark; // the same for the templates' element
};

std::ostream &operator<<(std::ostream &os, const LookupCase &c)
{
    return os << c.xml;
}

class FightFileLookup : public ::testing::TestWithParam<LookupCase> {};

// The root is taken when its local name matches in any capitals, whatever its prefix. Otherwise
// the first direct child with exactly that name is taken. When neither exists, the null node's
// attribute value is the empty string, which the empty marks in the table expect.
TEST_P(FightFileLookup, RootByLocalNameElseItsFirstChildOfThatName)
{
    platform::XmlDocument doc;
    doc.loadFromString(QString::fromUtf8(GetParam().xml));
    EXPECT_STREQ(fightfiles::fightElement(doc.doc()).attribute("id").value(), GetParam().fightMark);
    EXPECT_STREQ(fightfiles::fightersElement(doc.doc()).attribute("id").value(), GetParam().fightersMark);
}

// In the first row the root wins over a child of the same name. In the later rows, children in
// other capitals and grandchildren are not found.
INSTANTIATE_TEST_SUITE_P(
    Table, FightFileLookup,
    ::testing::Values(LookupCase{"<fight id='r'><fight id='c'/></fight>", "r", ""},
                      LookupCase{"<FIGHT id='r'/>", "r", ""}, LookupCase{"<k:Fight xmlns:k='urn:k' id='r'/>", "r", ""},
                      LookupCase{"<fighters id='r'><fighter/></fighters>", "", "r"},
                      LookupCase{"<FightErs id='r'/>", "", "r"},
                      // A child must carry the exact name; the first one counts.
                      LookupCase{"<root><note/><fight id='a'/><fight id='b'/><fighters id='f'/></root>", "a", "f"},
                      LookupCase{"<root><Fight id='a'/><FIGHTERS id='f'/></root>", "", ""},
                      // Only children of the root are looked at.
                      LookupCase{"<root><inner><fight id='a'/></inner></root>", "", ""}));

// ---------------------------------------------------------------------------
// The readers' errors

enum class Reader { Fight, Templates };
// Which exception the case expects: FileContentError, EXmlError or EConvertError.
enum class Raises { Content, Xml, Convert };

struct ErrorCase {
    // Also serves as the gtest name of the case, through the lambda at the end of the table, so it
    // may hold only letters, digits and underscores.
    const char *name;
    const char *content; // null: the file does not exist
    Reader reader;
    Raises raises;
    Problem problem;      // for Content
    const char *contains; // a part of the message
};

std::ostream &operator<<(std::ostream &os, const ErrorCase &c)
{
    return os << c.name;
}

class FightFileError : public ::testing::TestWithParam<ErrorCase> {};

// Writes the content to datei.xml, or uses the path fehlt.xml where no file exists, and runs the
// chosen reader. The branch that catches the exception must be the expected one. A content error
// must also match the problem, its text and the expected part, and a convert error must hold that
// part. An XML error is checked only for its kind.
TEST_P(FightFileError, RaisesItsMessage)
{
    const ErrorCase &c = GetParam();
    testsupport::TempDir dir;
    const QString file = c.content ? dir.write(QStringLiteral("datei.xml"), QByteArray(c.content))
                                   : dir.file(QStringLiteral("fehlt.xml"));
    // The result is thrown away; only the exception counts.
    auto read = [&] {
        if (c.reader == Reader::Fight)
            fightfiles::readFight(file);
        else
            fightfiles::readTemplates(file);
    };
    try {
        read();
        ADD_FAILURE() << "nothing raised";
    } catch (const fightfiles::FileContentError &e) {
        EXPECT_EQ(c.raises, Raises::Content);
        EXPECT_EQ(e.problem(), c.problem);
        EXPECT_EQ(e.message(), fightfiles::problemText(c.problem));
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.contains))) << e.message().toStdString();
    } catch (const platform::EXmlError &e) {
        EXPECT_EQ(c.raises, Raises::Xml) << e.message().toStdString();
    } catch (const platform::EConvertError &e) {
        EXPECT_EQ(c.raises, Raises::Convert);
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.contains))) << e.message().toStdString();
    }
}

// The smallest complete combatant the reader accepts, written with single quotes.
constexpr const char *kGood = "<fighterdata name='Gut'><lep max='1'>1</lep><aup max='1'>1</aup><asp max='0'>0</asp>"
                              "<weapon at='1' pa='1'>Stock</weapon><ini basis='1' dice='0' mod='0'/><rs>0</rs>"
                              "<ws>1</ws><wunden w0='0' w1='0' w2='0' w3='0' w4='0' w5='0' w6='0' w7='0'/>"
                              "</fighterdata>";

// Puts a good combatant, a broken one with a LeP of "viel", and another good one into a fight, so
// the error comes in the middle of the list.
const std::string kGoodThenBad =
    std::string("<fight kr='2'>") + kGood
    + "<fighterdata name='Kaputt'><lep max='1'>viel</lep></fighterdata>" + kGood + "</fight>";

// The problem value is checked only in rows that expect a content error. For a round that is empty
// or not a number, the message must name the "kr" attribute. For the broken combatant it must name
// the combatant.
INSTANTIATE_TEST_SUITE_P(
    Table, FightFileError,
    ::testing::Values(
        ErrorCase{"FightMissing", nullptr, Reader::Fight, Raises::Content, Problem::FileMissing, "nicht gefunden"},
        ErrorCase{"TemplatesMissing", nullptr, Reader::Templates, Raises::Content, Problem::FileMissing, "Datei"},
        ErrorCase{"Empty", "", Reader::Fight, Raises::Content, Problem::NoDocument, "leer"},
        ErrorCase{"OnlyBlanks", "  \n", Reader::Templates, Raises::Content, Problem::NoDocument, "leer"},
        ErrorCase{"OnlyDeclarationAndComment", "<?xml version='1.0'?><!-- nichts -->", Reader::Fight,
                  Raises::Content, Problem::NoDocument, "kein gültiges XML"},
        ErrorCase{"BrokenMarkup", "<fight kr='1'><fighterdata>", Reader::Fight, Raises::Xml, Problem::NoDocument, ""},
        ErrorCase{"NoFight", "<fighters><fighter name='x'/></fighters>", Reader::Fight, Raises::Content,
                  Problem::NoFight, "keinen Kampf"},
        ErrorCase{"NoFighters", "<fight kr='1'/>", Reader::Templates, Raises::Content, Problem::NoFighters,
                  "keine Kämpfer"},
        ErrorCase{"RoundNotANumber", "<fight kr='drei'/>", Reader::Fight, Raises::Convert, Problem::NoFight, "kr"},
        ErrorCase{"RoundEmpty", "<fight kr=''/>", Reader::Fight, Raises::Convert, Problem::NoFight, "kr"},
        // The whole fight fails with its bad combatant: no half fight.
        ErrorCase{"BadCombatant", kGoodThenBad.c_str(), Reader::Fight, Raises::Convert, Problem::NoFight, "Kaputt"}),
    [](const ::testing::TestParamInfo<ErrorCase> &i) { return std::string(i.param.name); });

// A path that names a folder is reported as a missing file, not as bad content.
TEST(FightFiles, AFolderIsNoFile)
{
    testsupport::TempDir dir;
    try {
        fightfiles::readFight(dir.path());
        ADD_FAILURE() << "nothing raised";
    } catch (const fightfiles::FileContentError &e) {
        EXPECT_EQ(e.problem(), Problem::FileMissing);
    }
}

// ---------------------------------------------------------------------------
// Template import

TEST(TemplateImport, ReadsThePerUserFileAsItStands)
{
    // Reads the per-user fixture file. The first template has its weapon and no additional
    // actions, and the second template has two additional actions in file order.
    const fightfiles::TemplateImport t = fightfiles::readTemplates(testsupport::fixture(QStringLiteral("datafile_user.xml")));
    EXPECT_FALSE(t.error.has_value());
    ASSERT_EQ(t.templates.size(), 2u);
    const TFighterData &ork = *t.templates[0];
    EXPECT_EQ(ork.Name(), QStringLiteral("Ork"));
    EXPECT_EQ(ork.LepMax(), 30);
    EXPECT_EQ(ork.Lep(), 30);
    EXPECT_EQ(ork.weapon(), (TFighterWeapon{.name = QStringLiteral("Schwert"), .tp = QStringLiteral("1W6+4"), .at = 12, .pa = 9}));
    EXPECT_FALSE(ork.hasAdditionalActions());
    // "Fighter" in other capitals is a template as well.
    const TFighterData &wolf = *t.templates[1];
    EXPECT_EQ(wolf.Name(), QStringLiteral("Wolf"));
    EXPECT_EQ(wolf.AdditionalActions(), (QList<int>{2, -3}));
    // No template may keep an Id, as the message says: the document they were read from is gone
    // once readTemplates returns.
    for (const auto &f : t.templates)
        EXPECT_FALSE(f->Id()) << "points into a document that is gone";
}

// An imported template keeps a weapon name made of blanks, as the per-user
// file does.
TEST(TemplateImport, AWeaponNameOfBlanksIsKept)
{
    // The indentation around the elements does not matter, but the two blanks that form the
    // weapon's own text are kept.
    testsupport::TempDir dir;
    const fightfiles::TemplateImport t = fightfiles::readTemplates(
        dir.write(QStringLiteral("vorlagen.xml"),
                  "<root>\n\t<fighters>\n\t\t<fighter name=\"Ork\">\n\t\t\t<lep>30</lep>\n"
                  "\t\t\t<aup>30</aup>\n\t\t\t<weapon at=\"10\" pa=\"8\" tp=\"1W6+4\">  </weapon>\n"
                  "\t\t\t<ini>10</ini>\n\t\t\t<rs>2</rs>\n\t\t\t<ws>6</ws>\n\t\t</fighter>\n"
                  "\t</fighters>\n</root>\n"));
    // gtest evaluates the streamed message only when the check fails, that is only when error is
    // set.
    EXPECT_FALSE(t.error) << t.error->toStdString();
    ASSERT_EQ(t.templates.size(), 1u);
    EXPECT_EQ(t.templates[0]->weapon().name, QStringLiteral("  "));
}

// Unlike a fight, an import keeps the templates read before a bad entry. Reading stops at
// "Kaputt", so "Dahinter" is not read, the unknown "note" element is passed over, and the error
// names the bad entry.
TEST(TemplateImport, ABadEntryStopsTheReadingButKeepsWhatCameBefore)
{
    testsupport::TempDir dir;
    const QString file = dir.write(QStringLiteral("vorlagen.xml"), R"(<fighters>
  <fighter name="Erster"><lep>10</lep><aup>10</aup><weapon at="1" pa="1">Stock</weapon><ini>8</ini><rs>0</rs><ws>5</ws></fighter>
  <note/>
  <fighter name="Kaputt"><lep>zehn</lep></fighter>
  <fighter name="Dahinter"><lep>10</lep><aup>10</aup><weapon at="1" pa="1">Stock</weapon><ini>8</ini><rs>0</rs><ws>5</ws></fighter>
</fighters>)");
    const fightfiles::TemplateImport t = fightfiles::readTemplates(file);
    ASSERT_EQ(t.templates.size(), 1u);
    EXPECT_EQ(t.templates[0]->Name(), QStringLiteral("Erster"));
    ASSERT_TRUE(t.error.has_value());
    EXPECT_TRUE(t.error->contains(QStringLiteral("Kaputt"))) << t.error->toStdString();
}

// An empty "fighters" element is a valid import with no templates, not an error.
TEST(TemplateImport, AnEmptyFightersElementGivesNoTemplates)
{
    testsupport::TempDir dir;
    const fightfiles::TemplateImport t =
        fightfiles::readTemplates(dir.write(QStringLiteral("leer.xml"), "<root><fighters/></root>"));
    EXPECT_TRUE(t.templates.empty());
    EXPECT_FALSE(t.error.has_value());
}

// ---------------------------------------------------------------------------
// File names

struct ExtensionCase {
    // The name as typed; xmlFilter tells whether the XML filter was chosen.
    const char *typed;
    bool xmlFilter;
    const char *saved;
};

std::ostream &operator<<(std::ostream &os, const ExtensionCase &c)
{
    return os << c.typed << (c.xmlFilter ? " (XML)" : " (alle)");
}

class SaveExtension : public ::testing::TestWithParam<ExtensionCase> {};

// With the XML filter on, ".xml" is added unless the last part of the path already ends in ".xml"
// in any capitals. So "kampf.xml.bak" becomes "kampf.xml.bak.xml", and a folder called "alt.xml"
// does not count. With the filter off, the name is kept as typed.
TEST_P(SaveExtension, XmlFilterAppendsTheExtension)
{
    const ExtensionCase &c = GetParam();
    EXPECT_EQ(fightfiles::withXmlExtension(QString::fromUtf8(c.typed), c.xmlFilter), QString::fromUtf8(c.saved));
}

INSTANTIATE_TEST_SUITE_P(Table, SaveExtension,
                         ::testing::Values(ExtensionCase{"/tmp/kampf", true, "/tmp/kampf.xml"},
                                           ExtensionCase{"/tmp/kampf.xml", true, "/tmp/kampf.xml"},
                                           ExtensionCase{"/tmp/kampf.XML", true, "/tmp/kampf.XML"},
                                           ExtensionCase{"/tmp/kampf.Xml", true, "/tmp/kampf.Xml"},
                                           ExtensionCase{"/tmp/kampf.txt", true, "/tmp/kampf.txt.xml"},
                                           ExtensionCase{"/tmp/kampf.xml.bak", true, "/tmp/kampf.xml.bak.xml"},
                                           ExtensionCase{"/tmp/alt.xml/kampf", true, "/tmp/alt.xml/kampf.xml"},
                                           ExtensionCase{"/tmp/kampf", false, "/tmp/kampf"},
                                           ExtensionCase{"/tmp/kampf.txt", false, "/tmp/kampf.txt"}));

struct PlainNameCase {
    const char *name;
    const char *plain;
};

std::ostream &operator<<(std::ostream &os, const PlainNameCase &c)
{
    return os << c.name;
}

class PlainFileName : public ::testing::TestWithParam<PlainNameCase> {};

// Backslash, slash, colon, asterisk, question mark, double quote, angle brackets, bar, tab and
// newline each become one underscore. Letters with umlauts, blanks, parentheses, "#", commas,
// apostrophes and dots stay, so "../../etc/passwd" keeps its dots but loses every separator.
TEST_P(PlainFileName, ForbiddenCharactersBecomeUnderscores)
{
    EXPECT_EQ(fightfiles::plainFileName(QString::fromUtf8(GetParam().name)), QString::fromUtf8(GetParam().plain));
}

INSTANTIATE_TEST_SUITE_P(Table, PlainFileName,
                         ::testing::Values(PlainNameCase{"Ork", "Ork"},
                                           PlainNameCase{"Häuptling Grimzahn der Ältere", "Häuptling Grimzahn der Ältere"},
                                           PlainNameCase{"Ork 1/2", "Ork 1_2"},
                                           PlainNameCase{"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
                                           PlainNameCase{"Tab\there\nneu", "Tab_here_neu"},
                                           PlainNameCase{"../../etc/passwd", ".._.._etc_passwd"},
                                           PlainNameCase{"Wolf (groß) #2, 'Alpha'", "Wolf (groß) #2, 'Alpha'"}));

} // namespace
