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

// A database loaded from a fixture, the program's database while it lives.
class FixtureDb {
public:
    explicit FixtureDb(const QString &fixture = QStringLiteral("invocatio_database.xml"))
        : db(*core::Globals::current().setDatafile(std::make_unique<TDatafile>(&doc, &userdoc)))
    {
        db.setXmlFile(testsupport::fixture(fixture));
        db.setXmlUserFile(dir.write(QStringLiteral("data.xml"), "<?xml version=\"1.0\"?><root/>"));
        db.Load();
    }
    // The database goes before the documents it reads.
    ~FixtureDb() { core::Globals::current().setDatafile(nullptr); }
    FixtureDb(const FixtureDb &) = delete;
    FixtureDb &operator=(const FixtureDb &) = delete;

    // Frees the demons of that name, as the demon editor does when it deletes one.
    void removeDemons(const std::function<bool(const TDemon &)> &which)
    {
        auto &list = db.DemonList();
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto &d) { return d && which(*d); }),
                   list.end());
    }

    testsupport::TempDir dir;
    platform::XmlDocument doc, userdoc;
    TDatafile &db;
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
        for (TSection *s : frame->Container()->SectionArray()) {
            if (s->Groupbox()->title() != section)
                continue;
            for (TSectionObj *o : s->Objects())
                if (o->Title() == title && n-- == 0)
                    return o;
        }
        ADD_FAILURE() << "no row " << title.toStdString() << " in " << section.toStdString();
        return nullptr;
    }

    QString html(const char *label) const
    {
        auto *l = frame->findChild<THTMLabel *>(QString::fromLatin1(label));
        return l ? l->HTMLText() : QStringLiteral("(missing)");
    }
    QString total() const { return frame->findChild<QLabel *>(QStringLiteral("Label1"))->text(); }
    TComboBox *combo(const char *name) const { return frame->findChild<TComboBox *>(QString::fromLatin1(name)); }

    // The user's choices.
    void pickButton(TButtonLines *list, int index) const
    {
        TBlBaseItem *item = list->Categories()[0]->Items()[index];
        const QPoint at = list->GetButtonRect(item).center() + list->ClientOrigin();
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, at);
    }
    void pickButton(TSectionObj *row, int index) const { pickButton(row->bl(), index); }
    void spell(int tag) const { pickButton(frame->findChild<TButtonLines *>(QStringLiteral("zauberButtons")), tag - 1); }
    // Opens the list and clicks the item.
    void choose(TComboBox *c, const QString &text) const
    {
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        c->showPopup();
        QAbstractItemView *view = c->view();
        const QRect r = view->visualRect(view->model()->index(i, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        ASSERT_EQ(c->currentIndex(), i);
    }
    void demon(const QString &name) const { choose(combo("DemonsCombo"), name); }
    void service(const QString &name) const { choose(combo("diensteCombo"), name); }
    void type(TSectionObj *row, int value) const
    {
        TSpinEdit *s = row->spin();
        s->setFocus();
        QTest::keyClick(s, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(s, QString::number(value));
        ASSERT_EQ(s->value(), value);
    }
    void slide(TSectionObj *row, int position) const
    {
        TTrackBar *t = row->Trackbar();
        QTest::keyClick(t, Qt::Key_Home);
        for (int i = t->minimum(); i < position; ++i)
            QTest::keyClick(t, Qt::Key_Right);
        ASSERT_EQ(t->value(), position);
    }
    void tick(TSectionObj *row) const { QTest::keyClick(row->Checkbox(), Qt::Key_Space); }
    QString results(TSectionObj *row) const
    {
        return (row->chLabel() ? row->chLabel()->text() : QString()) + u'|' +
               (row->kLabel() ? row->kLabel()->text() : QString());
    }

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
