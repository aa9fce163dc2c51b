#include "fight/fightundostack.h"

TFightUndoStack::TFightUndoStack() = default;

TFightUndoStack::~TFightUndoStack() = default;

void TFightUndoStack::setMaxSteps(int steps)
{
    m_maxSteps = steps < 1 ? 1 : steps;
}

void TFightUndoStack::push(int number, TUndoMode mode, std::unique_ptr<TFighterInternalData> data)
{
    m_undo.push_back(TUndoElement{.number = number, .mode = mode, .data = std::move(data)});
    while (Count() > m_maxSteps)
        m_undo.pop_front();
}

std::unique_ptr<TFighterInternalData> TFightUndoStack::pop(int &number, TUndoMode &mode)
{
    if (m_undo.empty()) {
        number = -1;
        return nullptr;
    }
    TUndoElement e = std::move(m_undo.back());
    m_undo.pop_back();
    number = e.number;
    mode = e.mode;
    return std::move(e.data);
}

void TFightUndoStack::Clear()
{
    m_undo.clear();
}

void TFightUndoStack::pushRedo(int number, TUndoMode mode, std::unique_ptr<TFighterInternalData> data)
{
    m_redo.push_back(TUndoElement{.number = number, .mode = mode, .data = std::move(data)});
}

std::unique_ptr<TFighterInternalData> TFightUndoStack::popRedo(int &number, TUndoMode &mode)
{
    if (m_redo.empty()) {
        number = -1;
        return nullptr;
    }
    TUndoElement e = std::move(m_redo.back());
    m_redo.pop_back();
    number = e.number;
    mode = e.mode;
    return std::move(e.data);
}

void TFightUndoStack::ClearRedo()
{
    m_redo.clear();
}
