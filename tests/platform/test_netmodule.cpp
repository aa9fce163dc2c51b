// Where the network module is loaded from, and what a module that is missing
// or not the right one gives.
#include "platform/netapi.h"
#include "platform/netmodule.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using platform::netmodule::EModuleError;
using testsupport::TempDir;

namespace {

// This test program lies in the program folder of the build, beside the module.
TEST(NetModule, IsTheFileInTheProgramFolder)
{
    const netapi::Api api = platform::netmodule::api();
    const netapi::Api there =
        platform::netmodule::load(QCoreApplication::applicationDirPath() + u'/' + platform::netmodule::fileName());
    EXPECT_EQ(api.newSigner, there.newSigner);
    EXPECT_EQ(api.newTransfer, there.newTransfer);

    std::unique_ptr<netapi::Signer> signer(platform::netmodule::newSigner());
    EXPECT_EQ(signer->signatureLength(), 0);
    std::unique_ptr<netapi::HttpTransfer> transfer(platform::netmodule::newTransfer());
    EXPECT_NE(transfer, nullptr);
}

struct BadModuleCase {
    const char *name;
    // Puts something where the module is looked for; the path to load.
    std::function<QString(const TempDir &)> place;
    const char *reason; // the message, %1 the file
};

std::ostream &operator<<(std::ostream &os, const BadModuleCase &c)
{
    return os << c.name;
}

class BadModuleTest : public ::testing::TestWithParam<BadModuleCase> {};

TEST_P(BadModuleTest, IsRefusedNamingTheFile)
{
    TempDir dir;
    const QString path = GetParam().place(dir);
    try {
        platform::netmodule::load(path);
        FAIL() << "loaded " << path.toStdString();
    } catch (const EModuleError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(GetParam().reason).arg(QDir::toNativeSeparators(path)));
    }
}

QString copied(const TempDir &dir, const char *from)
{
    const QString to = dir.file(platform::netmodule::fileName());
    QFile::copy(QString::fromUtf8(from), to);
    return to;
}

INSTANTIATE_TEST_SUITE_P(
    NetModule, BadModuleTest,
    ::testing::Values(
        BadModuleCase{"Missing", [](const TempDir &d) { return d.file(platform::netmodule::fileName()); },
                      "Die Programmdatei \"%1\" wurde nicht gefunden."},
        // a bare name would be looked up on the library search path
        BadModuleCase{"NotAnAbsolutePath", [](const TempDir &) { return platform::netmodule::fileName(); },
                      "Die Programmdatei \"%1\" wurde nicht gefunden."},
        BadModuleCase{"NotALibrary",
                      [](const TempDir &d) { return d.write(platform::netmodule::fileName(), "kein Modul"); },
                      "Die Programmdatei \"%1\" kann nicht geladen werden."},
        BadModuleCase{"WithoutItsEntryPoints", [](const TempDir &d) { return copied(d, TAVIRON_NETSTUB_EMPTY); },
                      "Die Programmdatei \"%1\" passt nicht zu dieser Programmversion."},
        BadModuleCase{"OfAnotherBuild", [](const TempDir &d) { return copied(d, TAVIRON_NETSTUB_OTHER_ABI); },
                      "Die Programmdatei \"%1\" passt nicht zu dieser Programmversion."}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
