#include "fight/fightundostack.h"

namespace {

// Takes the entry at the back of a list: its number and mode, and its
// snapshot for the caller; number -1 and null when the list is empty.
template <class List>
std::unique_ptr<TFighterInternalData> takeBack(List &list, int &number, TUndoMode &mode)
{
    if (list.empty()) {
        number = -1;
        return nullptr;
    }
    TUndoElement e = std::move(list.back());
    list.pop_back();
    number = e.number;
    mode = e.mode;
    return std::move(e.data);
}

} // namespace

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
    return takeBack(m_undo, number, mode);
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
    return takeBack(m_redo, number, mode);
}

void TFightUndoStack::ClearRedo()
{
    m_redo.clear();
}
