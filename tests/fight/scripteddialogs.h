#pragma once

// The dialogs the panels and the fight tab open, scripted by the test: in
// place of the program's dialogs while the object lives.

#include "dialogscript.h"
#include "fight/fighterdialogs.h"

namespace fighttest {

class ScriptedDialogs : public DialogScript {
public:
    ScriptedDialogs() { m_before = fight::setFighterDialogs(this); }
    ~ScriptedDialogs() override { fight::setFighterDialogs(m_before); }

private:
    fight::FighterDialogs *m_before = nullptr;
};

} // namespace fighttest
