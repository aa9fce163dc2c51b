// The fight tab's initiative list and combat rounds: the list follows the
// fight's order, "Neue &KR", "&Nächster" and the round counter with its
// editor forward to the fight, and a click or double click on an entry
// chooses its combatant or declares its action due.

#include "fight/framekampf.h"

#include "components/flowscrollbox.h"
#include "fight/dialogsupport.h"
#include "fight/fighter.h"
#include "fight/inilistbox.h"
#include "fight/initiative.h"
#include "platform/errors.h"

#include <QLabel>
#include <QLineEdit>

void TframeKampf::IniListRefresh(QObject *)
{
    m_fight.refreshInitiative();
}

void TframeKampf::showInitiative()
{
    const int old = ListBox2->ItemIndex();
    const int top = ListBox2->topRow();
    ListBox2->setEntries(m_fight.actions(), m_fight.due());
    if (m_appendedToFollow.second > 0) {
        ListBox2->setTopRow(
            ListBox2->topRowAfterJoining(m_appendedToFollow.first, m_appendedToFollow.second, old, top));
        m_appendedToFollow = {};
    }
    ListBox2->setItemIndex(fight::rowAfterRebuild(old, ListBox2->count()));
    // The list follows the fight: the due action stays in view, and a row
    // of the selected panel (one just added, say) as far as both fit.
    if (selectedFighter)
        ListBox2->showRowOf(&selectedFighter->model());
    ListBox2->showRow(ListBox2->actualRow());
    Label10->setText(QStringLiteral("Kampfrunde: ") + QString::number(m_fight.round()));
}

void TframeKampf::NeueKRClick(QObject *sender)
{
    m_fight.newRound();
    if (sender)
        FlowScrollBox1->setFocus();
}

void TframeKampf::resetKR(QObject *sender)
{
    m_fight.resetRound();
    if (sender)
        FlowScrollBox1->setFocus();
}

void TframeKampf::NextActionClick(QObject *sender)
{
    const fight::NextStep step = m_fight.nextAction();
    if (step == fight::NextStep::Nothing)
        return;
    if (step == fight::NextStep::NewRound && sender)
        FlowScrollBox1->setFocus();
    if (TFighter *panel = panelOf(m_fight.due()))
        FighterSelect(panel);
}

void TframeKampf::ListBox2Click(QObject *)
{
    const int row = ListBox2->ItemIndex();
    if (row < 0)
        return;
    TFighter *panel = panelOf(ListBox2->action(row));
    if (!panel || panel == selectedFighter)
        return;
    FighterSelect(panel);
    ListBox2->setFocus();
    ListBox2->setItemIndex(row);
}

void TframeKampf::ListBox2DblClick(QObject *)
{
    const int row = ListBox2->ItemIndex();
    if (row < 0)
        return;
    m_fight.declareDue(row);
    FighterSelect(panelOf(ListBox2->action(ListBox2->ItemIndex())));
}

void TframeKampf::KREditStart()
{
    m_krEditKeys = {};
    Edit4->setText(QString::number(m_fight.round()));
    Edit4->show();
    Edit4->setFocus();
}

void TframeKampf::KREditKeyUp(int key)
{
    if (key == Qt::Key_Escape) {
        KREditExit();
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !Edit4->text().isEmpty()) {
        m_fight.setRound(platform::strToInt(Edit4->text()));
        IniListRefresh(this);
        KREditExit();
    }
}

void TframeKampf::KREditExit()
{
    // The keyboard goes back to the combatants, not on to the next button.
    if (Edit4->hasFocus())
        FlowScrollBox1->setFocus();
    Edit4->hide();
}
