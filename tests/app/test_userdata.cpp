// The program's start with the user's data as a new account or a damaged
// file leaves it: the shipped demons are always offered, the error names the
// file at fault, and the user's file is never changed.
#include "apptest.h"

#include "app/mainwindow.h"
#include "app/startup.h"
#include "components/combobox.h"
#include "core/datafile.h"
#include "platform/inifile.h"

#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace platform;
using namespace apptest;
using testsupport::readFile;

namespace {

// The main window started with a per-user folder of its own.
class UserDataTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_savedUserDir = paths::userDataDir();
        useUserFolder(m_home.file(QStringLiteral("home/.local/share/Taviron")));
    }
    void TearDown() override
    {
        paths::setUserDataDir(m_savedUserDir);
        AppTest::TearDown();
    }
    void useUserFolder(const QString &dir)
    {
        paths::setUserDataDir(dir);
        const QString style = options->stylename;
        connectStyleManager(core::Globals::current().newOptions());
        options->stylename = style;
        options->updateMode = 2;
    }
    QString userFile() const { return paths::userDataDir() + QStringLiteral("data.xml"); }
    static QStringList offered(TForm1 &w)
    {
        auto *combo = w.findChild<TComboBox *>(QStringLiteral("DemonsCombo"));
        QStringList items;
        for (int i = 0; combo && i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    // What the invocation tab offers with the shipped database alone.
    QStringList shippedOffer()
    {
        testsupport::TempDir other;
        const QString saved = paths::userDataDir();
        paths::setUserDataDir(other.file(QStringLiteral("Taviron")));
        auto w = std::make_unique<TForm1>(QStringList{});
        const QStringList items = offered(*w);
        w.reset();
        paths::setUserDataDir(saved);
        return items;
    }

    testsupport::TempDir m_home;
    QString m_savedUserDir;
};

// A fresh account has no ~/.local/share: the first start makes the folders,
// the user's file from the template, lists the shipped demons and asks only
// the update question.
TEST_F(UserDataTest, FirstStartOnAnAccountWithoutItsDataFolders)
{
    ASSERT_FALSE(QDir(m_home.file(QStringLiteral("home"))).exists());
    options->updateMode = 255;
    auto w = std::make_unique<TForm1>(QStringList{});
    EXPECT_EQ(readFile(userFile()), readFile(m_prog.file(QStringLiteral("default.xml"))));
    ASSERT_NE(datafile, nullptr);
    EXPECT_TRUE(datafile->userFileLoaded());
    EXPECT_EQ(datafile->DemonList().size(), size_t(readFile(m_prog.file(QStringLiteral("database.xml"))).count("<demon ")));
    EXPECT_FALSE(offered(*w).isEmpty());

    w->show();
    WhenModal answer([](QWidget *d) {
        d->findChild<QRadioButton *>(QStringLiteral("RadioButton2"))->setChecked(true);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(answer.seen, QStringLiteral("frmUpdateQuestion"));
    EXPECT_EQ(IniFile(options->configfile()).readInteger("UPDATE", "mode", -1), 1);
    EXPECT_EQ(QFileInfo(options->configfile()).absolutePath(), m_home.file(QStringLiteral("home/.local/share/Taviron")));
}

// The database code shows no dialog: the window shows what is wrong with the
// shipped database as a warning, naming the file's full path. A file that
// was found and read but holds no database is not called missing.
TEST_F(UserDataTest, AMissingOrEmptyDatabaseIsShownAsAWarningByTheWindow)
{
    const QString database = m_prog.file(QStringLiteral("database.xml"));
    const QString shown = QDir::toNativeSeparators(database);
    struct Case {
        const char *shipped; // nullptr: no file
        QString text;
    };
    for (const Case &c :
         {Case{nullptr,
               QStringLiteral("Datenbank wurde nicht gefunden (database.xml). \r\nGesucht wurde \"%1\".").arg(shown)},
          Case{"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><internal><weapons/></internal><demons/></root>\n",
               QStringLiteral("Die Datei \"%1\" enthält weder Dämonen noch Waffen.").arg(shown)}}) {
        SCOPED_TRACE(c.text.toStdString());
        QFile::remove(database);
        if (c.shipped)
            m_prog.write(QStringLiteral("database.xml"), c.shipped);
        expectDialogs();
        auto w = std::make_unique<TForm1>(QStringList{});
        ASSERT_EQ(m_dialogs->requests.size(), 1) << dialogTexts().join(u'\n').toStdString();
        const dialogs::Request r = m_dialogs->requests.first();
        EXPECT_TRUE(r.task);
        EXPECT_EQ(r.title, QStringLiteral("Datenbank"));
        EXPECT_EQ(r.type, dialogs::MsgType::Warning);
        EXPECT_EQ(r.buttons, int(dialogs::mbOK));
        EXPECT_EQ(r.text, c.text);
        EXPECT_TRUE(offered(*w).isEmpty());
        EXPECT_TRUE(datafile->userFileLoaded()); // the user's file loaded all the same
    }
}

// Options that exist but cannot be read: reported once at start, and neither
// asked for nor saved, so config.ini keeps its bytes.
TEST_F(UserDataTest, UnreadableOptionsAreNotAskedForNorSaved)
{
    m_home.openToOthers();
    const QByteArray content = "[DESIGN]\r\nstylename=Windows\r\n[UPDATE]\r\nmode=1\r\n";
    QDir().mkpath(paths::userDataDir());
    const QString config = m_home.write(QStringLiteral("home/.local/share/Taviron/config.ini"), content);
    QFile::setPermissions(config, QFileDevice::WriteOwner | QFileDevice::WriteUser);
    expectDialogs();
    {
        testsupport::AsOrdinaryUser user;
        loadOptionsAndStyle();
    }
    ASSERT_EQ(m_dialogs->requests.size(), 1);
    EXPECT_TRUE(m_dialogs->requests.first().text.contains(QStringLiteral("kann nicht gelesen werden")));
    EXPECT_TRUE(options->loadFailed());
    EXPECT_EQ(options->updateMode, 255);

    auto w = std::make_unique<TForm1>(QStringList{});
    w->show();
    WhenModal question([](QWidget *d) { static_cast<QDialog *>(d)->accept(); });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(question.seen.isEmpty()); // no first-start question
    EXPECT_EQ(m_dialogs->requests.size(), 1);
    QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readFile(config), content);
}

struct BadUserFile {
    const char *name;
    QByteArray content; // "-": no user file
    bool unreadable;
    bool withoutTemplate;
    const char *faulty; // the file the message names: "data.xml" or "default.xml"
};

std::ostream &operator<<(std::ostream &os, const BadUserFile &c)
{
    return os << c.name;
}

class BadUserFileTest : public UserDataTest, public ::testing::WithParamInterface<BadUserFile> {};

TEST_P(BadUserFileTest, ShippedDemonsStayAndTheFileIsUnchanged)
{
    const BadUserFile &c = GetParam();
    const QStringList shipped = shippedOffer();
    ASSERT_FALSE(shipped.isEmpty());

    m_prog.openToOthers();
    m_home.openToOthers();
    QDir().mkpath(paths::userDataDir());
    if (c.content != "-")
        m_home.write(QStringLiteral("home/.local/share/Taviron/data.xml"), c.content);
    if (c.unreadable)
        QFile::setPermissions(userFile(), QFileDevice::WriteOwner | QFileDevice::WriteUser);
    if (c.withoutTemplate)
        QFile::remove(m_prog.file(QStringLiteral("default.xml")));

    expectDialogs();
    std::unique_ptr<TForm1> w;
    {
        testsupport::AsOrdinaryUser user;
        w = std::make_unique<TForm1>(QStringList{});
    }
    ASSERT_EQ(m_dialogs->requests.size(), 1) << dialogTexts().join(u'\n').toStdString();
    const dialogs::Request r = m_dialogs->requests.first();
    EXPECT_EQ(r.title, QStringLiteral("Datenbankfehler"));
    const QString faulty = QString::fromUtf8(c.faulty) == u"data.xml" ? userFile()
                                                                       : m_prog.file(QStringLiteral("default.xml"));
    EXPECT_TRUE(r.text.contains(QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(faulty)))) << r.text.toStdString();
    EXPECT_EQ(offered(*w), shipped);
    EXPECT_FALSE(datafile->userFileLoaded());
    EXPECT_EQ(w->frameCount(), 3);

    QFile::setPermissions(userFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (c.content == "-")
        EXPECT_FALSE(QFile::exists(userFile()));
    else
        EXPECT_EQ(readFile(userFile()), c.content);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadUserFileTest,
    ::testing::Values(
        BadUserFile{"NotWellFormed", "<root><demons><demon name=\"Eigen\"></demons></root>", false, false, "data.xml"},
        BadUserFile{"Empty", "", false, false, "data.xml"},
        BadUserFile{"Unreadable", "<root/>", true, false, "data.xml"},
        BadUserFile{"OneBadDemon",
                    "<root><demons><demon name=\"Eigen\" horns=\"1\" bs=\"1\" hs=\"1\" basiskosten=\"1\"/>"
                    "<demon name=\"Kaputt\" horns=\"viele\" bs=\"1\" hs=\"1\" basiskosten=\"1\"/></demons></root>",
                    false, false, "data.xml"},
        BadUserFile{"OneBadTemplate",
                    "<root><fighters><fighter name=\"Ork\"><lep>x</lep></fighter></fighters></root>", false, false,
                    "data.xml"},
        BadUserFile{"TemplateMissing", "-", false, true, "default.xml"}),
    [](const ::testing::TestParamInfo<BadUserFile> &info) { return std::string(info.param.name); });

} // namespace
