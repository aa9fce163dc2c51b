// The per-user data file as the database reads and writes it. Promises:
// - a file that does not load leaves the shipped demons and weapons, no
//   templates, refuses saving and is never written;
// - a file that loads is saved so that it loads again to the same lists, and
//   saving what was just saved and loaded changes no byte.
#include "core/datafile.h"
#include "fuzzsupport.h"
#include "platform/errors.h"
#include "platform/xmldoc.h"

#include <QDir>

#include <algorithm>
#include <memory>

namespace {

const QString kShipped = QStringLiteral(TAVIRON_FIXTURES_DIR "/datafile_shipped.xml");

// The services as a save writes them: names of nothing but blanks and
// control characters are left out.
QStringList written(const QStringList &services)
{
    QStringList out;
    for (const QString &s : services)
        if (std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() > 32; }))
            out << s;
    return out;
}

// Everything the lists hold, one line per entry, the demons sorted (entries
// of equal name have no defined order).
QStringList dump(const TDatafile &df)
{
    QStringList out;
    QStringList weapons;
    for (const TWeaponData &w : df.weaponlist())
        weapons << QStringLiteral("W %1|%2").arg(w.name, w.tp);
    weapons.sort();
    out += weapons;
    for (const auto &f : df.fighterlist()) {
        QStringList actions;
        for (int a : f->AdditionalActions())
            actions << QString::number(a);
        out << QStringLiteral("F %1|%2/%3/%4|%5 %6 %7 %8|%9 %10 %11|%12")
                   .arg(f->Name())
                   .arg(f->LepMax())
                   .arg(f->AuPMax())
                   .arg(f->AsPMax())
                   .arg(f->weapon().name, f->weapon().tp)
                   .arg(f->weapon().at)
                   .arg(f->weapon().pa)
                   .arg(f->ini())
                   .arg(f->RS())
                   .arg(f->Ws())
                   .arg(f->hasAdditionalActions() ? actions.join(u',') : QStringLiteral("-"));
    }
    QStringList demons;
    for (const auto &d : df.DemonList())
        demons << QStringLiteral("D %1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11")
                      .arg(d->Name(), d->Title(), d->Domain())
                      .arg(d->Horns())
                      .arg(d->BS())
                      .arg(d->HS())
                      .arg(d->Rudel())
                      .arg(d->BasisKosten())
                      .arg(written(d->Dienste()).join(QChar(0x1F)))
                      .arg(d->UserEdited())
                      .arg(d->original() ? d->original()->Name() : QStringLiteral("-"));
    demons.sort();
    return out + demons;
}

struct Db {
    platform::XmlDocument doc;
    platform::XmlDocument userdoc;
    TDatafile df{&doc, &userdoc};
    explicit Db(const QString &user)
    {
        df.setXmlFile(kShipped);
        df.setXmlUserFile(user);
        df.setDefaultUserfile(fuzz::folder() + QStringLiteral("no-template.xml"));
    }
};

// The lists of the shipped database alone, as a user file without content gives them.
const QStringList &shippedOnly()
{
    static const QStringList lists = [] {
        const QString user = fuzz::folder() + QStringLiteral("empty.xml");
        fuzz::writeFile(user, "<root/>");
        Db db(user);
        db.df.Load();
        return dump(db.df);
    }();
    return lists;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const QString user = fuzz::folder() + QStringLiteral("Taviron/data.xml");
    QDir().mkpath(fuzz::folder() + QStringLiteral("Taviron"));
    fuzz::writeFile(user, input);

    Db db(user);
    QString error;
    try {
        db.df.Load();
    } catch (const platform::Exception &e) {
        error = e.message();
    }
    fuzz::expect(error.isEmpty() == db.df.userFileLoaded(), "the loaded flag tells whether the load completed", error);
    fuzz::expect(db.df.loadWarnings().isEmpty(), "the shipped database is found");

    if (!error.isEmpty()) {
        fuzz::expect(error.contains(QDir::toNativeSeparators(user)), "the error names the user file's full path",
                     error);
        fuzz::expect(dump(db.df) == shippedOnly(), "a bad user file leaves the shipped demons and weapons",
                     [&] { return dump(db.df).join(u'\n'); });
        bool refused = false;
        try {
            db.df.Save();
        } catch (const platform::EInOutError &) {
            refused = true;
        }
        fuzz::expect(refused, "Save refuses after a failed load");
        fuzz::expect(fuzz::readFile(user) == input, "a user file that did not load is never written");
        return 0;
    }

    try {
        db.df.Save();
    } catch (const platform::EXmlError &e) {
        // A text the file's encoding cannot hold where XML has no escape for it.
        fuzz::expect(fuzz::readFile(user) == input, "a refused save leaves the file", e.message());
        return 0;
    }
    const QStringList saved = dump(db.df);
    const QByteArray written = fuzz::readFile(user);

    Db again(user);
    try {
        again.df.Load();
    } catch (const platform::Exception &e) {
        fuzz::broken("a file the program wrote loads again", e.message());
    }
    fuzz::expect(dump(again.df) == saved, "a saved file loads to the same lists",
                 [&] { return saved.join(u'\n') + QStringLiteral("\n----\n") + dump(again.df).join(u'\n'); });
    // Saving what was just saved and loaded changes no byte.
    again.df.Save();
    fuzz::expect(fuzz::readFile(user) == written, "saving what was just saved and loaded changes no byte");
    fuzz::expect(dump(again.df) == saved, "saving what was just saved and loaded keeps the lists");
    return 0;
}
