#pragma once

// What the demon editor does to the demons, without its widgets: working
// copies of the database's demons that the user changes, deletes, restores
// and adds to, and the step that applies them to the database. Qt Core only.

#include "core/datafile.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace summoning {

// The name of a new demon: "Neuer Dämon", or when a shown name already is
// that (case ignored), the first of "Neuer Dämon (1)", "Neuer Dämon (2)", ...
// that none is.
QString newDemonName(const QStringList &shownNames);

// The demon list's search for a name: the first shown name equal to it with
// case ignored (umlauts included), or -1.
int findShownName(const QStringList &shownNames, const QString &name);

// What a typed name does to the current demon.
enum class Rename {
    Ignored, // empty, or the name as it is
    Renamed, // the text becomes the name
    Taken,   // another shown demon already has it: refused
};
// Only the letters A to Z count as the same in either case for the current
// name itself; any other match in the list, the demon's own entry included,
// makes the name taken.
Rename checkRename(const QString &current, const QString &typed, const QStringList &shownNames);

// The letters A to Z lowered, everything else kept.
QString lowerAsciiLetters(const QString &s);

// The outcome of a deletion.
enum class Deletion {
    None,         // nothing selected
    Removed,      // a demon made in the editor, freed
    Marked,       // a demon the user made earlier, marked for deletion
    NotDeletable, // a shipped demon or one edited from a shipped demon
};

// Working copies of all demons of a database. Copies below databaseCount()
// are clones of the database demons, in its order, tagged with their index;
// those from there on are demons made here, tagged with their position. The
// database is changed only by apply().
class DemonWorkingCopies {
public:
    // Clones every demon of the database.
    explicit DemonWorkingCopies(TDatafile &db);

    int databaseCount() const { return m_count; }
    const TDemonArray &list() const { return m_list; }
    // The copies not marked deleted, in list order: the demon list's entries.
    std::vector<TDemon *> shown() const;

    // Appends a new empty demon, marked user-edited, with that name.
    TDemon *addNew(const QString &name);
    // Deletes the copy: a demon made here is freed at once (the ones behind
    // it move up and are tagged anew); a database demon is only marked, and
    // only when it is deletable.
    Deletion remove(TDemon *copy);
    // Whether the copy is of a database demon that the user made and may delete.
    bool canDelete(const TDemon *copy) const;
    // Whether the copy is of a database demon that replaces a shipped one.
    bool canRestore(const TDemon *copy) const;
    // Replaces the copy by a clone of the shipped demon its database demon
    // replaces; returns the new copy, or null when there is none to restore.
    TDemon *restore(TDemon *copy);

    // Applies the copies to the database's demon list: demons marked deleted
    // are removed from the per-user document and freed; every other database
    // demon becomes user-edited (makeEditable) with the copy's values; the
    // demons made here are moved to the end. Does not save. The copies are
    // used up: afterwards the list is empty.
    // Returns where each demon of the database now stands, by its index
    // before: the index it has now (its entry may be a new object), or -1
    // when it was deleted. A save keeps these places.
    std::vector<int> apply();

private:
    TDatafile &m_db;
    TDemonArray m_list;
    int m_count = 0;
};

} // namespace summoning
