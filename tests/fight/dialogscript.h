#pragma once

// A stand-in for the dialogs a command on a combatant opens, handed to the
// command: it answers as the test scripts.

#include "fight/commanddialogs.h"

#include <QPoint>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace fighttest {

// Dialogs that do what the test scripts and say which of them opened; one
// that opens unscripted fails the test.
class DialogScript : public fight::FighterDialogs {
public:
    std::function<int(fight::Combatant &, int)> onWoundZone;
    std::function<int(fight::Combatant &)> onEditWounds;
    std::function<int(TStatus &)> onStatus;
    std::function<int(int &)> onAddAction;
    std::function<QString(const QString &, int &)> onExportName;
    QStringList opened;
    QPoint lastPoint; // where the last dialog placed at a point was to open

    int woundZone(QWidget *, fight::Combatant &f, int wcount) override
    {
        opened.append(QStringLiteral("zone %1").arg(wcount));
        return call(onWoundZone, f, wcount);
    }
    int editWounds(QWidget *, fight::Combatant &f, QPoint at) override
    {
        lastPoint = at;
        opened.append(QStringLiteral("counts"));
        return call(onEditWounds, f);
    }
    int addStatus(TStatus &s) override
    {
        opened.append(QStringLiteral("new status"));
        return call(onStatus, s);
    }
    int editStatus(TStatus &s) override
    {
        opened.append(QStringLiteral("edit status ") + s.name);
        return call(onStatus, s);
    }
    int addAction(QPoint at, int &inimod) override
    {
        lastPoint = at;
        opened.append(QStringLiteral("action"));
        return call(onAddAction, inimod);
    }
    QString exportFileName(QWidget *, const QString &suggested, int &filterIndex) override
    {
        opened.append(QStringLiteral("save ") + suggested);
        return call(onExportName, suggested, filterIndex);
    }

private:
    template <class R, class... P, class... A>
    R call(const std::function<R(P...)> &f, A &...args)
    {
        if (!f) {
            ADD_FAILURE() << "unexpected dialog: " << opened.last().toStdString();
            return R();
        }
        return f(args...);
    }
};

} // namespace fighttest
