// The fight tab's form: the left strip with its toggles and tool buttons,
// the panels' flowing box, the initiative panel, and how they are laid out
// between the management column and the initiative panel as the toggles
// say. The places come from the tab's layout table.

#include "fight/framekampf.h"

#include "components/categorypanelgroup.h"
#include "components/flowscrollbox.h"
#include "components/pngspeedbutton.h"
#include "fight/fightglyphs.h"
#include "fight/framekampflayout.h"
#include "fight/inilistbox.h"
#include "platform/application.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QShortcut>
#include <algorithm>

namespace {

// L is a reference to the tab's one layout table, so every place and size in this file is read
// from kLayout by name.
constexpr const fight::tablayout::Layout &L = fight::tablayout::kLayout;

} // namespace

void TframeKampf::createForm()
{
    // The starting size gives height() a value before Panel1 takes it; resizeEvent places
    // everything again once the tab gets its real size.
    resize(1000, 600);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, L.stripWidth, height());

    // Each toggle starts down with AllowAllUp, so the column and the initiative panel both show at
    // first. A click goes to ShowHideElement, which reads Down() of both toggles, not just the one
    // that was clicked.
    auto toggle = [this](const char *name, const QString &caption, const QString &hint, int group, QRect place) {
        auto *b = new TVertSpeedButton(Panel1);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolTip(hint);
        b->SetGroupIndex(group);
        b->SetAllowAllUp(true);
        b->SetDown(true);
        b->setGeometry(place);
        connect(b, &QAbstractButton::clicked, this, [this, b] { platform::guarded([&] { ShowHideElement(b); }); });
        return b;
    };
    VertSpeedButton1 = toggle("VertSpeedButton1", QStringLiteral("Kämpfer"),
                              QStringLiteral("Kämpferverwaltung ein/ausblenden "), 1, L.toggle1);
    VertSpeedButton2 = toggle("VertSpeedButton2", QStringLiteral("INI-Liste"),
                              QStringLiteral("Ini-Liste ein/ausblenden "), 2, L.toggle2);

    // The tool buttons share toolLeft and toolSize and differ only in y. For example, new fight
    // covers 216 to 240 and load starts at 243, a 3-pixel gap. Save ends at 294 and undo starts at
    // 307, so the wider gaps separate the file buttons, undo/redo and multi edit.
    auto tool = [this](const char *name, const QString &hint, const QImage &glyph, int y, void (TframeKampf::*click)()) {
        auto *b = new TPngSpeedButton(Panel1);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->SetPngImage(glyph);
        b->setGeometry(L.toolLeft, y, L.toolSize, L.toolSize);
        connect(b, &QAbstractButton::clicked, this, [this, click] { platform::guarded([&] { (this->*click)(); }); });
        return b;
    };
    PngSpeedButton4 = tool("PngSpeedButton4", QStringLiteral("Ctrl+N: Neuer Kampf "), fight::glyphs::newFight(), L.newFightTop,
                           &TframeKampf::BtnNeuerKampfClick);
    PngSpeedButton5 = tool("PngSpeedButton5", QStringLiteral("Ctrl+O: Kampf aus Datei laden "),
                           fight::glyphs::loadFight(), L.loadFightTop, &TframeKampf::BtnKampfLadenClick);
    PngSpeedButton6 = tool("PngSpeedButton6", QStringLiteral("Ctrl+S: Kampf speichern "), fight::glyphs::saveFight(),
                           L.saveFightTop, &TframeKampf::BtnKampfSpeichernClick);
    PngSpeedButton1 = tool("PngSpeedButton1", QStringLiteral("Ctrl+Z: Rückgängig"), fight::glyphs::undo(), L.undoTop,
                           &TframeKampf::DoUndo);
    PngSpeedButton2 = tool("PngSpeedButton2", QStringLiteral("Ctrl+W: Wiederherstellen"), fight::glyphs::redo(), L.redoTop,
                           &TframeKampf::DoRedo);
    // The multi edit button is the lowest in the strip. minimumSizeHint takes its bottom (371 + 25
    // - 1 = 395) as the strip's height.
    PngSpeedButton3 = tool("PngSpeedButton3", QStringLiteral("Ctrl+M: Mehrere Kämpfer gleichzeitig bearbeiten "),
                           fight::glyphs::multiEdit(), L.multiEditTop, &TframeKampf::SpeedButton1Click);

    // Alt+H: a label's mnemonic does not fire while it is hidden, so the
    // jump has a shortcut of its own; FocusHelper1 takes the focus out of
    // sight and passes it on.
    FocusHelper1 = new QLineEdit(Panel1);
    FocusHelper1->setObjectName(QStringLiteral("FocusHelper1"));
    FocusHelper1->setGeometry(L.focusHelper);
    // The tab's own event filter receives FocusHelper1's events; that is where the focus is passed
    // on.
    FocusHelper1->installEventFilter(this);
    Label11 = new QLabel(QStringLiteral("&H"), Panel1);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setBuddy(FocusHelper1);
    Label11->hide();
    auto *altH = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_H), this);
    // Alt+H fires only while the focus is in this tab or one of its children, so other tabs keep
    // the key.
    altH->setContext(Qt::WidgetWithChildrenShortcut);
    connect(altH, &QShortcut::activated, this,
            platform::guardedSlot([this] { FocusHelper1->setFocus(Qt::ShortcutFocusReason); }));

    createColumn();

    FlowScrollBox1 = new TFlowScrollBox(this);
    FlowScrollBox1->setObjectName(QStringLiteral("FlowScrollBox1"));
    FlowScrollBox1->setSpacing(7);
    FlowScrollBox1->setFrameShape(QFrame::NoFrame);
    // The panels stand on the tab's own background.
    FlowScrollBox1->viewport()->setAutoFillBackground(false);
    // The key is passed by reference, so the handler can change or clear it. The panels' box and
    // ListBox2 both route their keys to FightersKeyDown/FightersKeyUp, so the same keys work in
    // both.
    FlowScrollBox1->OnKeyDown = [this](QObject *s, int &key, Qt::KeyboardModifiers m) { FightersKeyDown(s, key, m); };
    FlowScrollBox1->OnKeyUp = [this](QObject *s, int &key, Qt::KeyboardModifiers m) { FightersKeyUp(s, key, m); };
    FlowScrollBox1->OnMouseWheel = [this](QObject *s, Qt::KeyboardModifiers m, int d, QPoint p, bool &h) {
        FlowScrollBox1MouseWheel(s, m, d, p, h);
    };

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    static_cast<QFrame *>(Bevel1)->setFrameShape(QFrame::VLine);
    static_cast<QFrame *>(Bevel1)->setFrameShadow(QFrame::Sunken);

    Label10 = new QLabel(Panel2);
    Label10->setObjectName(QStringLiteral("Label10"));
    QFont f = Label10->font();
    f.setPixelSize(L.roundLabelPixels);
    Label10->setFont(f);
    Label10->setGeometry(L.roundLabel);
    // The tab's event filter receives the round label's events as well as the editor's.
    Label10->installEventFilter(this);
    Edit4 = new QLineEdit(Panel2);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setGeometry(L.roundEditor);
    // The validator accepts only digits and also accepts empty text. KREditKeyUp ignores Enter on
    // an empty field, so strToInt is given digits only.
    Edit4->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit4));
    // Edit4 stays hidden until KREditStart shows it over the round label, with the current round
    // as its text.
    Edit4->hide();
    Edit4->installEventFilter(this);

    Button2 = new QPushButton(QStringLiteral("Neue &KR"), Panel2);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(L.newRound);
    // The button is passed as sender, so NeueKRClick moves the keyboard to the panels' box
    // afterwards; a null sender leaves the focus where it is.
    connect(Button2, &QPushButton::clicked, this, [this] { platform::guarded([&] { NeueKRClick(Button2); }); });
    Button3 = new QPushButton(QStringLiteral("&Nächster"), Panel2);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(L.nextAction);
    connect(Button3, &QPushButton::clicked, this, [this] { platform::guarded([&] { NextActionClick(Button3); }); });

    ListBox2 = new fight::IniListBox(Panel2);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->OnClick = [this](QObject *s) { ListBox2Click(s); };
    ListBox2->OnDblClick = [this](QObject *s) { ListBox2DblClick(s); };
    ListBox2->OnKeyDown = [this](QObject *s, int &key, Qt::KeyboardModifiers m) { FightersKeyDown(s, key, m); };
    ListBox2->OnKeyUp = [this](QObject *s, int &key, Qt::KeyboardModifiers m) { FightersKeyUp(s, key, m); };

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    QAction *reset = PopupMenu3->addAction(QStringLiteral("&Zurücksetzen"));
    reset->setObjectName(QStringLiteral("Zurcksetzen1"));
    connect(reset, &QAction::triggered, this, [this] { platform::guarded([&] { resetKR(PopupMenu3); }); });
    // All four widgets open the same "Zurücksetzen" menu. pos comes in the widget's own
    // coordinates, hence the mapToGlobal.
    for (QWidget *w : {static_cast<QWidget *>(Label10), static_cast<QWidget *>(Button2),
                       static_cast<QWidget *>(Button3), static_cast<QWidget *>(ListBox2)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                platform::guardedSlot([this, w](QPoint pos) { PopupMenu3->popup(w->mapToGlobal(pos)); }));
    }

    // The first placing of the side panels; CategoryPanelGroup1 must exist by now, because
    // layoutSidePanels sets its geometry.
    layoutSidePanels();
}

// ---------------------------------------------------------------------------
// Layout

void TframeKampf::layoutSidePanels()
{
    // At 1000 by 600: the column is at y 8 with height 584; Panel2 is at x 770 with Bevel1 at 768;
    // ListBox2 is at (8, 70), 214 wide and 522 high. std::max keeps the heights from going
    // negative when the tab is very low.
    const int h = height();
    Panel1->setGeometry(0, 0, L.stripWidth, h);
    CategoryPanelGroup1->setGeometry(L.stripWidth, L.gap, L.columnWidth, std::max(0, h - 2 * L.gap));
    Panel2->setGeometry(width() - L.iniPanelWidth, 0, L.iniPanelWidth, h);
    Bevel1->setGeometry(Panel2->x() - L.bevelWidth, 0, L.bevelWidth, h);
    ListBox2->setGeometry(L.listMargin, L.listTop, L.iniPanelWidth - 2 * L.listMargin,
                          std::max(0, h - L.listTop - L.listMargin));
}

// The sender is ignored, and isVisibleTo(this) still works while the tab itself is hidden. With
// both toggles down: left = 27 + 221 + 8 = 256, right = 770, width = 770 - 256 - 8 = 506. With the
// column hidden, left is 27 + 8 = 35.
void TframeKampf::ShowHideElement(QObject *)
{
    CategoryPanelGroup1->setVisible(VertSpeedButton1->Down());
    Panel2->setVisible(VertSpeedButton2->Down());
    const int left = CategoryPanelGroup1->x() + (CategoryPanelGroup1->isVisibleTo(this) ? CategoryPanelGroup1->width() : 0) + L.gap;
    const int right = Panel2->isVisibleTo(this) ? Panel2->x() : width();
    Bevel1->setVisible(Panel2->isVisibleTo(this));
    const int width = std::max(0, right - left - L.gap);
    // placeMultiEdit returns where the panels' box starts: the gap alone while the multi edit is
    // closed, or below the open multi edit.
    const int top = placeMultiEdit(left, width);
    FlowScrollBox1->setGeometry(left, top, width, std::max(0, height() - L.gap - top));
}

void TframeKampf::resizeEvent(QResizeEvent *e)
{
    TTavironFrame::resizeEvent(e);
    // The side panels keep to their edges and the panels' box stretches
    // between them, as the two toggles leave them.
    platform::guarded([this] {
        // The side panels must be placed first, because ShowHideElement reads their new x and
        // width.
        layoutSidePanels();
        ShowHideElement(nullptr);
        CategoryPanel1Collapse(this);
    });
}

// The width holds one combatant panel (or the multi edit's minimum, whichever is wider) between
// the column and the initiative panel, plus their gaps. The height is the larger of the strip (395
// + 1 + 8 = 404) and the column's minimum with a gap above and below.
QSize TframeKampf::minimumSizeHint() const
{
    // One panel plus the box's spacing on both sides, its frame and its vertical scroll bar, so a
    // single panel fits without scrolling sideways.
    const int panels = std::max(L.panelWidth + 2 * FlowScrollBox1->spacing() + 2 * FlowScrollBox1->frameWidth()
                                    + FlowScrollBox1->verticalScrollBar()->sizeHint().width(),
                                multiEditMinimumWidth());
    const int strip = PngSpeedButton3->geometry().bottom() + 1 + L.gap;
    return QSize(L.stripWidth + L.columnWidth + L.gap + panels + L.gap + L.iniPanelWidth,
                 std::max(strip, L.gap + columnMinimumHeight() + L.gap));
}
