// Shows the invocation tab on the shipped database with a demon, a service
// and a few circumstances chosen, and saves a picture of it under each visual
// style: invocatiopreview OUTDIR [DEMON [SERVICE [SECTION]]], the section
// scrolled to the top ("Wesen" unless given)
#include "components/combobox.h"
#include "core/datafile.h"
#include "platform/paths.h"
#include "platform/styles.h"
#include "platform/xmldoc.h"
#include "summoning/frameinvocatio.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QLocale>
#include <QTemporaryDir>

#include <memory>

namespace {

// Chooses an item as the user would.
void choose(TComboBox *combo, const QString &text)
{
    const int i = combo->findText(text);
    if (i < 0)
        return;
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString demonName = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("Gorrhadan");
    const QString serviceName = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("Kampf");
    const QString section = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("Wesen");
    QDir().mkpath(out);

    // The shipped database beside the program; the user's file in a temporary folder.
    QTemporaryDir user;
    platform::XmlDocument doc, userdoc;
    core::Globals globals;
    TDatafile &db = *globals.setDatafile(std::make_unique<TDatafile>(&doc, &userdoc));
    db.setXmlFile(QCoreApplication::applicationDirPath() + QStringLiteral("/database.xml"));
    db.setDefaultUserfile(QCoreApplication::applicationDirPath() + QStringLiteral("/default.xml"));
    db.setXmlUserFile(user.filePath(QStringLiteral("data.xml")));
    db.Load();

    for (const QString &name : platform::TStyleManager::styleNames()) {
        platform::TStyleManager::setStyle(name);
        auto *frame = new TframeInvocatio;
        frame->resize(900, 760);
        frame->RefreshStyle();
        frame->show();
        auto *spell = frame->findChild<TButtonLines *>(QStringLiteral("zauberButtons"));
        spell->SetSelectedItem(spell->Categories()[0]->Items()[1]);
        choose(frame->findChild<TComboBox *>(QStringLiteral("DemonsCombo")), demonName);
        choose(frame->findChild<TComboBox *>(QStringLiteral("diensteCombo")), serviceName);
        QApplication::processEvents();
        // The demon and the service in view.
        for (QGroupBox *gb : frame->findChildren<QGroupBox *>())
            if (gb->title() == section)
                frame->findChild<QScrollArea *>(QStringLiteral("ScrollBox1"))->verticalScrollBar()->setValue(gb->y() - 10);
        QApplication::processEvents();
        QString file = name;
        file.replace(u' ', u'_');
        frame->grab().save(out + u'/' + file + QStringLiteral(".png"));
        delete frame;
    }
    return 0;
}
