// The files shipped in data/ load with the program's own reader and hold
// what the tabs expect of them.

#include "core/datafile.h"
#include "datafiletestsupport.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/versioninfo.h"

#include <QSet>
#include <gtest/gtest.h>

using datafiletest::Db;

namespace {

// Joins the data folder given at build time by TAVIRON_DATA_DIR with a file name.
QString dataFile(const char *name)
{
    return QStringLiteral(TAVIRON_DATA_DIR "/") + QString::fromUtf8(name);
}

TEST(ShippedData, DatabaseAndTemplateLoad)
{
    Db db;
    db.df->setXmlFile(dataFile("database.xml"));
    db.df->setDefaultUserfile(dataFile("default.xml")); // no user file yet: the template is copied
    // The recorder captures any message or question that Load asks for. Loading the shipped files
    // must ask for none.
    platform::dialogs::ScopedDialogRecorder rec;
    db.df->Load();
    EXPECT_TRUE(rec.requests.isEmpty());

    // The domains of the demon editor and the services of the invocation tab.
    const QSet<QString> domains{"Blakharaz", "Belhalhar",  "Charyptoroth", "Lolgramoth", "Thargunitoth",
                                "Amazeroth", "Belshirash", "Asfaloth",     "Tasfarelel", "Belzhorash",
                                "Agrimoth",  "Belkelel",   "Namenloser",   "Aphasmayra", "Unabhängig"};
    const QSet<QString> services{"Alptraum",
                                 "Beratung",
                                 "Bereitstellung von Fähigkeiten",
                                 "Besessenheit",
                                 "Besessenheit und Spionage",
                                 "Bewegung",
                                 "Bewegung und Beratung",
                                 "Bewegung und Spionage",
                                 "Bindung",
                                 "Diebstahl",
                                 "Gefolgschaft",
                                 "Infektion",
                                 "Kampf",
                                 "Kontrolle über Element",
                                 "Kontrolle über Wesen",
                                 "Kopfschmerzen",
                                 "Körperliche Hilfe",
                                 "Lastentransport",
                                 "Manifestation",
                                 "Paktvermittlung",
                                 "Schutz",
                                 "Spionage",
                                 "Suche",
                                 "Suchen und Besessenheit",
                                 "Suchen und Infizieren",
                                 "Suchen und Stehlen",
                                 "Suchen und Vernichten",
                                 "Transport",
                                 "Verführung",
                                 "Verführung und Vernichtung",
                                 "Verführung und Wahnsinn",
                                 "Vernichtung",
                                 "Wache",
                                 "Wahnsinn",
                                 "Warte",
                                 "Zauber",
                                 "Zurückschicken"};

    // Each demon must be unedited, belong to a listed domain, have a title, a name of its own, at
    // least one service (all from the list) and a base cost above zero.
    const TDemonArray &demons = db.df->DemonList();
    EXPECT_GE(demons.size(), 15u);
    QSet<QString> usedDomains;
    QSet<QString> seenNames;
    int horned = 0, pack = 0;
    for (const auto &d : demons) {
        SCOPED_TRACE(d->Name().toStdString());
        EXPECT_FALSE(d->UserEdited());
        EXPECT_TRUE(domains.contains(d->Domain()));
        EXPECT_FALSE(d->Title().isEmpty());
        // Names are lowercased, so two that differ only in case count as duplicates.
        EXPECT_FALSE(seenNames.contains(d->Name().toLower()));
        seenNames.insert(d->Name().toLower());
        usedDomains.insert(d->Domain());
        EXPECT_FALSE(d->Dienste().isEmpty());
        for (const QString &s : d->Dienste())
            EXPECT_TRUE(services.contains(s)) << s.toStdString();
        EXPECT_GT(d->BasisKosten(), 0);
        // The horned demons are counted and the Rudel values summed: some demons but not all must
        // have horns, and the pack sum must be above zero.
        horned += d->Horns() > 0;
        pack += d->Rudel();
    }
    // Set equality: every domain in the list is used by at least one demon.
    EXPECT_EQ(usedDomains, domains);
    EXPECT_GT(horned, 0);
    EXPECT_LT(horned, int(demons.size()));
    EXPECT_GT(pack, 0);

    EXPECT_GE(db.df->weaponlist().size(), 18);
    for (const TWeaponData &w : db.df->weaponlist())
        EXPECT_TRUE(!w.name.isEmpty() && w.tp.contains(u'W')) << w.name.toStdString();

    EXPECT_GE(db.df->fighterlist().size(), 3u);
}

TEST(ShippedData, ConfigurationShowsTheFightTab)
{
    const platform::IniFile cfg(dataFile("cfg.ini"));
    EXPECT_EQ(cfg.readString(QStringLiteral("VERSION"), QStringLiteral("version"), QString()),
              platform::versioninfo::productVersion());
    EXPECT_TRUE(cfg.valueExists(QStringLiteral("VERSION"), QStringLiteral("channel")));
    // The key exists but is empty: the default "x" comes back only when the key is missing, and
    // valueExists checks that it is present.
    EXPECT_EQ(cfg.readString(QStringLiteral("VERSION"), QStringLiteral("channel"), QStringLiteral("x")), QString());
    // The modules value must be exactly 24.
    EXPECT_EQ(cfg.readInteger(QStringLiteral("CONFIG"), QStringLiteral("modules"), 0), 24);
}

} // namespace
