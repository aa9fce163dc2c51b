#pragma once

// The data of a button list: categories, their buttons, the two collections
// that hold them and the link that ties a button to an action. Every change
// reaches the owning TButtonLines, which lays itself out again or repaints.

#include "platform/events.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class QAction;
class TButtonLines;
class TBlItemCollection;
class TBlBaseButtonItem;
class TBlButtonItem;
class TBlButtonCategory;
class TButtonCollection;
class TBlButtonCategories;
class TBlButtonItemActionLink;

namespace components {

// What happens to an item of a collection, as the collection reports it.
enum class CollectionNotification { Added, Extracting, Deleting };

// The rectangle of an item that has no place in a list.
inline QRect noItemRect()
{
    return QRect(-1, -1, 0, 0);
}

} // namespace components

// Common base of buttons and categories.
class TBlBaseItem {
public:
    virtual ~TBlBaseItem();
    TBlBaseItem(const TBlBaseItem &) = delete;
    TBlBaseItem &operator=(const TBlBaseItem &) = delete;

    // The collection the item belongs to; nullptr for a free item.
    TBlItemCollection *Collection() const { return m_collection; }
    // The place in its collection, -1 for a free item.
    int Index() const;
    // Moves the item to another place of its collection (clamped to its ends).
    virtual void SetIndex(int value);

    const QString &Caption() const { return m_caption; }
    void SetCaption(const QString &value);
    // A free value for the application; the forms keep a row's value here.
    int Tag() const { return m_tag; }
    void SetTag(int value) { m_tag = value; }
    // A free slot for the application.
    const QVariant &InterfaceData() const { return m_interfaceData; }
    void SetInterfaceData(const QVariant &value) { m_interfaceData = value; }

    // The item's rectangle in its list (client coordinates).
    QRect Bounds() const { return GetBounds(); }
    virtual QRect GetBounds() const = 0;
    virtual bool IsCaptionStored() const { return true; }
    virtual void ScrollIntoView() = 0;
    // Copies what the item classes share; raises EConvertError for items that
    // cannot take each other's values.
    virtual void Assign(const TBlBaseItem &source);
    virtual QString GetDisplayName() const;

    // Starts editing the caption in place; false when the list refuses.
    bool EditText();
    void EndEdit(bool cancel);
    // The item count places after / before this one in its collection (0
    // counts as 1), or nullptr.
    TBlBaseItem *GetNextSibling(int count = 1) const;
    TBlBaseItem *GetPrevSibling(int count = 1) const;

    // The list the item's collection belongs to, or nullptr.
    TButtonLines *OwnerList() const;

protected:
    TBlBaseItem() = default;
    // Reports a change: of this item only, or of the whole collection.
    void Changed(bool allItems);
    // Takes the item out of its collection with the usual notifications.
    // Called first thing by every destructor, while the item is still whole.
    void leaveCollection();

private:
    friend class TBlItemCollection;
    TBlItemCollection *m_collection = nullptr;
    QString m_caption;
    QVariant m_interfaceData;
    int m_tag = 0;
};

// A button's data: action, image, hint, click handler.
class TBlBaseButtonItem : public TBlBaseItem {
public:
    ~TBlBaseButtonItem() override;

    void Assign(const TBlBaseItem &source) override;
    QString GetDisplayName() const override;
    QRect GetBounds() const override { return components::noItemRect(); }
    bool IsCaptionStored() const override;
    bool IsHintStored() const;
    bool IsImageIndexStored() const;
    bool IsOnClickStored() const;

    QAction *Action() const;
    void SetAction(QAction *value);
    TBlButtonItemActionLink *ActionLink() const { return m_actionLink.get(); }

    // Index into the list's Images, -1 for none.
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int value);
    const QString &Hint() const { return m_hint; }
    void SetHint(const QString &value) { m_hint = value; }
    void *Data() const { return m_data; }
    void SetData(void *value) { m_data = value; }

    // Called when the button is clicked, with the list as sender.
    platform::TNotifyEvent OnClick;

    // Takes over the action's caption, hint, image and execute handler; with
    // checkDefaults only where the button has no value of its own.
    virtual void ActionChange(QObject *sender, bool checkDefaults);
    virtual std::unique_ptr<TBlButtonItemActionLink> GetActionLinkClass();
    // The object that hears of the action's removal.
    virtual QObject *GetNotifyTarget() const = 0;

protected:
    TBlBaseButtonItem() = default;

private:
    std::unique_ptr<TBlButtonItemActionLink> m_actionLink;
    int m_imageIndex = -1;
    void *m_data = nullptr;
    QString m_hint;
};

// One button of a category.
class TBlButtonItem : public TBlBaseButtonItem {
public:
    TBlButtonItem() = default;
    ~TBlButtonItem() override;

    // The category of its collection, nullptr for a free button.
    TBlButtonCategory *Category() const;
    // The list, or nullptr.
    TButtonLines *CategoryButtons() const;

    void Assign(const TBlBaseItem &source) override;
    QRect GetBounds() const override;
    void ScrollIntoView() override;
    QObject *GetNotifyTarget() const override;
};

// Base of both collections: owns its items and tells the list about every
// item that comes or goes.
class TBlItemCollection {
public:
    virtual ~TBlItemCollection();
    TBlItemCollection(const TBlItemCollection &) = delete;
    TBlItemCollection &operator=(const TBlItemCollection &) = delete;

    // The list the collection belongs to, or nullptr.
    virtual TButtonLines *CategoryButtons() const = 0;

    int Count() const { return int(m_items.size()); }
    // The item at index; raises the list index error ("Listenindex überschreitet das Maximum") outside the collection.
    TBlBaseItem *Item(int index) const;
    int IndexOfItem(const TBlBaseItem *item) const;

    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate();
    int UpdateCount() const { return m_updateCount; }

    // Removes and frees the item at index.
    void Delete(int index);
    // Frees every item.
    void Clear();

protected:
    TBlItemCollection() = default;
    // Takes the item (freeing it from its old collection) and places it at
    // index, or last for a negative index.
    void takeItem(TBlBaseItem *item, int index);
    virtual void Notify(TBlBaseItem *item, components::CollectionNotification action);
    virtual void Update(TBlBaseItem *item);
    void Changed();
    void clearForDestruction();

private:
    friend class TBlBaseItem;
    void removeItem(TBlBaseItem *item);
    void moveItem(int from, int to);
    std::vector<TBlBaseItem *> m_items;
    int m_updateCount = 0;
};

namespace components {

// What both collections do alike with items of their one class: add, place,
// read by index and copy. A collection says how its list makes a new item.
template <class ItemClass>
class TypedCollection : public TBlItemCollection {
public:
    // A new item at the end.
    ItemClass *Add();
    // The given item (a new one when item is nullptr), moved into this
    // collection and placed at index (last for a negative index).
    ItemClass *AddItem(ItemClass *item, int index);
    ItemClass *Insert(int index) { return AddItem(nullptr, index); }
    ItemClass *GetItem(int index) const;
    // Copies value into the item at index.
    void SetItem(int index, const ItemClass *value);
    ItemClass *operator[](int index) const { return GetItem(index); }
    // Replaces the items with copies of source's.
    void Assign(const TypedCollection &source);

protected:
    TypedCollection() = default;
    // A new item of the class the list makes (a plain one without a list).
    virtual ItemClass *newItem() const = 0;
};

} // namespace components

extern template class components::TypedCollection<TBlButtonItem>;

// The buttons of one category.
class TButtonCollection : public components::TypedCollection<TBlButtonItem> {
public:
    explicit TButtonCollection(TBlButtonCategory *category);
    ~TButtonCollection() override;

    TBlButtonCategory *Category() const { return m_category; }
    TButtonLines *CategoryButtons() const override;

protected:
    TBlButtonItem *newItem() const override;
    void Update(TBlBaseItem *item) override;

private:
    TBlButtonCategory *m_category;
};

// One category: a group of buttons with spacing, no surface of its own.
class TBlButtonCategory : public TBlBaseItem {
public:
    TBlButtonCategory();
    ~TBlButtonCategory() override;

    const QColor &Color() const { return m_color; }
    void SetColor(const QColor &value);
    const QColor &GradientColor() const { return m_gradientColor; }
    void SetGradientColor(const QColor &value);
    const QColor &TextColor() const { return m_textColor; }
    void SetTextColor(const QColor &value);
    void *Data() const { return m_data; }
    void SetData(void *value) { m_data = value; }

    TButtonCollection &Items() { return *m_items; }
    const TButtonCollection &Items() const { return *m_items; }
    // Copies the given buttons into this category.
    void SetItems(const TButtonCollection &value) { m_items->Assign(value); }

    TBlButtonCategories *Categories() const;
    TButtonLines *CategoryButtons() const;

    void Assign(const TBlBaseItem &source) override;
    // The category's rectangle (buttonOnly: its caption strip).
    QRect GetButtonRect(bool buttonOnly) const;
    QRect GetBounds() const override { return GetButtonRect(false); }
    void ScrollIntoView() override;
    void SetIndex(int value) override;
    // The index of the first button with that caption (exact case first).
    int IndexOf(const QString &caption) const;

    // Start and end on the list's flow axis, set by the list's layout.
    int FStart = 0;
    int FEnd = 0;

    // The place in the default colours the next new category takes.
    static int NextDefaultColorIndex();

private:
    QColor m_color;
    QColor m_gradientColor;
    QColor m_textColor;
    std::unique_ptr<TButtonCollection> m_items;
    void *m_data = nullptr;
};

extern template class components::TypedCollection<TBlButtonCategory>;

// The categories of a list. Assign copies the categories without their buttons.
class TBlButtonCategories : public components::TypedCollection<TBlButtonCategory> {
public:
    explicit TBlButtonCategories(TButtonLines *categoryButtons);
    ~TBlButtonCategories() override;

    TButtonLines *CategoryButtons() const override { return m_categoryButtons; }

    // The index of the first category with that caption (exact case first).
    int IndexOf(const QString &caption) const;
    // Every category followed by its buttons: their number, the item at a
    // flat index (nullptr outside), and the flat index of a caption.
    int VisibleCount() const;
    TBlBaseItem *ItemAt(int index) const;
    int ItemIndex(const QString &caption) const;

    int OriginalID() const { return m_originalID; }

protected:
    TBlButtonCategory *newItem() const override;
    void Update(TBlBaseItem *item) override;

private:
    friend class TButtonLines; // cuts the tie while the list is destroyed
    TButtonLines *m_categoryButtons;
    int m_originalID = -1;
};

// Ties a button to an action: the button shows the action's caption, hint
// and image and runs it when clicked, as long as it keeps the action's values.
class TBlButtonItemActionLink {
public:
    TBlButtonItemActionLink() = default;
    virtual ~TBlButtonItemActionLink();
    TBlButtonItemActionLink(const TBlButtonItemActionLink &) = delete;
    TBlButtonItemActionLink &operator=(const TBlButtonItemActionLink &) = delete;

    void AssignClient(TBlBaseButtonItem *client) { m_client = client; }
    QAction *Action() const { return m_action; }
    void SetAction(QAction *action);

    bool IsCaptionLinked() const;
    bool IsHintLinked() const;
    bool IsImageIndexLinked() const;
    bool IsOnExecuteLinked() const;
    // Lets the action adjust the hint text; always true.
    bool DoShowHint(QString &hintStr);
    void Execute();

    // Called when the action changes.
    std::function<void(QObject *action)> OnChange;

    // The action's values as a button reads them.
    static QString actionCaption(const QAction *a);
    static QString actionHint(const QAction *a);
    static int actionImageIndex(const QAction *a);

private:
    TBlBaseButtonItem *m_client = nullptr;
    QPointer<QAction> m_action;
    QMetaObject::Connection m_changed;
    QMetaObject::Connection m_destroyed;
};

// A button's click handler that runs its action; lets the button tell its
// own handler from the action's.
struct TActionExecute {
    QPointer<QAction> action;
    void operator()(QObject *sender) const;
};

// The colours new categories take in turn, as $BBGGRR values.
extern const quint32 DefaultCategoryColors[10];
