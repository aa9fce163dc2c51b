/*
 * Edits working copies of the database's demons in a dialog and writes them back only on OK.
 * FormCreate wires the widgets once; the first real show builds the working copies from the data
 * file, and each selection in ListBox1 loads one copy into the fields while the member demon is
 * null, so the change handlers do not write back during loading. Edits reach the copy either
 * through change handlers or, for the text fields and the horns field, through the event filter
 * when focus leaves them. OK applies the copies, saves the file and records where each demon
 * moved, which editDemons then maps the caller's index through.
 */
#include "summoning/editdemons.h"

#include "core/datafile.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/styles.h"
#include "platform/winefixes.h"
#include "ui_editdemons.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

using platform::dialogs::mrCancel;
using platform::dialogs::mrOk;

namespace {

// Used both by the delegate's sizeHint and by fitServiceColumns, so the number of rows per column
// matches the height the entries really take.
constexpr int kServiceItemHeight = 18;
constexpr int kDemonItemHeight = 18;

// Offered in this order in ComboBox1; the user may still type a domain that is not in the list.
const char *const kDomains[] = {"Blakharaz",   "Belhalhar", "Charyptoroth", "Lolgramoth", "Thargunitoth",
                                "Amazeroth",   "Belshirash", "Asfaloth",    "Tasfarelel", "Belzhorash",
                                "Agrimoth",    "Belkelel",   "Namenloser",  "Aphasmayra", "Unabhängig"};

// Draws the entries of both lists: a highlighted entry (the selected demon,
// a ticked service) in the style's hot-button colours, the others in its
// list colours; under the plain Windows look light green on white. The
// selected service entry gets a dotted focus frame in the text colour, so the
// entry that Space ticks can be seen whether it is ticked or not.
class ListDelegate : public QStyledItemDelegate {
public:
    using Test = std::function<bool(const QModelIndex &)>;
    // focused: which entry gets the focus frame; empty for none.
    ListDelegate(QObject *parent, Test highlighted, Test focused, bool services)
        : QStyledItemDelegate(parent),
          m_highlighted(std::move(highlighted)),
          m_focused(std::move(focused)),
          m_services(services)
    {
    }

    // The base class is never asked to paint, so the style's own selection colour never shows;
    // which entry is highlighted comes only from m_highlighted. Service entries are shrunk by 2
    // pixels on the right and 1 at the bottom, which leaves a gap between neighbouring entries and
    // columns.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool high = m_highlighted(index);
        QRect r = option.rect;
        if (m_services)
            r.adjust(0, 0, -2, -1);
        const platform::TCustomStyle &style = platform::StyleServices();
        const bool plain = platform::TStyleManager::activeStyleName().toLower() == u"windows";
        QColor back;
        if (plain)
            back = high ? QColor(0x90, 0xF0, 0xA0) : QColor(Qt::white);
        else
            back = style.GetStyleColor(high ? platform::scButtonHot : platform::scListBox);
        const QColor text = style.GetStyleFontColor(high ? platform::sfButtonTextHot : platform::sfListItemTextNormal);
        p->save();
        p->fillRect(r, back);
        p->setFont(option.font);
        p->setPen(text);
        p->setClipRect(r);
        // The height of "Wg" covers both ascenders and descenders, so every entry's text sits at
        // the same height whatever letters it holds.
        const int textHeight = option.fontMetrics.boundingRect(QStringLiteral("Wg")).height();
        const QRect textRect(r.left() + 2, r.top() + (r.height() - textHeight) / 2, r.width() - 2, textHeight);
        p->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data().toString());
        if (m_focused && m_focused(index)) {
            QPen dots(text, 1, Qt::DotLine);
            dots.setCosmetic(true);
            p->setPen(dots);
            p->setBrush(Qt::NoBrush);
            // Shrinking the rectangle by one pixel keeps the right and bottom lines of the frame
            // inside the clip rectangle r.
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }

    // Only the height is fixed; the width of service entries comes from the grid size set in
    // fitServiceColumns.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(m_services ? kServiceItemHeight : kDemonItemHeight);
        return s;
    }

private:
    Test m_highlighted;
    Test m_focused;
    bool m_services;
};

enum class Glyph { Add, Remove, Restore };

// The glyphs of the three tool buttons, drawn at the size of the button.
QImage glyph(Glyph g)
{
    // 20 by 20 pixels with a transparent background, so only the strokes show on the button.
    QImage img(20, 20, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    switch (g) {
    case Glyph::Add:
        p.setPen(QPen(QColor(0x2E, 0x8B, 0x3A), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 3), QPointF(10, 17));
        p.drawLine(QPointF(3, 10), QPointF(17, 10));
        break;
    case Glyph::Remove:
        p.setPen(QPen(QColor(0xC8, 0x28, 0x28), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(16, 16));
        p.drawLine(QPointF(16, 4), QPointF(4, 16));
        break;
    case Glyph::Restore: {
        const QColor blue(0x2A, 0x6E, 0xC8);
        p.setPen(QPen(blue, 3, Qt::SolidLine, Qt::RoundCap));
        // Qt counts angles in sixteenths of a degree and negative spans clockwise: this arc starts
        // at twelve o'clock and runs three quarters of the way round, and the filled triangle
        // below sits at its upper end as the arrowhead.
        p.drawArc(QRectF(4, 4, 12, 12), 90 * 16, -270 * 16);
        QPainterPath head;
        head.moveTo(10, 0.5);
        head.lineTo(10, 7.5);
        head.lineTo(5, 4);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawPath(head);
        break;
    }
    }
    return img;
}

// Focus that moves to another window (a message box, a combo box's list)
// does not leave the field.
bool leavesField(const QEvent *e)
{
    // Only a FocusOut counts; any other event type returns false.
    if (e->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(e)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

// The window is fixed at 620 by 717 pixels; FormCreate runs only after setupUi, because it reads
// the widgets that setupUi creates.
TfrmEditDemons::TfrmEditDemons(QWidget *owner)
    : QDialog(owner),
      ui(std::make_unique<Ui::TfrmEditDemons>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(620, 717);
    FormCreate();
}

TfrmEditDemons::~TfrmEditDemons() = default;

void TfrmEditDemons::FormCreate()
{
    setWindowTitle(platform::wineCaption(windowTitle()));
    QFont f = font();
    // Tahoma where it is installed, else a sans serif of similar width.
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), f.family()});
    setFont(f);
    // The demon's name field gets an 18-pixel bold font, so it reads as the heading of the fields.
    QFont big = ui->Edit1->font();
    big.setPixelSize(18);
    big.setBold(true);
    ui->Edit1->setFont(big);

    ui->PngSpeedButton1->SetPngImage(glyph(Glyph::Add));
    ui->PngSpeedButton2->SetPngImage(glyph(Glyph::Remove));
    ui->PngSpeedButton3->SetPngImage(glyph(Glyph::Restore));
    ui->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ui->BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    for (const char *d : kDomains)
        ui->ComboBox1->addItem(QString::fromUtf8(d));
    // A domain of the user's own is kept as typed: no completion, nothing
    // inserted, no entry picked when the field is left.
    ui->ComboBox1->setCompleter(nullptr);
    ui->ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    disconnect(ui->ComboBox1->lineEdit(), &QLineEdit::editingFinished, ui->ComboBox1, nullptr);
    for (TSpinEdit *s : {ui->SpinEdit1, ui->SpinEdit2, ui->SpinEdit3, ui->SpinEdit4})
        s->setLimits(0, 0);

    // In the demon list the highlighted entry is simply the current row.
    ui->ListBox1->setItemDelegate(new ListDelegate(
        ui->ListBox1, [this](const QModelIndex &i) { return ui->ListBox1->currentRow() == i.row(); }, {}, false));
    ui->ListBox1->setUniformItemSizes(true);
    ui->ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Ticks are read from diensteSelected at paint time; the size check leaves every entry
    // unticked until FormShow has sized the vector.
    ui->ListBox2->setItemDelegate(new ListDelegate(
        ui->ListBox2,
        [this](const QModelIndex &i) { return i.row() < int(diensteSelected.size()) && diensteSelected[size_t(i.row())]; },
        [this](const QModelIndex &i) { return ui->ListBox2->currentRow() == i.row(); }, true));
    // Columns of entries, filled from the top; as many columns as the
    // entries need, so that every service is in sight and no scroll bar is.
    ui->ListBox2->setFlow(QListView::TopToBottom);
    ui->ListBox2->setWrapping(true);
    ui->ListBox2->setResizeMode(QListView::Adjust);
    ui->ListBox2->setUniformItemSizes(true);
    ui->ListBox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->ListBox2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list is still empty here; the connections below fit the columns again once editDemons
    // adds the services.
    fitServiceColumns();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(ui->ListBox2->model(), signal, this, platform::guardedSlot([this] { fitServiceColumns(); }));

    using platform::guardedSlot;
    // SpinEdit1 gets no change handler: its value reaches the copy through hornsRule, either when
    // CheckBox1 toggles or when focus leaves the field.
    connect(ui->ListBox1, &QListWidget::currentRowChanged, this, guardedSlot([this] { listboxSelect(); }));
    // A click on the entry already selected shows its demon again: fields
    // left with a refused name show the stored values.
    connect(ui->ListBox1, &QListWidget::itemClicked, this, guardedSlot([this] { listboxSelect(); }));
    connect(ui->CheckBox1, &QCheckBox::toggled, this, guardedSlot([this] { hornedChange(); }));
    connect(ui->CheckBox2, &QCheckBox::toggled, this, guardedSlot([this] { ChangeRudel(); }));
    ui->SpinEdit2->OnChange = guardedSlot([this] { ChangeBSHS(); });
    ui->SpinEdit3->OnChange = guardedSlot([this] { ChangeBSHS(); });
    ui->SpinEdit4->OnChange = guardedSlot([this] { aspChange(); });
    connect(ui->PngSpeedButton1, &QAbstractButton::clicked, this, guardedSlot([this] { newDemon(); }));
    connect(ui->PngSpeedButton2, &QAbstractButton::clicked, this, guardedSlot([this] { deleteDemon(); }));
    connect(ui->PngSpeedButton3, &QAbstractButton::clicked, this, guardedSlot([this] { restoreDemon(); }));
    connect(ui->BitBtn1, &QPushButton::clicked, this, guardedSlot([this] { saveDemons(); }));
    connect(ui->BitBtn2, &QPushButton::clicked, this, guardedSlot([this] { BitBtn2Click(); }));

    // The text fields, the combo box with its line edit, and SpinEdit1 are watched for losing
    // focus; the two lists are watched for keys, and ListBox2's viewport for mouse presses, since
    // mouse events arrive at the viewport and not at the list itself.
    for (QObject *o : {static_cast<QObject *>(ui->Edit1), static_cast<QObject *>(ui->Edit2),
                       static_cast<QObject *>(ui->ComboBox1), static_cast<QObject *>(ui->ComboBox1->lineEdit()),
                       static_cast<QObject *>(ui->SpinEdit1), static_cast<QObject *>(ui->ListBox1),
                       static_cast<QObject *>(ui->ListBox2), static_cast<QObject *>(ui->ListBox2->viewport())})
        o->installEventFilter(this);
}

// Example: a viewport 180 pixels high holds 10 rows; 23 services then need (23 + 9) / 10 = 3
// columns, each a third of the width wide. With 5 services there are still 2 columns.
void TfrmEditDemons::fitServiceColumns()
{
    QListWidget *lb = ui->ListBox2;
    const QSize area = lb->maximumViewportSize();
    const int rows = std::max(1, area.height() / kServiceItemHeight);
    const int columns = std::max(2, (lb->count() + rows - 1) / rows);
    lb->setGridSize(QSize(area.width() / columns, kServiceItemHeight));
}

void TfrmEditDemons::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Only the first show that the program triggers builds the working copies; spontaneous shows
    // from the window system, and any later shows, are ignored.
    if (!e->spontaneous() && !m_shown) {
        m_shown = true;
        platform::guarded([this] { FormShow(); });
    }
}

// Without a data file the list stays null, and every handler that needs it returns early.
// diensteSelected is sized to the services present at this moment, so they must be added before
// the dialog is shown.
void TfrmEditDemons::FormShow()
{
    if (!datafile)
        return;
    list = std::make_unique<summoning::DemonWorkingCopies>(*datafile);
    diensteSelected.assign(size_t(ui->ListBox2->count()), false);
    refreshDemonList();
}

// The names exactly as ListBox1 shows them, which is what renaming and new-name generation check
// against for uniqueness.
QStringList TfrmEditDemons::shownNames() const
{
    QStringList names;
    for (int i = 0; i < ui->ListBox1->count(); ++i)
        names << ui->ListBox1->item(i)->text();
    return names;
}

TDemon *TfrmEditDemons::selectedCopy() const
{
    // Null when no row is current or the row lies beyond m_rows.
    const int i = ui->ListBox1->currentRow();
    return i >= 0 && i < int(m_rows.size()) ? m_rows[size_t(i)] : nullptr;
}

// Signals stay blocked while the list is rebuilt, so clear() and addItem do not call listboxSelect
// on a half-built list; it is called exactly once at the end instead.
void TfrmEditDemons::refreshDemonList()
{
    const int remembered = ui->ListBox1->currentRow();
    {
        const QSignalBlocker block(ui->ListBox1);
        ui->ListBox1->clear();
        m_rows = list ? list->shown() : std::vector<TDemon *>{};
        for (TDemon *d : m_rows)
            ui->ListBox1->addItem(d->Name());
        // The previous row is kept if it still exists, otherwise the last one is taken: row 5 with
        // 3 entries left becomes row 2, and no current row becomes row 0. An empty list gets row
        // -1.
        const int index = qMax(0, remembered);
        ui->ListBox1->setCurrentRow(ui->ListBox1->count() > index ? index : ui->ListBox1->count() - 1);
    }
    // With the list empty no copy is current any more: the one shown may
    // just have been freed.
    if (!selectedCopy())
        demon = nullptr;
    listboxSelect();
}

void TfrmEditDemons::listboxSelect()
{
    TDemon *copy = selectedCopy();
    // Early return: the fields keep showing the last values, but demon was already cleared by the
    // caller, so nothing gets written.
    if (!copy) {
        ui->PngSpeedButton2->setEnabled(false);
        ui->PngSpeedButton3->setEnabled(false);
        return;
    }
    // While the fields are being filled, demon is null, so the toggled and OnChange handlers that
    // these setters trigger only adjust the fields and never write into the old or the new copy.
    demon = nullptr;
    ui->Edit1->setText(copy->Name());
    ui->Edit2->setText(copy->Title());
    ui->ComboBox1->setEditText(copy->Domain());
    ui->CheckBox1->setChecked(copy->Horns() > 0);
    ui->SpinEdit1->setValue(copy->Horns());
    ui->SpinEdit2->setValue(copy->BS());
    ui->SpinEdit3->setValue(copy->HS());
    ui->SpinEdit4->setValue(copy->BasisKosten());
    ui->CheckBox2->setChecked(copy->Rudel());
    for (int i = 0; i < ui->ListBox2->count() && i < int(diensteSelected.size()); ++i)
        diensteSelected[size_t(i)] = copy->knowDienst(ui->ListBox2->item(i)->text());
    demon = copy;
    // CheckBox1 does not emit toggled when its state stays the same, so this call sets the horns
    // field's enabled state and value for the new copy in every case.
    hornsRule(true);
    ui->PngSpeedButton2->setEnabled(list->canDelete(copy));
    ui->PngSpeedButton3->setEnabled(list->canRestore(copy));
    // Both lists draw their highlights from state the delegate reads at paint time, so they are
    // repainted explicitly here.
    ui->ListBox1->viewport()->update();
    ui->ListBox2->viewport()->update();
}

bool TfrmEditDemons::ListBox1KeyDown(int key)
{
    // The Delete key is consumed, so the list does nothing else with it.
    if (key == Qt::Key_Delete) {
        deleteDemon();
        return true;
    }
    return false;
}

bool TfrmEditDemons::ListBox2KeyDown(int key)
{
    if (key == Qt::Key_Space) {
        toggleService(ui->ListBox2->currentRow());
        // Space would also start the list's search by typed letters.
        return true;
    }
    return false;
}

// Although named after mouse-up, it is called on a left-button press; a click on empty space
// between entries toggles nothing.
void TfrmEditDemons::ListBox2MouseUp(QPoint pos)
{
    const QModelIndex index = ui->ListBox2->indexAt(pos);
    if (index.isValid())
        toggleService(index.row());
}

void TfrmEditDemons::toggleService(int row)
{
    if (row < 0 || row >= int(diensteSelected.size()))
        return;
    diensteSelected[size_t(row)] = !diensteSelected[size_t(row)];
    ui->ListBox2->viewport()->update();
    // The whole service list of the copy is rebuilt on every single toggle.
    applyServiceSelection();
}

void TfrmEditDemons::applyServiceSelection()
{
    if (!demon)
        return;
    // Clearing first means the copy keeps only services that are ticked in ListBox2, in list
    // order; a service the copy knew but that is not offered in the list is dropped at the first
    // toggle.
    QStringList &dienste = demon->Dienste();
    dienste.clear();
    for (int i = 0; i < ui->ListBox2->count() && i < int(diensteSelected.size()); ++i)
        if (diensteSelected[size_t(i)])
            dienste << ui->ListBox2->item(i)->text();
}

bool TfrmEditDemons::exitName()
{
    if (!demon)
        return true;
    const QString text = ui->Edit1->text();
    switch (summoning::checkRename(demon->Name(), text, shownNames())) {
    case summoning::Rename::Ignored:
        return true;
    // The refused text stays in the field while the copy keeps its old name; false keeps OK from
    // closing the dialog.
    case summoning::Rename::Taken:
        platform::dialogs::taskMessageDlg(QStringLiteral("Fehler"),
                                          QStringLiteral("Es existiert bereits ein Dämon mit diesem Namen."),
                                          platform::dialogs::MsgType::Information, platform::dialogs::mbOK, this);
        return false;
    case summoning::Rename::Renamed:
        // The list is rebuilt so that the entry shows the new name; the current row is kept.
        demon->setName(text);
        refreshDemonList();
        return true;
    }
    return true;
}

void TfrmEditDemons::exitTitle()
{
    // An empty title is not stored, so clearing the field keeps the copy's old title; the domain
    // below follows the same rule.
    if (demon && !ui->Edit2->text().isEmpty())
        demon->setTitle(ui->Edit2->text());
}

void TfrmEditDemons::ComboBox1Exit()
{
    if (demon && !ui->ComboBox1->currentText().isEmpty())
        demon->setDomain(ui->ComboBox1->currentText());
}

// Example: with the box ticked and the field at 0, the field becomes 1; with the box unticked, the
// field is disabled and becomes 0. When fromClick is false the enabled state stays as it is and
// only the bounds are applied.
void TfrmEditDemons::hornsRule(bool fromClick)
{
    if (fromClick)
        ui->SpinEdit1->setEnabled(ui->CheckBox1->isChecked());
    if (!ui->SpinEdit1->isEnabled())
        ui->SpinEdit1->setValue(0);
    else if (ui->SpinEdit1->value() < 1)
        ui->SpinEdit1->setValue(1);
    if (demon)
        demon->setHorns(ui->SpinEdit1->value());
}

void TfrmEditDemons::hornedChange()
{
    hornsRule(true);
}

void TfrmEditDemons::hornsChange()
{
    hornsRule(false);
}

// Either field's change writes both values into the copy.
void TfrmEditDemons::ChangeBSHS()
{
    if (!demon)
        return;
    demon->setBS(ui->SpinEdit2->value());
    demon->setHS(ui->SpinEdit3->value());
}

void TfrmEditDemons::aspChange()
{
    // A negative cost is raised to 0 before it is stored.
    if (ui->SpinEdit4->value() < 0)
        ui->SpinEdit4->setValue(0);
    if (demon)
        demon->setBasisKosten(ui->SpinEdit4->value());
}

void TfrmEditDemons::ChangeRudel()
{
    if (demon)
        demon->setRudel(ui->CheckBox2->isChecked());
}

void TfrmEditDemons::newDemon()
{
    if (!list)
        return;
    // The copy is named so that it differs from every shown name. The rebuild selects the old row
    // first; the block below then moves the selection to the last row without a signal, and
    // listboxSelect shows it once.
    list->addNew(summoning::newDemonName(shownNames()));
    refreshDemonList();
    {
        const QSignalBlocker block(ui->ListBox1);
        ui->ListBox1->setCurrentRow(ui->ListBox1->count() - 1);
    }
    listboxSelect();
}

void TfrmEditDemons::deleteDemon()
{
    TDemon *copy = selectedCopy();
    if (!list || !copy)
        return;
    // Only a NotDeletable result is reported; in every other case the entry is dropped from the
    // list by the refresh below.
    if (list->remove(copy) == summoning::Deletion::NotDeletable) {
        platform::dialogs::taskMessageDlg(
            QStringLiteral("Fehler"),
            QStringLiteral(
                "Der Dämon kann nicht gelöscht werden. Nur selbst erstellte Dämonen können gelöscht werden."),
            platform::dialogs::MsgType::Information, platform::dialogs::mbOK, this);
        return;
    }
    // A copy made here is freed already: nothing may write into it.
    if (demon == copy)
        demon = nullptr;
    refreshDemonList();
}

void TfrmEditDemons::restoreDemon()
{
    TDemon *copy = selectedCopy();
    if (!list || !copy || !list->canRestore(copy))
        return;
    // Cleared before the restore, so that no handler writes into this copy while or after the list
    // restores it; the refresh then shows the entry again.
    if (demon == copy)
        demon = nullptr;
    list->restore(copy);
    refreshDemonList();
}

bool TfrmEditDemons::runExitHandler(QObject *field)
{
    // Only the name can be refused; every other field reports success.
    if (field == ui->Edit1)
        return exitName();
    if (field == ui->Edit2)
        exitTitle();
    else if (field == ui->ComboBox1 || field == ui->ComboBox1->lineEdit())
        ComboBox1Exit();
    else if (field == ui->SpinEdit1 || (ui->SpinEdit1->isAncestorOf(qobject_cast<QWidget *>(field))))
        hornsChange();
    return true;
}

bool TfrmEditDemons::leaveFocusedField()
{
    QWidget *f = focusWidget();
    // No focused widget counts as success.
    return !f || runExitHandler(f);
}

// A failed save is reported; the database keeps the changes in memory and
// the user's file stays as it was.
void TfrmEditDemons::saveDemons()
{
    // Without working copies or a data file there is nothing to apply, and the dialog just closes
    // with OK.
    if (!list || !datafile) {
        done(mrOk);
        return;
    }
    // A name refused just now keeps the dialog open.
    if (!leaveFocusedField())
        return;
    // Cleared before apply, so no handler that runs later can write into a copy that apply has
    // consumed.
    demon = nullptr;
    // Kept for indexAfterwards; the dialog closes with OK even when the save below fails.
    m_movedTo = list->apply();
    platform::guarded([] { datafile->Save(); });
    done(mrOk);
}

int TfrmEditDemons::indexAfterwards(int index) const
{
    // Example: with m_movedTo {0, -1, 1}, index 2 becomes 1, index 1 becomes -1 (deleted) and
    // index 5 becomes -1. Before OK, or after Cancel, every index comes back as given.
    if (!m_movedTo || index < 0)
        return index;
    return index < int(m_movedTo->size()) ? (*m_movedTo)[size_t(index)] : -1;
}

void TfrmEditDemons::BitBtn2Click()
{
    done(mrCancel);
}

// Escape and the close box take the same path as the Cancel button.
void TfrmEditDemons::reject()
{
    platform::guarded([this] { BitBtn2Click(); });
}

bool TfrmEditDemons::eventFilter(QObject *watched, QEvent *e)
{
    if (leavesField(e)) {
        // The exit handler's result is not used here: a refused name shows its message, but focus
        // still moves on. The event itself is still passed on.
        platform::guarded([&] { runExitHandler(watched); });
        return QDialog::eventFilter(watched, e);
    }
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (watched == ui->ListBox1 && platform::guarded([&] { return ListBox1KeyDown(key); }, true))
            return true;
        if (watched == ui->ListBox2 && platform::guarded([&] { return ListBox2KeyDown(key); }, true))
            return true;
    }
    // Only the left button toggles a service; any mouse event still goes on to the list below.
    if (e->type() == QEvent::MouseButtonPress && watched == ui->ListBox2->viewport()) {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::LeftButton)
            platform::guarded([&] { ListBox2MouseUp(m->position().toPoint()); });
    }
    return QDialog::eventFilter(watched, e);
}

int editDemons(QWidget *parent, const QStringList &serviceNames, int *chosen)
{
    TfrmEditDemons dlg(parent);
    // The dialog's widgets are private, so the service list is found by its object name. It is
    // filled before exec, so the first show sizes diensteSelected to match it.
    QListWidget *services = dlg.findChild<QListWidget *>(QStringLiteral("ListBox2"));
    services->addItems(serviceNames);
    const int result = dlg.exec();
    // The caller's index is mapped only after the dialog has closed, so it reflects OK or Cancel.
    if (chosen)
        *chosen = dlg.indexAfterwards(*chosen);
    return result;
}
