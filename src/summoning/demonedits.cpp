/*
 * Keeps an editable clone of each database demon, plus the demons made in the editor, in one
 * owning list, and writes them all back in one step. Each copy's tag links it to the database:
 * below m_count the tag is the database index, and from there on it is the copy's own list
 * position. Deleting, restoring and rename checks touch only the copies. apply() then rebuilds the
 * database list in place and reports where each old index went.
 */
#include "summoning/demonedits.h"

namespace summoning {

QString lowerAsciiLetters(const QString &s)
{
    QString r = s;
    // Only the code units A to Z shift, so "ÄRGER" becomes "Ärger" and umlauts keep their case.
    for (QChar &c : r)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return r;
}

int findShownName(const QStringList &shownNames, const QString &name)
{
    for (int i = 0; i < shownNames.size(); ++i)
        if (shownNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString newDemonName(const QStringList &shownNames)
{
    const QString base = QStringLiteral("Neuer Dämon");
    QString name = base;
    // Counts up until no shown name matches with case ignored: with "Neuer Dämon" and "neuer dämon
    // (1)" shown, the result is "Neuer Dämon (2)".
    for (int n = 1; findShownName(shownNames, name) >= 0; ++n)
        name = QStringLiteral("%1 (%2)").arg(base).arg(n);
    return name;
}

Rename checkRename(const QString &current, const QString &typed, const QStringList &shownNames)
{
    if (typed.isEmpty() || typed == current)
        return Rename::Ignored;
    // An ASCII-only case change of the current name skips the search, which would otherwise find
    // the demon's own entry. So "Imp" to "IMP" is renamed, while "Öl" to "öl" is taken when "Öl"
    // is in the list.
    if (lowerAsciiLetters(typed) == lowerAsciiLetters(current))
        return Rename::Renamed;
    return findShownName(shownNames, typed) >= 0 ? Rename::Taken : Rename::Renamed;
}

DemonWorkingCopies::DemonWorkingCopies(TDatafile &db)
    : m_db(db)
{
    const TDemonArray &demons = db.DemonList();
    m_count = int(demons.size());
    m_list.reserve(demons.size());
    for (int i = 0; i < m_count; ++i) {
        // An emptied entry cannot occur after a load; a blank copy keeps the
        // positions in step with the database all the same.
        std::unique_ptr<TDemon> c = demons[size_t(i)] ? demons[size_t(i)]->clone() : std::make_unique<TDemon>();
        // Each copy starts undeleted and is tagged with its database index, which canDelete,
        // canRestore, restore and apply use to reach the matching database demon.
        c->deleted = false;
        c->setTag(i);
        m_list.push_back(std::move(c));
    }
}

std::vector<TDemon *> DemonWorkingCopies::shown() const
{
    std::vector<TDemon *> r;
    r.reserve(m_list.size());
    for (const auto &c : m_list)
        if (c && !c->deleted)
            r.push_back(c.get());
    return r;
}

TDemon *DemonWorkingCopies::addNew(const QString &name)
{
    auto d = std::make_unique<TDemon>();
    d->setName(name);
    d->setUserEdited(true);
    d->setTag(int(m_list.size()));
    m_list.push_back(std::move(d));
    return m_list.back().get();
}

bool DemonWorkingCopies::canDelete(const TDemon *copy) const
{
    if (!copy)
        return false;
    const int i = copy->tag();
    if (i >= m_count)
        return true;
    const TDemon *d = m_db.DemonList()[size_t(i)].get();
    return d && d->isDeletable();
}

bool DemonWorkingCopies::canRestore(const TDemon *copy) const
{
    if (!copy || copy->tag() >= m_count)
        return false;
    const TDemon *d = m_db.DemonList()[size_t(copy->tag())].get();
    return d && d->original();
}

Deletion DemonWorkingCopies::remove(TDemon *copy)
{
    if (!copy)
        return Deletion::None;
    const int i = copy->tag();
    if (i >= m_count) {
        // The tag is the position, so erasing shifts the later made copies down; retagging them
        // keeps tag equal to position for the next removal.
        m_list.erase(m_list.begin() + i);
        for (int j = i; j < int(m_list.size()); ++j)
            m_list[size_t(j)]->setTag(j);
        return Deletion::Removed;
    }
    if (!canDelete(copy))
        return Deletion::NotDeletable;
    copy->deleted = true;
    return Deletion::Marked;
}

TDemon *DemonWorkingCopies::restore(TDemon *copy)
{
    if (!canRestore(copy))
        return nullptr;
    const int i = copy->tag();
    // The assignment below frees the old copy, so callers must go on with the returned pointer.
    std::unique_ptr<TDemon> c = m_db.DemonList()[size_t(i)]->original()->clone();
    c->deleted = false;
    c->setTag(i);
    m_list[size_t(i)] = std::move(c);
    return m_list[size_t(i)].get();
}

std::vector<int> DemonWorkingCopies::apply()
{
    TDemonArray &demons = m_db.DemonList();
    std::vector<int> movedTo(size_t(m_count), -1);
    // Growing first gives every copy room at its final index k; once the deletions are counted,
    // the list is cut back to k at the end.
    if (m_list.size() > demons.size())
        m_db.setDemonLength(int(m_list.size()));
    size_t k = 0;
    for (int i = 0; i < m_count; ++i) {
        // Each database demon is taken out of its slot; one deleted here is freed when it leaves
        // scope at the continue, and the survivors close up in order. For example, demons 0, 1, 2
        // with 1 deleted give movedTo [0, -1, 1].
        std::unique_ptr<TDemon> d = std::move(demons[size_t(i)]);
        const TDemon &copy = *m_list[size_t(i)];
        if (!d)
            continue;
        if (copy.deleted && d->isDeletable()) {
            d->deleteFromFile();
            continue; // freed here
        }
        d = TDemon::makeEditable(std::move(d));
        d->copyFrom(copy);
        movedTo[size_t(i)] = int(k);
        demons[k++] = std::move(d);
    }
    for (size_t j = size_t(m_count); j < m_list.size(); ++j) {
        if (m_list[j]->deleted)
            continue;
        demons[k++] = std::move(m_list[j]);
    }
    if (demons.size() > k)
        m_db.setDemonLength(int(k));
    m_list.clear();
    m_count = 0;
    return movedTo;
}

} // namespace summoning
