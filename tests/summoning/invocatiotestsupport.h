#pragma once

// The invocation tab on a small hand-made database, driven as a user would:
// rows found by their section and title, chosen with keys and clicks, the
// result panel read by the labels' names.

#include "components/buttonlines.h"
#include "components/combobox.h"
#include "components/htmlabel.h"
#include "components/spinedit.h"
#include "components/trackbar.h"
#include "core/datafile.h"
#include "core/numbers.h"
#include "platform/dialogs.h"
#include "platform/xmldoc.h"
#include "summoning/frameinvocatio.h"
#include "summoningtestsupport.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace invocatiotest {

// The text of a database file written for one test.
struct DatabaseXml {
    QByteArray text;
};

// A database loaded from a fixture, the program's database while it lives.
class FixtureDb {
public:
    explicit FixtureDb(const QString &fixture = QStringLiteral("invocatio_database.xml"))
        : db(*core::Globals::current().setDatafile(std::make_unique<TDatafile>(&doc, &userdoc)))
    {
        load(testsupport::fixture(fixture));
    }
    explicit FixtureDb(const DatabaseXml &xml)
        : db(*core::Globals::current().setDatafile(std::make_unique<TDatafile>(&doc, &userdoc)))
    {
        load(dir.write(QStringLiteral("database.xml"), xml.text));
    }
    // The database goes before the documents it reads.
    ~FixtureDb() { core::Globals::current().setDatafile(nullptr); }
    FixtureDb(const FixtureDb &) = delete;
    FixtureDb &operator=(const FixtureDb &) = delete;

    // Frees the demons of that name, as the demon editor does when it
    // deletes one; chosen, a database index, follows its demon as the editor
    // sets it (-1 when that demon is deleted).
    void removeDemons(const std::function<bool(const TDemon &)> &which, int *chosen = nullptr)
    {
        auto &list = db.DemonList();
        const int before = chosen ? *chosen : -1;
        const TDemon *c = before >= 0 && before < int(list.size()) ? list[size_t(before)].get() : nullptr;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto &d) { return d && which(*d); }),
                   list.end());
        if (!chosen)
            return;
        *chosen = -1;
        for (size_t i = 0; i < list.size(); ++i)
            if (c && list[i].get() == c)
                *chosen = int(i);
    }

    testsupport::TempDir dir;
    platform::XmlDocument doc, userdoc;
    TDatafile &db;

private:
    void load(const QString &database)
    {
        db.setXmlFile(database);
        db.setXmlUserFile(dir.write(QStringLiteral("data.xml"), "<?xml version=\"1.0\"?><root/>"));
        db.Load();
    }
};

// The tab, shown, on the fixture database. The fixture's unknown services
// are reported while the tab is built: those warnings are kept in
// startupDialogs; any dialog after that fails the test.
class Tab {
public:
    Tab()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        platform::dialogs::ScopedDialogRecorder startup;
        frame = std::make_unique<TframeInvocatio>();
        startupDialogs = startup.requests;
        frame->resize(900, 600);
        frame->show();
        QApplication::setActiveWindow(frame.get());
    }
    ~Tab() { QLocale::setDefault(m_locale); }

    // The row of a section with that title (n: the n-th of that title).
    TSectionObj *row(const QString &section, const QString &title, int n = 0) const
    {
        return summoningtest::findRow(frame->Container(), section, title, n);
    }

    QString html(const char *label) const
    {
        auto *l = frame->findChild<THTMLabel *>(QString::fromLatin1(label));
        return l ? l->HTMLText() : QStringLiteral("(missing)");
    }
    QString total() const { return frame->findChild<QLabel *>(QStringLiteral("Label1"))->text(); }
    TComboBox *combo(const char *name) const { return frame->findChild<TComboBox *>(QString::fromLatin1(name)); }

    // The user's choices.
    void pickButton(TButtonLines *list, int index) const { summoningtest::pickButton(list, index); }
    void pickButton(TSectionObj *row, int index) const { pickButton(row->bl(), index); }
    void spell(int tag) const { pickButton(frame->findChild<TButtonLines *>(QStringLiteral("zauberButtons")), tag - 1); }
    void choose(TComboBox *c, const QString &text) const { summoningtest::chooseItem(c, text); }
    void demon(const QString &name) const { choose(combo("DemonsCombo"), name); }
    void service(const QString &name) const { choose(combo("diensteCombo"), name); }
    void type(TSectionObj *row, int value) const { summoningtest::typeInto(row->spin(), value); }
    void slide(TSectionObj *row, int position) const { summoningtest::slideTo(row->Trackbar(), position); }
    void tick(TSectionObj *row) const { summoningtest::tick(row->Checkbox()); }
    QString results(TSectionObj *row) const { return summoningtest::results(row); }

    std::unique_ptr<TframeInvocatio> frame;
    QList<platform::dialogs::Request> startupDialogs;

private:
    QLocale m_locale;
};

// A line of the result panel as the tab writes it.
inline QString line(const char *caption, const QString &value)
{
    return QString::fromUtf8(caption) + QStringLiteral("<IND x=\"90\"><B>") + value + QStringLiteral("</B>");
}

} // namespace invocatiotest
