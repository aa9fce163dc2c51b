#pragma once

#include "app/startup.h"
#include "core/options.h"
#include "components/tavironframe.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/styles.h"
#include "testsupport.h"
#include "widgettestsupport.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace apptest {

// Runs the action on the next modal dialog as soon as it is open (a dialog
// shown with exec() inside the code under test).
class WhenModal {
public:
    explicit WhenModal(std::function<void(QWidget *)> action)
        : m_action(std::move(action))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                m_timer.stop();
                seen = w->objectName();
                m_action(w);
            }
        });
        m_timer.start();
    }
    QString seen;

private:
    std::function<void(QWidget *)> m_action;
    QTimer m_timer;
};

// A fresh program folder (the working folder) with the shipped database and
// template but no "cfg.ini", options of the system style with the update mode
// asked already, no module flags; every dialog and every start of a program
// recorded.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedDir = QDir::currentPath();
        platform::paths::setProgramDir(m_prog.path());
        for (const char *name : {"database.xml", "default.xml"})
            QFile::copy(QStringLiteral(TAVIRON_DATA_DIR "/") + QLatin1String(name), m_prog.file(QLatin1String(name)));
        core::Globals::current().reset();
        connectStyleManager(core::Globals::current().newOptions());
        options->stylename = QStringLiteral("Windows");
        options->updateMode = 2;
        modules = 0;
        platform::resetTerminateRequest();
        QFile::remove(options->configfile());
    }
    void TearDown() override
    {
        platform::paths::setProgramDir(m_savedDir);
        core::Globals::current().reset();
        platform::resetTerminateRequest();
        platform::TStyleManager::setStyle(QStringLiteral("Windows"));
    }

    // The test expects dialogs: from here on they are recorded and answered
    // (any other dialog fails the test).
    void expectDialogs() { m_dialogs.emplace(); }
    QStringList dialogTexts() const
    {
        QStringList l;
        if (m_dialogs)
            for (const auto &r : m_dialogs->requests)
                l.append(r.title + QStringLiteral(" | ") + r.text);
        return l;
    }

    testsupport::TempDir m_prog;
    std::optional<platform::dialogs::ScopedDialogRecorder> m_dialogs;
    platform::ScopedRecordingShell m_shell;
    QString m_savedDir;
};

// A tab frame that writes down what the main window asks of it.
class RecordingFrame : public TTavironFrame {
public:
    RecordingFrame(QString name, QStringList *log)
        : m_name(std::move(name)),
          m_log(log)
    {
    }
    void externalKeydown(QObject *, int &key, Qt::KeyboardModifiers shift) override
    {
        m_log->append(QStringLiteral("%1 key %2%3").arg(m_name).arg(key).arg(shift & Qt::ControlModifier ? " ctrl" : ""));
    }
    void RefreshStyle() override { m_log->append(m_name + QStringLiteral(" style")); }
    void switchedTo() override
    {
        m_log->append(m_name + QStringLiteral(" switched") + (window()->focusWidget() == this ? QStringLiteral(" focus") : QString()));
    }
private:
    QString m_name;
    QStringList *m_log;
};

} // namespace apptest
