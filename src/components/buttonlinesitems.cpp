#include "buttonlinesitems.h"

#include "buttonlines.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/styles.h"

#include <QAction>
#include <algorithm>

const quint32 DefaultCategoryColors[10] = {0xFFEAFF, 0xF4F4F4, 0xEAEBFF, 0xFFEAFF, 0xFFEAEA,
                                           0xEAFFFF, 0xFFFFEA, 0xEAEBFF, 0xEBFFEA, 0xFFEAEA};

namespace {

// The running index into DefaultCategoryColors, shared by every list.
int s_nextCategoryColor = 0;

QString className(const TBlBaseItem &item)
{
    if (dynamic_cast<const TBlButtonItem *>(&item))
        return QStringLiteral("TBlButtonItem");
    if (dynamic_cast<const TBlButtonCategory *>(&item))
        return QStringLiteral("TBlButtonCategory");
    return QStringLiteral("TBlBaseItem");
}

[[noreturn]] void listIndexError(int index)
{
    throw platform::Exception(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(index));
}

// The first index whose caption equals the text: under the user's locale
// with case, then without case; -1 when none does.
template <class Captions>
int indexOfCaption(int count, Captions captionAt, const QString &caption)
{
    for (int i = 0; i < count; ++i)
        if (QString::localeAwareCompare(captionAt(i), caption) == 0)
            return i;
    for (int i = 0; i < count; ++i)
        if (QString::compare(captionAt(i), caption, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

// ---- TBlBaseItem --------------------------------------------------------

TBlBaseItem::~TBlBaseItem()
{
    leaveCollection();
}

void TBlBaseItem::leaveCollection()
{
    if (m_collection)
        m_collection->removeItem(this);
}

int TBlBaseItem::Index() const
{
    return m_collection ? m_collection->IndexOfItem(this) : -1;
}

void TBlBaseItem::SetIndex(int value)
{
    const int cur = Index();
    if (cur >= 0 && cur != value) {
        m_collection->moveItem(cur, value);
        Changed(true);
    }
}

void TBlBaseItem::SetCaption(const QString &value)
{
    if (m_caption == value)
        return;
    m_caption = value;
    Changed(false);
}

void TBlBaseItem::Assign(const TBlBaseItem &source)
{
    throw platform::EConvertError(
        QStringLiteral("%1 kann nicht zu %2 zugewiesen werden").arg(className(source), className(*this)));
}

QString TBlBaseItem::GetDisplayName() const
{
    return className(*this);
}

bool TBlBaseItem::EditText()
{
    TButtonLines *list = OwnerList();
    return list ? list->EditItem(this) : false;
}

void TBlBaseItem::EndEdit(bool cancel)
{
    if (TButtonLines *list = OwnerList())
        list->EndEdit(cancel);
}

TBlBaseItem *TBlBaseItem::GetNextSibling(int count) const
{
    if (!m_collection)
        return nullptr;
    const int i = Index() + (count == 0 ? 1 : count);
    return i >= 0 && i < m_collection->Count() ? m_collection->Item(i) : nullptr;
}

TBlBaseItem *TBlBaseItem::GetPrevSibling(int count) const
{
    if (!m_collection)
        return nullptr;
    const int i = Index() - (count == 0 ? 1 : count);
    return i >= 0 && i < m_collection->Count() ? m_collection->Item(i) : nullptr;
}

TButtonLines *TBlBaseItem::OwnerList() const
{
    return m_collection ? m_collection->CategoryButtons() : nullptr;
}

void TBlBaseItem::Changed(bool allItems)
{
    if (m_collection && m_collection->UpdateCount() == 0)
        m_collection->Update(allItems ? nullptr : this);
}

// ---- TBlBaseButtonItem --------------------------------------------------

TBlBaseButtonItem::~TBlBaseButtonItem()
{
    leaveCollection();
}

void TBlBaseButtonItem::Assign(const TBlBaseItem &source)
{
    const auto *b = dynamic_cast<const TBlBaseButtonItem *>(&source);
    if (!b) {
        TBlBaseItem::Assign(source);
        return;
    }
    SetCaption(b->Caption());
    SetImageIndex(b->ImageIndex());
    m_hint = b->m_hint;
    m_data = b->m_data;
}

QString TBlBaseButtonItem::GetDisplayName() const
{
    return Caption().isEmpty() ? TBlBaseItem::GetDisplayName() : Caption();
}

bool TBlBaseButtonItem::IsCaptionStored() const
{
    return !m_actionLink || !m_actionLink->IsCaptionLinked();
}

bool TBlBaseButtonItem::IsHintStored() const
{
    return !m_actionLink || !m_actionLink->IsHintLinked();
}

bool TBlBaseButtonItem::IsImageIndexStored() const
{
    return (!m_actionLink || !m_actionLink->IsImageIndexLinked()) && m_imageIndex != -1;
}

bool TBlBaseButtonItem::IsOnClickStored() const
{
    return !m_actionLink || !m_actionLink->IsOnExecuteLinked();
}

QAction *TBlBaseButtonItem::Action() const
{
    return m_actionLink ? m_actionLink->Action() : nullptr;
}

void TBlBaseButtonItem::SetAction(QAction *value)
{
    if (!value) {
        m_actionLink.reset();
        return;
    }
    if (!m_actionLink) {
        m_actionLink = GetActionLinkClass();
        m_actionLink->AssignClient(this);
    }
    m_actionLink->SetAction(value);
    m_actionLink->OnChange = [this](QObject *sender) {
        if (sender && sender == Action())
            ActionChange(sender, false);
    };
    ActionChange(value, false);
}

void TBlBaseButtonItem::SetImageIndex(int value)
{
    if (m_imageIndex == value)
        return;
    m_imageIndex = value;
    Changed(false);
}

void TBlBaseButtonItem::ActionChange(QObject *sender, bool checkDefaults)
{
    auto *a = qobject_cast<QAction *>(sender);
    if (!a)
        return;
    if (!checkDefaults || Caption().isEmpty())
        SetCaption(TBlButtonItemActionLink::actionCaption(a));
    if (!checkDefaults || m_hint.isEmpty())
        m_hint = TBlButtonItemActionLink::actionHint(a);
    if (!checkDefaults || m_imageIndex == -1)
        SetImageIndex(TBlButtonItemActionLink::actionImageIndex(a));
    if (!checkDefaults || !OnClick)
        OnClick = TActionExecute{a};
}

std::unique_ptr<TBlButtonItemActionLink> TBlBaseButtonItem::GetActionLinkClass()
{
    return std::make_unique<TBlButtonItemActionLink>();
}

// ---- TBlButtonItem ------------------------------------------------------

TBlButtonItem::~TBlButtonItem()
{
    leaveCollection();
}

TBlButtonCategory *TBlButtonItem::Category() const
{
    auto *c = dynamic_cast<TButtonCollection *>(Collection());
    return c ? c->Category() : nullptr;
}

TButtonLines *TBlButtonItem::CategoryButtons() const
{
    TBlButtonCategory *c = Category();
    return c ? c->CategoryButtons() : nullptr;
}

void TBlButtonItem::Assign(const TBlBaseItem &source)
{
    TBlBaseButtonItem::Assign(source);
    if (const auto *b = dynamic_cast<const TBlButtonItem *>(&source))
        SetInterfaceData(b->InterfaceData());
}

QRect TBlButtonItem::GetBounds() const
{
    TButtonLines *list = CategoryButtons();
    return list ? list->GetButtonRect(this) : components::noItemRect();
}

void TBlButtonItem::ScrollIntoView()
{
    if (TButtonLines *list = CategoryButtons())
        list->ScrollIntoView(this);
}

QObject *TBlButtonItem::GetNotifyTarget() const
{
    return CategoryButtons();
}

// ---- TBlItemCollection --------------------------------------------------

TBlItemCollection::~TBlItemCollection()
{
    // The derived collections have emptied themselves; whatever is left
    // goes without notifications.
    for (TBlBaseItem *item : m_items)
        item->m_collection = nullptr;
    for (TBlBaseItem *item : m_items)
        delete item;
}

void TBlItemCollection::clearForDestruction()
{
    m_updateCount = 1;
    while (!m_items.empty())
        delete m_items.back();
}

TBlBaseItem *TBlItemCollection::Item(int index) const
{
    if (index < 0 || index >= Count())
        listIndexError(index);
    return m_items[size_t(index)];
}

int TBlItemCollection::IndexOfItem(const TBlBaseItem *item) const
{
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

void TBlItemCollection::EndUpdate()
{
    if (m_updateCount > 0)
        --m_updateCount;
    Changed();
}

void TBlItemCollection::Delete(int index)
{
    TBlBaseItem *item = Item(index);
    Notify(item, components::CollectionNotification::Deleting);
    delete item;
}

void TBlItemCollection::Clear()
{
    if (m_items.empty())
        return;
    BeginUpdate();
    while (!m_items.empty())
        delete m_items.back();
    EndUpdate();
}

void TBlItemCollection::takeItem(TBlBaseItem *item, int index)
{
    if (item->m_collection != this) {
        if (item->m_collection)
            item->m_collection->removeItem(item);
        m_items.push_back(item);
        item->m_collection = this;
        Notify(item, components::CollectionNotification::Added);
        Changed();
    }
    item->SetIndex(index < 0 ? Count() - 1 : index);
}

void TBlItemCollection::removeItem(TBlBaseItem *item)
{
    Notify(item, components::CollectionNotification::Extracting);
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it != m_items.end())
        m_items.erase(it);
    item->m_collection = nullptr;
    Changed();
}

void TBlItemCollection::moveItem(int from, int to)
{
    if (to < 0 || to >= Count())
        listIndexError(to);
    TBlBaseItem *item = m_items[size_t(from)];
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + to, item);
}

void TBlItemCollection::Notify(TBlBaseItem *item, components::CollectionNotification action)
{
    if (TButtonLines *list = CategoryButtons())
        list->DoItemNotify(item, action);
}

void TBlItemCollection::Update(TBlBaseItem *)
{
}

void TBlItemCollection::Changed()
{
    if (m_updateCount == 0)
        Update(nullptr);
}

// ---- TypedCollection ----------------------------------------------------

namespace components {

template <class ItemClass>
ItemClass *TypedCollection<ItemClass>::Add()
{
    return AddItem(nullptr, -1);
}

template <class ItemClass>
ItemClass *TypedCollection<ItemClass>::AddItem(ItemClass *item, int index)
{
    if (!item)
        item = newItem();
    takeItem(item, index);
    return item;
}

template <class ItemClass>
ItemClass *TypedCollection<ItemClass>::GetItem(int index) const
{
    return static_cast<ItemClass *>(Item(index));
}

template <class ItemClass>
void TypedCollection<ItemClass>::SetItem(int index, const ItemClass *value)
{
    if (value)
        GetItem(index)->Assign(*value);
}

template <class ItemClass>
void TypedCollection<ItemClass>::Assign(const TypedCollection &source)
{
    if (&source == this)
        return;
    BeginUpdate();
    Clear();
    for (int i = 0; i < source.Count(); ++i)
        Add()->Assign(*source.GetItem(i));
    EndUpdate();
}

} // namespace components

template class components::TypedCollection<TBlButtonItem>;
template class components::TypedCollection<TBlButtonCategory>;

// ---- TButtonCollection --------------------------------------------------

TButtonCollection::TButtonCollection(TBlButtonCategory *category)
    : m_category(category)
{
}

TButtonCollection::~TButtonCollection()
{
    clearForDestruction();
}

TButtonLines *TButtonCollection::CategoryButtons() const
{
    return m_category ? m_category->CategoryButtons() : nullptr;
}

TBlButtonItem *TButtonCollection::newItem() const
{
    TButtonLines *list = CategoryButtons();
    return list ? list->CreateButtonItem() : new TBlButtonItem;
}

void TButtonCollection::Update(TBlBaseItem *item)
{
    TButtonLines *list = CategoryButtons();
    if (list && UpdateCount() == 0 && list->Categories().UpdateCount() == 0)
        list->DoItemUpdate(item);
}

// ---- TBlButtonCategory --------------------------------------------------

TBlButtonCategory::TBlButtonCategory()
    : m_textColor(Qt::black)
    , m_items(std::make_unique<TButtonCollection>(this))
{
    m_color = platform::colorFromBGR(DefaultCategoryColors[s_nextCategoryColor]);
    s_nextCategoryColor = (s_nextCategoryColor + 1) % 10;
}

TBlButtonCategory::~TBlButtonCategory()
{
    m_items->Clear();
    leaveCollection();
}

int TBlButtonCategory::NextDefaultColorIndex()
{
    return s_nextCategoryColor;
}

void TBlButtonCategory::SetColor(const QColor &value)
{
    if (m_color == value)
        return;
    m_color = value;
    Changed(false);
}

void TBlButtonCategory::SetGradientColor(const QColor &value)
{
    if (m_gradientColor == value)
        return;
    m_gradientColor = value;
    Changed(false);
}

void TBlButtonCategory::SetTextColor(const QColor &value)
{
    if (m_textColor == value)
        return;
    m_textColor = value;
    Changed(false);
}

TBlButtonCategories *TBlButtonCategory::Categories() const
{
    return dynamic_cast<TBlButtonCategories *>(Collection());
}

TButtonLines *TBlButtonCategory::CategoryButtons() const
{
    TBlButtonCategories *c = Categories();
    return c ? c->CategoryButtons() : nullptr;
}

void TBlButtonCategory::Assign(const TBlBaseItem &source)
{
    const auto *c = dynamic_cast<const TBlButtonCategory *>(&source);
    if (!c) {
        TBlBaseItem::Assign(source);
        return;
    }
    SetCaption(c->Caption());
    SetColor(c->Color());
    SetGradientColor(c->GradientColor());
    SetTextColor(c->TextColor());
    m_data = c->m_data;
    SetInterfaceData(c->InterfaceData());
}

QRect TBlButtonCategory::GetButtonRect(bool buttonOnly) const
{
    TButtonLines *list = CategoryButtons();
    return list ? list->GetCategoryRect(this, buttonOnly) : components::noItemRect();
}

void TBlButtonCategory::ScrollIntoView()
{
    if (TButtonLines *list = CategoryButtons())
        list->ScrollIntoView(this);
}

void TBlButtonCategory::SetIndex(int value)
{
    TBlButtonCategories *cats = Categories();
    if (!cats || Index() == value)
        return;
    TBlButtonCategory *target = cats->GetItem(value);
    TBlBaseItem::SetIndex(value);
    ScrollIntoView();
    TButtonLines *list = CategoryButtons();
    if (list && list->OnReorderCategory)
        list->OnReorderCategory(list, this, target);
}

int TBlButtonCategory::IndexOf(const QString &caption) const
{
    return indexOfCaption(
        m_items->Count(), [this](int i) { return m_items->GetItem(i)->Caption(); }, caption);
}

// ---- TBlButtonCategories ------------------------------------------------

TBlButtonCategories::TBlButtonCategories(TButtonLines *categoryButtons)
    : m_categoryButtons(categoryButtons)
{
}

TBlButtonCategories::~TBlButtonCategories()
{
    clearForDestruction();
}

TBlButtonCategory *TBlButtonCategories::newItem() const
{
    return m_categoryButtons ? m_categoryButtons->CreateButtonCategory() : new TBlButtonCategory;
}

int TBlButtonCategories::IndexOf(const QString &caption) const
{
    return indexOfCaption(
        Count(), [this](int i) { return GetItem(i)->Caption(); }, caption);
}

int TBlButtonCategories::VisibleCount() const
{
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        n += 1 + GetItem(i)->Items().Count();
    return n;
}

TBlBaseItem *TBlButtonCategories::ItemAt(int index) const
{
    if (index < 0)
        return nullptr;
    for (int i = 0; i < Count(); ++i) {
        TBlButtonCategory *c = GetItem(i);
        if (index == 0)
            return c;
        --index;
        if (index < c->Items().Count())
            return c->Items().GetItem(index);
        index -= c->Items().Count();
    }
    return nullptr;
}

int TBlButtonCategories::ItemIndex(const QString &caption) const
{
    if (TButtonLines *list = m_categoryButtons) {
        if (TBlButtonCategory *cur = list->CurrentCategory()) {
            const int b = cur->IndexOf(caption);
            if (b >= 0) {
                int flat = 0;
                for (int i = 0; i < cur->Index(); ++i)
                    flat += 1 + GetItem(i)->Items().Count();
                return flat + 1 + b;
            }
        }
    }
    const int n = VisibleCount();
    for (int i = 0; i < n; ++i)
        if (ItemAt(i)->Caption() == caption)
            return i;
    for (int i = 0; i < n; ++i)
        if (QString::compare(ItemAt(i)->Caption(), caption, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TBlButtonCategories::Update(TBlBaseItem *)
{
    if (m_categoryButtons)
        m_categoryButtons->DoItemUpdate(nullptr);
}

// ---- TBlButtonItemActionLink --------------------------------------------

TBlButtonItemActionLink::~TBlButtonItemActionLink()
{
    QObject::disconnect(m_changed);
    QObject::disconnect(m_destroyed);
}

void TBlButtonItemActionLink::SetAction(QAction *action)
{
    QObject::disconnect(m_changed);
    QObject::disconnect(m_destroyed);
    m_action = action;
    if (!action)
        return;
    m_changed = QObject::connect(action, &QAction::changed, [this] {
        platform::guarded([this] {
            if (OnChange)
                OnChange(m_action);
        });
    });
    // A removed action leaves its buttons; the button frees this link.
    m_destroyed = QObject::connect(action, &QObject::destroyed, [this] {
        m_action = nullptr;
        TBlBaseButtonItem *client = m_client;
        if (client)
            client->SetAction(nullptr);
    });
}

bool TBlButtonItemActionLink::IsCaptionLinked() const
{
    return m_action && m_client && m_client->Caption() == actionCaption(m_action);
}

bool TBlButtonItemActionLink::IsHintLinked() const
{
    return m_action && m_client && m_client->Hint() == actionHint(m_action);
}

bool TBlButtonItemActionLink::IsImageIndexLinked() const
{
    return m_action && m_client && m_client->ImageIndex() == actionImageIndex(m_action);
}

bool TBlButtonItemActionLink::IsOnExecuteLinked() const
{
    if (!m_action || !m_client)
        return false;
    const TActionExecute *e = m_client->OnClick.target<TActionExecute>();
    return e && e->action == m_action;
}

bool TBlButtonItemActionLink::DoShowHint(QString &)
{
    return true;
}

void TBlButtonItemActionLink::Execute()
{
    if (m_action)
        m_action->trigger();
}

QString TBlButtonItemActionLink::actionCaption(const QAction *a)
{
    return a ? a->text() : QString();
}

QString TBlButtonItemActionLink::actionHint(const QAction *a)
{
    return a ? a->toolTip() : QString();
}

int TBlButtonItemActionLink::actionImageIndex(const QAction *a)
{
    if (!a)
        return -1;
    const QVariant v = a->property("ImageIndex");
    return v.isValid() ? v.toInt() : -1;
}

void TActionExecute::operator()(QObject *) const
{
    if (action)
        action->trigger();
}
