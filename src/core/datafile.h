#pragma once

#include "core/fighterdata.h"
#include "core/globals.h"
#include "platform/xmldoc.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace core {
class NameOrder;
}

// The flag text of the program's XML files: true is written "1", false "0";
// on reading only the exact text "0" is false.
bool strToFlag(const QString &s);
QString flagToStr(bool b);

// Sets an attribute of the node: an existing one keeps its place and gets the
// new text, a missing one is appended.
void setNodeValue(pugi::xml_node node, const QString &name, const QString &value);
void setNodeValue(pugi::xml_node node, const QString &name, int value);

// A weapon of the database: its name and damage text (TP).
struct TWeaponData {
    QString name;
    QString tp;
};
using TWeaponDataArray = QList<TWeaponData>;

namespace core {
class DemonPointer;
}

// One demon of the database. Views that keep a demon while the editor or a
// save may free it hold a core::DemonPointer.
class TDemon {
public:
    // An empty demon: empty texts, numbers 0, no services, not user-edited,
    // no element, no original.
    TDemon();
    ~TDemon();
    TDemon(const TDemon &) = delete;
    TDemon &operator=(const TDemon &) = delete;

    // A demon read from a `demon` element. Raises EConvertError, naming the
    // demon and the attribute, for a missing or non-integer horns, bs, hs or
    // basiskosten.
    static std::unique_ptr<TDemon> CreateFromNode(pugi::xml_node n);

    // The same name, title, domain, horns, BS, HS, pack flag, base cost and
    // services; not user-edited, no element, no original, tag 0, not deleted.
    std::unique_ptr<TDemon> clone() const;
    // Copies those fields from d; keeps its own element, user-edited flag,
    // original, tag and deletion mark.
    void copyFrom(const TDemon &d);
    // The demon itself when it is user-edited; otherwise a user-edited clone
    // that owns the given demon as its original. The caller puts the result
    // in the demon's place in the list.
    static std::unique_ptr<TDemon> makeEditable(std::unique_ptr<TDemon> demon);
    // User-edited and without an original: a demon the user made.
    bool isDeletable() const { return fUserEdited && !fOriginal; }
    // The service is in the demon's list (case ignored).
    bool knowDienst(const QString &dienst) const;
    // Removes the demon's element from its parent (and forgets it).
    void deleteFromFile();
    // True when the demon has an original and equals it in every field.
    bool equalsOriginal() const;

    const QString &Name() const { return fName; }
    void setName(const QString &v) { fName = v; }
    const QString &Title() const { return fTitle; }
    void setTitle(const QString &v) { fTitle = v; }
    const QString &Domain() const { return fDomain; }
    void setDomain(const QString &v) { fDomain = v; }
    int Horns() const { return fHorns; }
    void setHorns(int v) { fHorns = v; }
    int BS() const { return fBS; }
    void setBS(int v) { fBS = v; }
    int HS() const { return fHS; }
    void setHS(int v) { fHS = v; }
    bool Rudel() const { return fRudel; }
    void setRudel(bool v) { fRudel = v; }
    int BasisKosten() const { return fKosten; }
    void setBasisKosten(int v) { fKosten = v; }
    // The service names, in order.
    QStringList &Dienste() { return fDienste; }
    const QStringList &Dienste() const { return fDienste; }
    // Lives in the per-user file or is to be saved there.
    bool UserEdited() const { return fUserEdited; }
    void setUserEdited(bool v) { fUserEdited = v; }
    // The shipped demon this user demon replaces (owned), or null.
    TDemon *original() const { return fOriginal.get(); }
    int tag() const { return fTag; }
    void setTag(int v) { fTag = v; }
    // The element the demon was read from or is written to, or a null node.
    pugi::xml_node node() const { return fNode; }

    // The demon editor's deletion mark.
    bool deleted = false;

private:
    friend class TDatafile;
    friend class core::DemonPointer;
    class SharedTexts;
    // shared: the texts read before during the same load, or null.
    static std::unique_ptr<TDemon> readNode(pugi::xml_node n, SharedTexts *shared);
    // Writes the demon into its element: attributes, then one `dienst` per
    // service that is not blank; other children are dropped.
    void writeToNode() const;

    QString fName;
    QString fTitle;
    QString fDomain;
    int fHorns = 0;
    pugi::xml_node fNode;
    int fBS = 0;
    int fHS = 0;
    bool fRudel = false;
    int fKosten = 0;
    QStringList fDienste;
    bool fUserEdited = false;
    std::unique_ptr<TDemon> fOriginal;
    int fTag = 0;
    // Owns no demon: made by the first DemonPointer to this demon, and gone
    // with the demon, which lets every DemonPointer to it turn null.
    std::shared_ptr<TDemon> m_self;
};

namespace core {

// A pointer to a demon that turns null when the demon is freed.
class DemonPointer {
public:
    DemonPointer() = default;
    DemonPointer(TDemon *demon);
    // The demon, or null when there is none or it has been freed.
    TDemon *data() const { return m_demon.lock().get(); }
    bool isNull() const { return m_demon.expired(); }
    TDemon &operator*() const { return *data(); }
    TDemon *operator->() const { return data(); }

private:
    std::weak_ptr<TDemon> m_demon;
};

} // namespace core

// The lists own their entries.
using TDemonArray = std::vector<std::unique_ptr<TDemon>>;
using TFighterDataArray = std::vector<std::unique_ptr<TFighterData>>;

// Sort by name, comparing UTF-16 code units (upper before lower case,
// umlauts after z).
void sortWeapons(TWeaponDataArray &list);
void sortDemons(TDemonArray &list);

namespace core {

// A note for the user from a load that went on: a title and a text, shown
// as a warning by the window above.
struct DatafileWarning {
    QString title;
    QString text;
};

} // namespace core

// The database of demons, weapons and fighter templates: the shipped
// database (never written) and the per-user data file. One object, read
// through `datafile`, created by the main window, owned by core::Globals
// and loaded once. Both
// documents stay loaded; demons and templates keep their elements.
class TDatafile {
public:
    TDatafile(platform::XmlDocument *doc, platform::XmlDocument *userdoc);
    ~TDatafile();
    TDatafile(const TDatafile &) = delete;
    TDatafile &operator=(const TDatafile &) = delete;

    const QString &XmlFile() const { return fxmlfile; }
    void setXmlFile(const QString &f) { fxmlfile = f; }
    const QString &XmlUserFile() const { return fxmlUserfile; }
    void setXmlUserFile(const QString &f) { fxmlUserfile = f; }
    const QString &defaultUserfile() const { return fdefaultUserFile; }
    void setDefaultUserfile(const QString &f) { fdefaultUserFile = f; }

    const TWeaponDataArray &weaponlist() const { return fweaponlist; }
    // The templates in file order; the fight tab addresses them by index.
    const TFighterDataArray &fighterlist() const { return fFighterlist; }
    // The demons. The demon editor replaces, moves and frees entries; an
    // entry it empties (a null pointer) is skipped by Save.
    TDemonArray &DemonList() { return fdemonlist; }
    const TDemonArray &DemonList() const { return fdemonlist; }

    // Reads both files and fills the lists. Shows no message: a missing
    // shipped database, or one that holds neither demons nor weapons, is
    // noted in loadWarnings() and loading goes on without it; every error is
    // raised to the caller (EInOutError, EXmlError, EConvertError), its
    // message naming the full path of the file at fault.
    // - The shipped database not well-formed or unreadable: nothing is
    //   loaded. A shipped demon with a value that cannot be read: the shipped
    //   weapons stay, no demon.
    // - Anything wrong with the user's part (its folder cannot be made, the
    //   template is missing or cannot be copied, the per-user file is
    //   unreadable, empty or not well-formed, a user demon or template holds
    //   a value that cannot be read): the lists hold the shipped demons and
    //   weapons, only the user's part is missing.
    // After any error Save refuses to write, so the user's file stays as it is.
    void Load();
    // What the last Load has to tell the user besides its error.
    const QList<core::DatafileWarning> &loadWarnings() const { return m_warnings; }
    // Writes the per-user file (temporary file, then renamed), creating its
    // folder and the folders above it. Raises EInOutError without writing
    // anything when the last Load did not complete, so a file that could not
    // be read is never overwritten.
    void Save();
    // True once a Load has completed.
    bool userFileLoaded() const { return m_userFileLoaded; }

    // Sets the number of entries of DemonList: new entries are empty, and
    // the caller has already moved or freed those cut off.
    void setDemonLength(int l);

    // Build fresh lists from the documents; the object's lists stay as they
    // are. Missing `demons` and `fighters` elements are added to the
    // documents in memory. The weapons come in file order, the demons
    // sorted by name, the templates in file order.
    TWeaponDataArray getWeapons();
    TDemonArray getDemons();
    TFighterDataArray getFighters();

    // Gives the template a new element in the per-user document, writes it
    // there and appends it to fighterlist. Nothing happens for null.
    void addFighter(std::unique_ptr<TFighterData> f);
    // Writes the template into its element.
    void updateFighter(TFighterData *f);
    // f replaces the template at pos, taking over its element, and is written
    // into it. Nothing happens for an index outside the list.
    void updateFighter(std::unique_ptr<TFighterData> f, int pos);
    // Removes the template at pos and its element.
    void deleteFighter(int pos);

private:
    void createEmptyDatabase();
    // Makes the per-user file from the template when it is missing, then loads it.
    void loadUserFile();
    static void appendWeapons(TWeaponDataArray &list, platform::XmlDocument *doc);
    void readShippedDemons(TDemonArray &list, core::NameOrder &order, TDemon::SharedTexts &shared);
    void mergeUserDemons(TDemonArray &list, core::NameOrder &order, TDemon::SharedTexts &shared);
    // The lists of the shipped database alone.
    void keepShippedPart();

    platform::XmlDocument *xml;
    platform::XmlDocument *userxml;
    QString fxmlfile;
    QString fxmlUserfile;
    QString fdefaultUserFile;
    TWeaponDataArray fweaponlist;
    TFighterDataArray fFighterlist;
    TDemonArray fdemonlist;
    bool m_userFileLoaded = false;
    QList<core::DatafileWarning> m_warnings;
};
