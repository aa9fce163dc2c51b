// The fight tab's management column: the panel "Neuer Kämpfer", where the
// user builds a fighter and adds it to the fight or stores it as a
// template, and the panel "Kämpfer &hinzufügen" with the search box, the
// templates of the database and the buttons that bring fighters in from
// files. The rules behind the fields live in fight/newfighter.h.

#include "components/advedit.h"
#include "components/categorypanelgroup.h"
#include "components/combobox.h"
#include "components/maskedit.h"
#include "components/spinedit.h"
#include "core/datafile.h"
#include "fight/fighterdialogs.h"
#include "fight/fightfiles.h"
#include "fight/framekampf.h"
#include "fight/framekampflayout.h"
#include "fight/newfighter.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/filedialogs.h"

#include <QAction>
#include <QCompleter>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStringListModel>
#include <algorithm>

namespace {

// Every position and size in the column comes from the tab's shared layout constants.
constexpr const fight::tablayout::Layout &L = fight::tablayout::kLayout;

// Places a label at (x, y) with the layout's label height and the given width, and makes the field
// its buddy; the parent widget frees it.
QLabel *fieldLabel(const QString &text, QWidget *parent, int x, int y, int w, QWidget *buddy)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(x, y, w, L.labelHeight);
    l->setBuddy(buddy);
    return l;
}

// True when typed starts the whole name, or any part of it that follows a space, ignoring case.
// For example, "or" against "Wilder Ork" fails on the whole name, then the space at 6 leaves
// "Ork", which matches. An empty typed would match everything, so updateSuggestions never passes
// one.
bool startsWordWith(const QString &name, const QString &typed)
{
    if (name.startsWith(typed, Qt::CaseInsensitive))
        return true;
    // Each pass moves to the next space after i; the loop ends when indexOf finds none and returns
    // -1.
    for (qsizetype i = name.indexOf(u' '); i >= 0; i = name.indexOf(u' ', i + 1))
        if (QStringView(name).mid(i + 1).startsWith(typed, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

// Builds both panels of the column and wires their signals; every handler runs inside
// platform::guarded. loadData and CategoryPanel1Collapse dereference the controls made here, so
// this has to run before them.
void TframeKampf::createColumn()
{
    CategoryPanelGroup1 = new TMyCategoryPanelGroup(this);
    CategoryPanelGroup1->setObjectName(QStringLiteral("CategoryPanelGroup1"));
    // The height is clamped at 0 while the tab is smaller than the two gaps.
    CategoryPanelGroup1->setGeometry(L.stripWidth, L.gap, L.columnWidth, std::max(0, height() - 2 * L.gap));

    CategoryPanel1 = CategoryPanelGroup1->addPanel(QStringLiteral("Neuer Kämpfer"), L.newFighterHeight);
    CategoryPanel1->setObjectName(QStringLiteral("CategoryPanel1"));
    // Collapse and expand both lead to the same handler, because either one changes how much
    // height panel 2 gets.
    CategoryPanel1->OnCollapse = [this](QObject *s) { CategoryPanel1Collapse(s); };
    CategoryPanel1->OnExpand = [this](QObject *s) { CategoryPanel1Collapse(s); };
    QWidget *p1 = CategoryPanel1->client();
    const int fullWidth = L.fullWidth;
    const int third = L.thirdWidth;
    // The left edge of the i-th of the three field columns.
    auto column = [](int i) { return L.margin + i * L.columnStep; };

    AdvEdit1 = new TAdvEdit(p1);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setPlaceholderText(QStringLiteral("Name..."));
    AdvEdit1->setEmptyTextItalic(true);
    AdvEdit1->setGeometry(L.margin, L.nameTop, fullWidth, L.fieldHeight);

    // A spin edit with its label above it. The field sits labelHeight below y, so the label and
    // its field share one column cell.
    auto spin = [&](const char *name, const QString &label, int value, int col, int y) {
        auto *s = new TSpinEdit(p1);
        s->setObjectName(QLatin1String(name));
        s->setValue(value);
        s->setGeometry(column(col), y + L.labelHeight, third, L.fieldHeight);
        fieldLabel(label, p1, column(col), y, third, s);
        return s;
    };
    SpinEdit1 = spin("SpinEdit1", QStringLiteral("LeP"), 30, 0, L.pointsTop);
    SpinEdit2 = spin("SpinEdit2", QStringLiteral("AuP"), 40, 1, L.pointsTop);
    SpinEdit3 = spin("SpinEdit3", QStringLiteral("AsP"), 0, 2, L.pointsTop);

    ComboBox1 = new TComboBox(p1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // A typed name is the weapon's name; it never joins the list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setGeometry(L.margin, L.weaponTop + L.labelHeight, fullWidth, L.fieldHeight);
    ComboBox1->OnChange = [this](QObject *) { ComboBox1Select(); };
    fieldLabel(QStringLiteral("Waffe"), p1, L.margin, L.weaponTop, fullWidth, ComboBox1);

    // The TP field spans the first two columns (columnStep plus one third). ComboBox1Select
    // overwrites it whenever a weapon from the list is chosen.
    Edit1 = new QLineEdit(QStringLiteral("1W6+2"), p1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(L.margin, L.tpTop + L.labelHeight, L.columnStep + third, L.fieldHeight);
    fieldLabel(QStringLiteral("TP"), p1, L.margin, L.tpTop, third, Edit1);
    MaskEdit1 = new TMaskEdit(p1);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setEditMask(QStringLiteral("!99:99;1;_"));
    // The masked text starts as blanks around the colon, so the AT:PA field starts empty.
    MaskEdit1->setMaskedText(QStringLiteral("  :  "));
    MaskEdit1->setGeometry(column(2), L.tpTop + L.labelHeight, third, L.fieldHeight);
    fieldLabel(QStringLiteral("AT:PA"), p1, column(2), L.tpTop, third, MaskEdit1);

    SpinEdit4 = spin("SpinEdit4", QStringLiteral("INI"), 10, 0, L.iniTop);
    SpinEdit5 = spin("SpinEdit5", QStringLiteral("RS"), 1, 1, L.iniTop);
    SpinEdit6 = spin("SpinEdit6", QStringLiteral("WS"), 7, 2, L.iniTop);

    // With click set, the button calls that member through platform::guarded. Button4 passes null
    // because it is connected separately below.
    auto button = [&](const char *name, const QString &text, QRect r, void (TframeKampf::*click)()) {
        auto *b = new QPushButton(text, p1);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(r);
        if (click)
            connect(b, &QPushButton::clicked, this, [this, click] { platform::guarded([&] { (this->*click)(); }); });
        return b;
    };
    BitBtn1 = button("BitBtn1", QStringLiteral("+"), QRect(L.margin, L.buttonsTop, 36, L.buttonHeight),
                     &TframeKampf::BitBtn1Click);
    BitBtn2 = button("BitBtn2", QStringLiteral("Save"), QRect(L.margin + 40, L.buttonsTop, 70, L.buttonHeight),
                     &TframeKampf::BitBtn2Click);
    Button4 = button("Button4", QStringLiteral("Aktionen"),
                     QRect(L.margin + 114, L.buttonsTop, fullWidth - 114, L.buttonHeight), nullptr);
    // The menu opens at the mouse for a click, below the button for Space.
    Button4->installEventFilter(this);
    // The button emits clicked on its release, and the event filter has already seen that release
    // and set m_button4ByKey. The flag therefore tells whether Space or the mouse caused the
    // click.
    connect(Button4, &QPushButton::clicked, this, [this] {
        platform::guarded([this] {
            if (m_button4ByKey)
                Button4KeyUp(Qt::Key_Space);
            else
                Button4MouseUp();
        });
    });
    // OK and Abbrechen belong to editing a template: ListEditClick shows them and ListEndEditing
    // hides them. Their visibility is what BitBtn2Click and CategoryPanel1Collapse test to tell an
    // edit in progress.
    Button5 = button("Button5", QStringLiteral("OK"), QRect(L.margin, L.editButtonsTop, 100, L.buttonHeight),
                     &TframeKampf::ListEditingOkClick);
    Button6 = button("Button6", QStringLiteral("Abbrechen"),
                     QRect(L.margin + 107, L.editButtonsTop, 100, L.buttonHeight), &TframeKampf::ListEndEditing);
    Button5->hide();
    Button6->hide();

    // The 200 is only a starting height; CategoryPanel1Collapse gives panel 2 the rest of the
    // group's height.
    CategoryPanel2 = CategoryPanelGroup1->addPanel(QStringLiteral("Kämpfer &hinzufügen"), 200);
    CategoryPanel2->setObjectName(QStringLiteral("CategoryPanel2"));
    QWidget *p2 = CategoryPanel2->client();
    AdvEdit2 = new TAdvEdit(p2);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit2->setPlaceholderText(QStringLiteral("Suche..."));
    AdvEdit2->setEmptyTextItalic(true);
    AdvEdit2->setGeometry(L.margin, L.searchTop, fullWidth - L.searchButtonWidth - 4, L.fieldHeight);
    AdvEdit2->installEventFilter(this);
    // The model behind the suggestions. The completer that shows it is made only when the first
    // suggestion is shown.
    m_suggestions = new QStringListModel(this);
    // textEdited comes only from typing, not from setText. So a name written in by the completer
    // or the code does not start a new search.
    connect(AdvEdit2, &QLineEdit::textEdited, this,
            [this](const QString &t) { platform::guarded([&] { updateSuggestions(t); }); });
    // Enter goes the same way as a '\r' key press, which Button1 also uses.
    connect(AdvEdit2, &QLineEdit::returnPressed, this, [this] {
        platform::guarded([this] {
            QChar key = u'\r';
            AdvEdit2KeyPress(key);
        });
    });
    Button1 = new QPushButton(QStringLiteral("+"), p2);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(L.margin + fullWidth - L.searchButtonWidth, L.searchTop, L.searchButtonWidth, L.fieldHeight);
    connect(Button1, &QPushButton::clicked, this, [this] { platform::guarded([this] { Button1Click(); }); });

    ListBox1 = new QListWidget(p2);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(L.margin, L.templatesTop, fullWidth, 100);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Key presses reach the list itself, but mouse releases reach its viewport, so the filter
    // watches both objects.
    ListBox1->installEventFilter(this);
    m_listViewport = ListBox1->viewport();
    m_listViewport->installEventFilter(this);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this,
            [this] { platform::guarded([this] { ListBox1DblClick(); }); });

    Button7 = new QPushButton(QStringLiteral("Datei laden..."), p2);
    Button7->setObjectName(QStringLiteral("Button7"));
    Button7->setToolTip(QStringLiteral("Fügt Kämpfer aus einem Kampf dem aktuellen Kampf hinzu"));
    connect(Button7, &QPushButton::clicked, this, [this] { platform::guarded([this] { Button7Click(); }); });
    Button8 = new QPushButton(QStringLiteral("Importieren..."), p2);
    Button8->setObjectName(QStringLiteral("Button8"));
    Button8->setToolTip(QStringLiteral("Fügt Kämpfer aus einer Datei der Datenbank hinzu"));
    connect(Button8, &QPushButton::clicked, this, [this] { platform::guarded([this] { Button8Click(); }); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // A checkable menu item whose data is its INI modifier. Triggering it hands the item to
    // AddRemoveAction, which reads that modifier back.
    auto actionItem = [this](const char *name, const QString &caption, int tag) {
        QAction *a = PopupMenu1->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
        a->setData(tag);
        connect(a, &QAction::triggered, this, [this, a] { platform::guarded([&] { AddRemoveAction(a); }); });
        return a;
    };
    // The two fixed items carry the tags -4 and -8. popupActionMenu inserts its temporary items
    // before the separator N1.
    INI41 = actionItem("INI41", QStringLiteral("INI - &4"), -4);
    INI81 = actionItem("INI81", QStringLiteral("INI - &8"), -8);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Hinzufgen1 = PopupMenu1->addAction(QStringLiteral("&Hinzufügen..."));
    Hinzufgen1->setObjectName(QStringLiteral("Hinzufgen1"));
    connect(Hinzufgen1, &QAction::triggered, this, [this] { platform::guarded([this] { Hinzufgen1Click(); }); });

    // The templates' context menu; ListBox1MouseUp opens it at the row that was right-clicked.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Bearbeiten1 = PopupMenu2->addAction(QStringLiteral("&Bearbeiten"));
    Bearbeiten1->setObjectName(QStringLiteral("Bearbeiten1"));
    connect(Bearbeiten1, &QAction::triggered, this, [this] { platform::guarded([this] { ListEditClick(); }); });
    Entfernen1 = PopupMenu2->addAction(QStringLiteral("&Entfernen"));
    Entfernen1->setObjectName(QStringLiteral("Entfernen1"));
    connect(Entfernen1, &QAction::triggered, this, [this] { platform::guarded([this] { ListFighterDelete(); }); });
}

// ---------------------------------------------------------------------------
// Lists and layout

void TframeKampf::loadData()
{
    // Both lists are rebuilt from the database in its order, so a row of ListBox1 is the index of
    // its template in fighterlist(). Without a datafile, both stay empty.
    ComboBox1->clear();
    ListBox1->clear();
    if (datafile) {
        for (const TWeaponData &w : datafile->weaponlist())
            ComboBox1->addItem(w.name);
        for (const auto &f : datafile->fighterlist())
            ListBox1->addItem(f->Name());
    }
    // Selecting the first weapon also fills the TP field from it.
    if (ComboBox1->count() > 0) {
        ComboBox1->setCurrentIndex(0);
        ComboBox1Select();
    }
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    // The suggestions follow the new template names, and the panels are sized again for the
    // current state.
    updateSuggestions(AdvEdit2->text());
    CategoryPanel1Collapse(this);
}

void TframeKampf::CategoryPanel1Collapse(QObject *)
{
    // Panel 1 grows by one row while the edit buttons are shown. Panel 2 gets the group's height
    // minus panel 1's current height and 3, but never less than the header plus 60. For example, a
    // group 600 high with panel 1 open at 300 gives panel 2 a height of 297.
    CategoryPanel1->setExpandedHeight(L.newFighterHeight + (Button5->isHidden() ? 0 : L.editRowHeight));
    const int first = CategoryPanel1->Collapsed() ? TMyCategoryPanel::kHeaderHeight : CategoryPanel1->expandedHeight();
    const int h = std::max(TMyCategoryPanel::kHeaderHeight + 60, CategoryPanelGroup1->height() - first - 3);
    CategoryPanel2->setExpandedHeight(h);
    CategoryPanelGroup1->setAutoScroll(false);
    // The list fills the panel; the two file buttons share the row below it.
    ListBox1->resize(ListBox1->width(), h - L.templatePanelChrome);
    // Each button gets half of the list's width less 2, and the second is right-aligned. For a
    // list 200 wide: w = 99, Button7 is at x, Button8 is at x + 101, leaving a 2-pixel gap.
    const int w = (ListBox1->width() - 2) / 2;
    Button7->setGeometry(ListBox1->x(), h - L.fileButtonsFromBottom, w, 25);
    Button8->setGeometry(ListBox1->x() + ListBox1->width() - w, h - L.fileButtonsFromBottom, w, 25);
}

int TframeKampf::columnMinimumHeight() const
{
    // A few rows of the list's font, each 2 pixels taller than the line height, plus the list's
    // frame on both sides.
    const int rows = L.templateRows * (ListBox1->fontMetrics().height() + 2) + 2 * ListBox1->frameWidth();
    return L.newFighterHeight + 3 + L.templatePanelChrome + rows;
}

QStringList TframeKampf::templateNames() const
{
    QStringList names;
    names.reserve(ListBox1->count());
    for (int i = 0; i < ListBox1->count(); ++i)
        names.append(ListBox1->item(i)->text());
    return names;
}

void TframeKampf::updateSuggestions(const QString &typed)
{
    // The suggestions follow the template list, renamed and removed
    // templates included, sorted by name.
    m_suggestionNames = templateNames();
    // The suggestions are rebuilt from the list on each call, so they never hold a name the list
    // no longer has.
    std::sort(m_suggestionNames.begin(), m_suggestionNames.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList shown;
    if (!typed.isEmpty())
        for (const QString &n : std::as_const(m_suggestionNames))
            if (startsWordWith(n, typed))
                shown.append(n);
    m_suggestions->setStringList(shown);
    // The model is always updated, but the popup is shown or hidden only while the search box has
    // the focus.
    if (!AdvEdit2->hasFocus())
        return;
    if (shown.isEmpty()) {
        if (m_lookup)
            m_lookup->popup()->hide();
    } else {
        QCompleter *completer = suggestionPopup();
        // The rows are already chosen by startsWordWith, which also matches later words. With an
        // empty prefix and unfiltered completion, the completer shows every row as it is instead
        // of filtering again by the start of the name.
        completer->setCompletionPrefix(QString());
        completer->complete();
    }
}

QCompleter *TframeKampf::suggestionPopup()
{
    if (!m_lookup) {
        m_lookup = new QCompleter(m_suggestions, AdvEdit2);
        m_lookup->setObjectName(QStringLiteral("AdvEdit2Lookup"));
        m_lookup->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        m_lookup->setMaxVisibleItems(L.suggestionRows);
        m_lookup->setWidget(AdvEdit2);
        // Choosing a suggestion writes its name into the search box; adding the fighter still
        // takes Enter or "+".
        connect(m_lookup, qOverload<const QString &>(&QCompleter::activated), AdvEdit2, &QLineEdit::setText);
    }
    return m_lookup;
}

void TframeKampf::saveDatabase()
{
    platform::guarded([] { datafile->Save(); });
}

// ---------------------------------------------------------------------------
// The new fighter

void TframeKampf::ComboBox1Select()
{
    // TP is copied only when the shown text is the list item at the current index, that is, when a
    // listed weapon was chosen unchanged. A typed weapon name leaves TP as it is. The bounds check
    // also covers a list and database that are out of step.
    const int i = ComboBox1->currentIndex();
    if (!datafile || i < 0 || i >= datafile->weaponlist().size() || ComboBox1->currentText() != ComboBox1->itemText(i))
        return;
    Edit1->setText(datafile->weaponlist()[i].tp);
}

std::unique_ptr<TFighterData> TframeKampf::BuildFighterData()
{
    fight::NewFighterValues v;
    v.name = AdvEdit1->text();
    v.lep = SpinEdit1->value();
    v.aup = SpinEdit2->value();
    v.asp = SpinEdit3->value();
    v.weapon = ComboBox1->currentText();
    v.tp = Edit1->text();
    v.atPa = MaskEdit1->valueText();
    v.ini = SpinEdit4->value();
    v.rs = SpinEdit5->value();
    v.ws = SpinEdit6->value();
    v.actions = mainActionList;
    // buildFighter checks the values. On failure it gives no fighter but an error text, which is
    // shown here, and the callers then get null.
    fight::BuiltFighter built = fight::buildFighter(v);
    if (!built.fighter)
        platform::dialogs::showMessage(built.error, this);
    return std::move(built.fighter);
}

void TframeKampf::BitBtn1Click()
{
    // A fighter whose fields fail the check adds nothing, since BuildFighterData has already shown
    // why.
    if (const std::unique_ptr<TFighterData> f = BuildFighterData())
        m_fight.add(*f);
}

void TframeKampf::BitBtn2Click()
{
    // While a template is being edited, Save confirms the edit instead of storing a new template.
    if (!Button5->isHidden()) {
        ListEditingOkClick();
        return;
    }
    // The name is checked against the template list before anything is built, so a duplicate name
    // never reaches buildFighter.
    if (fight::indexOfName(templateNames(), AdvEdit1->text()) >= 0) {
        platform::dialogs::showMessage(QStringLiteral("Es existiert bereits ein Gegner mit gleichem Namen!"), this);
        return;
    }
    if (std::unique_ptr<TFighterData> f = BuildFighterData()) {
        AddToDatabase(std::move(f));
        saveDatabase();
    }
}

void TframeKampf::AddToDatabase(std::unique_ptr<TFighterData> data)
{
    if (!data || !datafile)
        return;
    // The name is read before the move hands the template to the database.
    const QString name = data->Name();
    datafile->addFighter(std::move(data));
    ListBox1->addItem(name);
    updateSuggestions(QString());
}

void TframeKampf::AddMainAction(int inimod)
{
    fight::addMainAction(mainActionList, inimod);
}

void TframeKampf::Button4MouseUp()
{
    popupActionMenu(QCursor::pos());
}

void TframeKampf::Button4KeyUp(int key)
{
    // Only Space opens the menu, at the button's lower left corner.
    if (key == Qt::Key_Space)
        popupActionMenu(Button4->mapToGlobal(QPoint(0, Button4->height())));
}

void TframeKampf::popupActionMenu(QPoint globalPos)
{
    QList<QAction *> temporary;
    // Fixed entries only get their tick from the list. Every other entry becomes a temporary
    // checkable item placed before the separator.
    for (const fight::ActionMenuItem &item : fight::actionMenuItems(mainActionList)) {
        if (item.fixed) {
            (item.tag == -4 ? INI41 : INI81)->setChecked(item.checked);
            continue;
        }
        auto *a = new QAction(item.caption, PopupMenu1);
        a->setCheckable(true);
        a->setChecked(item.checked);
        a->setData(item.tag);
        connect(a, &QAction::triggered, this, [this, a] { platform::guarded([&] { AddRemoveAction(a); }); });
        PopupMenu1->insertAction(N1, a);
        temporary.append(a);
    }
    // exec blocks until the menu closes, so a triggered temporary item still exists when
    // AddRemoveAction runs. Only afterwards are the temporary items removed and freed.
    PopupMenu1->exec(globalPos);
    for (QAction *a : temporary) {
        PopupMenu1->removeAction(a);
        delete a;
    }
}

void TframeKampf::AddRemoveAction(QAction *item)
{
    // The ticks show the list, so the list decides.
    const int tag = item->data().toInt();
    if (mainActionList.contains(tag)) {
        fight::removeMainAction(mainActionList, tag);
        item->setChecked(false);
    } else {
        AddMainAction(tag);
        // addMainAction may refuse the modifier, so the tick is set from the list instead of
        // simply being turned on.
        item->setChecked(mainActionList.contains(tag));
    }
}

void TframeKampf::Hinzufgen1Click()
{
    const QPoint at = QCursor::pos();
    int inimod = 0;
    // The dialog opens 30 pixels above the mouse; inimod is used only when the user confirms.
    if (fight::fighterDialogs().addAction(QPoint(at.x(), at.y() - 30), inimod) == platform::dialogs::mrOk)
        AddMainAction(inimod);
}

// ---------------------------------------------------------------------------
// The templates

void TframeKampf::AdvEdit2Enter()
{
    if (CategoryPanel2->Collapsed())
        CategoryPanel2->Expand();
}

void TframeKampf::AdvEdit2KeyPress(QChar &key)
{
    if (key != u'\r' && key != u'\n')
        return;
    // The typed text must name a template exactly as indexOfName finds it. The row found is also
    // the template's index in the database.
    const int i = fight::indexOfName(templateNames(), AdvEdit2->text());
    if (i >= 0 && datafile && i < int(datafile->fighterlist().size()))
        m_fight.add(*datafile->fighterlist()[size_t(i)]);
    // The focus returns to the search box so the next name can be typed at once. Clearing the key
    // tells the caller that Enter was used.
    AdvEdit2->setFocus(Qt::OtherFocusReason);
    key = QChar();
}

void TframeKampf::Button1Click()
{
    QChar key = u'\r';
    AdvEdit2KeyPress(key);
    // Selecting all lets the next typing replace the name just added.
    AdvEdit2->selectAll();
}

void TframeKampf::ListBox1DblClick()
{
    // The current row is the template's database index; no row (-1) or a row past the database
    // adds nothing.
    const int i = ListBox1->currentRow();
    if (i >= 0 && datafile && i < int(datafile->fighterlist().size()))
        m_fight.add(*datafile->fighterlist()[size_t(i)]);
}

void TframeKampf::ListBox1KeyPress(QChar &key)
{
    if (key == u'\r' || key == u'\n') {
        ListBox1DblClick();
        // A null key makes columnEventFilter report the event as handled.
        key = QChar();
    }
}

void TframeKampf::ListBox1MouseUp(Qt::MouseButton button, QPoint pos)
{
    if (button != Qt::RightButton)
        return;
    // A release away from any row does nothing. Otherwise the row becomes current so that
    // Bearbeiten and Entfernen act on it.
    const QModelIndex index = ListBox1->indexAt(pos);
    if (!index.isValid())
        return;
    ListBox1->setCurrentRow(index.row());
    PopupMenu2->popup(ListBox1->viewport()->mapToGlobal(pos));
}

void TframeKampf::ListEditClick()
{
    const int i = ListBox1->currentRow();
    if (i < 0 || !datafile || i >= int(datafile->fighterlist().size()))
        return;
    // The template's values fill every field of panel 1, and its extra actions replace the list
    // being built. listEditing keeps the row until OK or Abbrechen.
    const fight::NewFighterValues v = fight::valuesOf(*datafile->fighterlist()[size_t(i)]);
    AdvEdit1->setText(v.name);
    SpinEdit1->setValue(v.lep);
    SpinEdit2->setValue(v.aup);
    SpinEdit3->setValue(v.asp);
    ComboBox1->setEditText(v.weapon);
    // TP is set after the weapon, so the template's TP stays even if the weapon change refills the
    // field.
    Edit1->setText(v.tp);
    MaskEdit1->setMaskedText(v.atPa);
    SpinEdit4->setValue(v.ini);
    SpinEdit5->setValue(v.rs);
    SpinEdit6->setValue(v.ws);
    mainActionList = v.actions;
    listEditing = i;
    Button5->show();
    Button6->show();
    CategoryPanel1->setCaption(QStringLiteral("Kämpfer bearbeiten"));
    CategoryPanel1->Expand();
    CategoryPanel1Collapse(this);
}

void TframeKampf::ListEditingOkClick()
{
    if (!datafile || listEditing < 0 || listEditing >= int(datafile->fighterlist().size()))
        return;
    std::unique_ptr<TFighterData> f = BuildFighterData();
    // A failed check returns before ListEndEditing, so the edit stays open with the user's values.
    if (!f)
        return;
    const QString name = f->Name();
    // The index is kept because ListEndEditing resets listEditing to -1.
    const int at = listEditing;
    datafile->updateFighter(std::move(f), at);
    ListBox1->item(at)->setText(name);
    ListEndEditing();
    updateSuggestions(QString());
    saveDatabase();
}

void TframeKampf::ListEndEditing()
{
    // The fields keep their values; only the edit buttons, the edited index and the caption are
    // reset.
    Button5->hide();
    Button6->hide();
    listEditing = -1;
    CategoryPanel1->setCaption(QStringLiteral("Neuer Kämpfer"));
    CategoryPanel1Collapse(this);
}

void TframeKampf::ListFighterDelete()
{
    const int i = ListBox1->currentRow();
    if (i < 0 || !datafile || i >= int(datafile->fighterlist().size()))
        return;
    const QString question = u'"' + ListBox1->item(i)->text() + QStringLiteral("\" wirklich löschen?");
    if (platform::dialogs::messageDlg(question, platform::dialogs::MsgType::Confirmation, platform::dialogs::mbYesNo,
                                      this) != platform::dialogs::mrYes)
        return;
    // The database entry and the list row go together at the same index, so rows and indexes stay
    // in step. For example, editing row 5 and deleting row 2 moves the edit to row 4.
    datafile->deleteFighter(i);
    delete ListBox1->takeItem(i);
    // An edit in progress stays on its own template.
    if (listEditing == i)
        ListEndEditing();
    else if (listEditing > i)
        --listEditing;
    updateSuggestions(QString());
    saveDatabase();
}

// ---------------------------------------------------------------------------
// Files

namespace {

// The open dialog of both file buttons; "" when cancelled.
QString chooseFighterFile(QWidget *parent)
{
    platform::dialogs::FileRequest request;
    request.mode = platform::dialogs::FileRequest::Open;
    request.title = QStringLiteral("Kämpfer laden...");
    request.filters = {QStringLiteral("XML-Dateien (*.xml)"), QStringLiteral("Alle Dateien (*)")};
    return platform::dialogs::chooseFile(request, parent).fileName;
}

} // namespace

void TframeKampf::Button7Click()
{
    const QString path = chooseFighterFile(this);
    if (path.isEmpty())
        return;
    fightfiles::Fight fight;
    try {
        // A content error is shown and the fight is left unchanged.
        fight = fightfiles::readFight(path, fightfiles::RoundCounter::Ignore);
    } catch (const fightfiles::FileContentError &e) {
        platform::dialogs::showMessage(e.message(), this);
        return;
    }
    // The file is read whole first, so a bad combatant adds none; the round
    // counter of the file is neither taken nor read. Each one added is a
    // step of its own.
    m_fight.addFromFile(fight);
}

void TframeKampf::Button8Click()
{
    const QString path = chooseFighterFile(this);
    if (path.isEmpty())
        return;
    fightfiles::TemplateImport import;
    try {
        import = fightfiles::readTemplates(path);
    } catch (const fightfiles::FileContentError &e) {
        platform::dialogs::showMessage(e.message(), this);
        return;
    }
    // The names are read again on each pass, so a name repeated inside the imported file is added
    // only once, like a name already in the database.
    for (auto &t : import.templates)
        if (fight::indexOfName(templateNames(), t->Name()) < 0)
            AddToDatabase(std::move(t));
    // What was added before a bad entry is kept and saved.
    saveDatabase();
    // A bad entry is reported only after the entries before it have been saved.
    if (import.error)
        platform::showException(platform::EConvertError(*import.error));
}

// ---------------------------------------------------------------------------
// Events of the column's controls

bool TframeKampf::columnEventFilter(QObject *watched, QEvent *e)
{
    // Only a consumed Enter on the list returns true. Every other event goes on to its control.
    if (watched == AdvEdit2 && e->type() == QEvent::FocusIn) {
        platform::guarded([this] { AdvEdit2Enter(); });
    } else if (watched == Button4 && (e->type() == QEvent::KeyRelease || e->type() == QEvent::MouseButtonRelease)) {
        // Set on each release, before the button emits clicked.
        m_button4ByKey = e->type() == QEvent::KeyRelease;
    } else if (watched == ListBox1 && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            QChar key = u'\r';
            platform::guarded([&] { ListBox1KeyPress(key); });
            // True stops the list's own handling of an Enter that added a fighter.
            return key.isNull();
        }
    } else if (watched == m_listViewport && e->type() == QEvent::MouseButtonRelease) {
        auto *m = static_cast<QMouseEvent *>(e);
        const Qt::MouseButton button = m->button();
        // The position is in viewport coordinates, which is what indexAt and the menu's
        // mapToGlobal expect.
        const QPoint pos = m->position().toPoint();
        platform::guarded([&] { ListBox1MouseUp(button, pos); });
    }
    return false;
}
