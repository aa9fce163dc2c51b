#pragma once

// TButtonLines: a custom-drawn list of selectable buttons grouped in
// categories. The forms use one list as a row of mutually exclusive option
// buttons; the selected button's Tag is the row's value:
//
//   auto *bl = new TButtonLines(groupBox);
//   bl->SetBorderStyle(TButtonLines::bsNone);
//   bl->transparent = true;
//   bl->SetButtonHeight(36);
//   bl->setGeometry(26, top, 484, 36 + 5);
//   TBlButtonCategory *c = bl->Categories().Add();
//   bl->OnSelectedItemChange = [](QObject *sender, TBlButtonItem *button) { ... };
//   bl->SetButtonWidth((484 - 15) / (c->Items().Count() + 1));   // before each button
//   TBlButtonItem *b = c->Items().Add();
//   b->SetCaption(...); b->SetHint(...); b->SetTag(1);
//   bl->SetSelectedItem(b);
//   ... bl->SelectedItem()->Tag(), bl->Categories()[0]->Items()[n]
//
// Home, Left at the start of a row and Up in a one-row list select the
// category itself (OnSelectedCategoryChange); rows that must always hold a
// selected button select button 0 again there.
//
// With boAllowReorder the user drags buttons to other places and categories
// (with boAllowCopyingButtons and Ctrl held, a copy is dropped), and with
// boFullSize and boShowCaptions a button's caption can be edited in place
// (EditItem, or the item's EditText). The forms use neither.

#include "components/buttonlinesitems.h"
#include "components/imagelist.h"
#include "platform/events.h"

#include <QCursor>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPainter;
class QScrollBar;
class QTimer;
class TInplaceEdit;

enum TCatButtonFlow { cbfVertical, cbfHorizontal };

enum TCatButtonOption {
    boAllowReorder = 0x01,
    boAllowCopyingButtons = 0x02,
    boFullSize = 0x04, // vertical flow: one button per row, as wide as the list
    boGradientFill = 0x08,
    boShowCaptions = 0x10,
    boBoldCaptions = 0x20,
    boUsePlusMinus = 0x40,
    boCaptionOnlyBorder = 0x80,
};
Q_DECLARE_FLAGS(TCatButtonOptions, TCatButtonOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TCatButtonOptions)

enum TButtonDrawStateFlag {
    bdsSelected = 0x001,
    bdsHot = 0x002,
    bdsFocused = 0x004,
    bdsDown = 0x008,
    bdsDragged = 0x010,
    bdsInsertLeft = 0x020,
    bdsInsertTop = 0x040,
    bdsInsertRight = 0x080,
    bdsInsertBottom = 0x100,
};
Q_DECLARE_FLAGS(TButtonDrawState, TButtonDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TButtonDrawState)

// The list's events; the sender is always the list.
using TCatButtonEvent = std::function<void(QObject *sender, TBlButtonItem *button)>;
using TCaTBlButtonCategoryEvent = std::function<void(QObject *sender, TBlButtonCategory *category)>;
using TCatButtonGetHint = std::function<void(QObject *sender, TBlButtonItem *button, TBlButtonCategory *category,
                                             QString &hintStr, bool &handled)>;
using TCatButtonDrawEvent = std::function<void(QObject *sender, TBlButtonItem *button, QPainter &canvas,
                                               const QRect &rect, TButtonDrawState state)>;
using TCatButtonDrawIconEvent = std::function<void(QObject *sender, TBlButtonItem *button, QPainter &canvas,
                                                   const QRect &rect, TButtonDrawState state, int &textOffset)>;
using TCatButtonReorderEvent = std::function<void(QObject *sender, TBlButtonItem *button,
                                                  TBlButtonCategory *sourceCategory, TBlButtonCategory *targetCategory)>;
using TCatButtonCopyEvent =
    std::function<void(QObject *sender, TBlButtonItem *sourceButton, TBlButtonItem *copiedButton)>;
using TCatButtonEditingEvent = std::function<void(QObject *sender, TBlBaseItem *item, bool &allowEdit)>;
using TCatButtonEditedEvent = std::function<void(QObject *sender, TBlBaseItem *item, QString &s)>;
using TCatButtonCancelEditEvent = std::function<void(QObject *sender, TBlBaseItem *item)>;
using TCategoryReorderEvent =
    std::function<void(QObject *sender, TBlButtonCategory *sourceCategory, TBlButtonCategory *targetCategory)>;
using TCategoryCollapseEvent = std::function<void(QObject *sender, TBlButtonCategory *category)>;

// Dragging, as any control takes part in it: whether a drag starts by itself
// on a press, and where the pointer is with respect to a control it drags over.
enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
using TDragOverEvent =
    std::function<void(QObject *sender, QObject *source, int x, int y, TDragState state, bool &accept)>;
using TDragDropEvent = std::function<void(QObject *sender, QObject *source, int x, int y)>;
using TEndDragEvent = std::function<void(QObject *sender, QObject *target, int x, int y)>;

// The cursors a drag shows: over a place that takes the drop, the plain drag
// cursor or, when a button is copied, the list's own copy cursor; elsewhere
// the no-drop cursor.
constexpr int crDrag = -12;
constexpr int crNoDrop = -13;
constexpr int crButtonDragCopy = -23;
// The cursor for one of these numbers ("CAT_DRAG_COPY" for crButtonDragCopy),
// made once while the program runs.
namespace components {
QCursor screenCursor(int index);
}

class TButtonLines : public QWidget {
    Q_OBJECT
    // What a user sees, for tests and tools.
    Q_PROPERTY(QString selectedCaption READ selectedCaption)
    Q_PROPERTY(QStringList captions READ captions)
    Q_PROPERTY(int selectedIndex READ selectedIndex)
    Q_PROPERTY(int selectedTag READ selectedTag)
    Q_PROPERTY(bool categorySelected READ categorySelected)
    Q_PROPERTY(QString hotCaption READ hotCaption)
    Q_PROPERTY(int ButtonWidth READ ButtonWidth WRITE SetButtonWidth)
    Q_PROPERTY(int ButtonHeight READ ButtonHeight WRITE SetButtonHeight)
    Q_PROPERTY(bool transparent MEMBER transparent)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int scrollPosition READ ScrollPosition)
    Q_PROPERTY(int scrollMax READ ScrollMax)
    Q_PROPERTY(bool dragging READ Dragging)
    Q_PROPERTY(int dragCursor READ DragCursor)
    Q_PROPERTY(bool editing READ IsEditing)

public:
    enum TBorderStyle { bsNone, bsSingle };
    enum TGradientDirection { gdHorizontal, gdVertical };
    // How a scroll position changes (the scroll bar's codes).
    enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };

    explicit TButtonLines(QWidget *owner = nullptr);
    ~TButtonLines() override;

    // Takes the categories (copied), button size and options of another list.
    void Assign(const TButtonLines &source);

    // ---- properties
    TBlButtonCategories &Categories() { return *m_buttonCategories; }
    const TBlButtonCategories &Categories() const { return *m_buttonCategories; }
    void SetCategories(const TBlButtonCategories &value);

    int ButtonWidth() const { return m_buttonWidth; }
    void SetButtonWidth(int value);
    int ButtonHeight() const { return m_buttonHeight; }
    void SetButtonHeight(int value);
    TCatButtonOptions ButtonOptions() const { return m_buttonOptions; }
    void SetButtonOptions(TCatButtonOptions value);
    TCatButtonFlow ButtonFlow() const { return m_buttonFlow; }
    void SetButtonFlow(TCatButtonFlow value);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle value);
    // Pixels kept free inside the border on every side.
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int value);

    // The background colour; invalid stands for the style's window colour.
    QColor Color() const;
    void SetColor(const QColor &value);
    const QColor &BackgroundGradientColor() const { return m_backgroundGradientColor; }
    void SetBackgroundGradientColor(const QColor &value);
    TGradientDirection BackgroundGradientDirection() const { return m_backGradientDirection; }
    void SetBackgroundGradientDirection(TGradientDirection value);
    TGradientDirection GradientDirection() const { return m_gradientDirection; }
    void SetGradientDirection(TGradientDirection value);
    const QColor &HotButtonColor() const { return m_hotButtonColor; }
    void SetHotButtonColor(const QColor &value);
    const QColor &SelectedButtonColor() const { return m_selectedButtonColor; }
    void SetSelectedButtonColor(const QColor &value);
    const QColor &RegularButtonColor() const { return m_regularButtonColor; }
    void SetRegularButtonColor(const QColor &value);

    TImageList *Images() const { return m_images; }
    void SetImages(TImageList *value);

    // The list's own hint; it is never shown (each button shows its own).
    const QString &Hint() const { return m_hint; }
    void SetHint(const QString &value) { m_hint = value; }
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool value) { m_showHint = value; }

    // Nothing is painted behind the buttons; the parent shows through.
    bool transparent = false;

    TBlBaseItem *SelectedItem() const { return m_selectedItem; }
    void SetSelectedItem(TBlBaseItem *value);
    TBlBaseItem *FocusedItem() const { return m_focusedItem; }
    void SetFocusedItem(TBlBaseItem *value);
    // The selected category, or the category of the selected button.
    TBlButtonCategory *CurrentCategory() const { return GetCurrentCategory(); }
    TBlButtonItem *HotButton() const { return m_hotButton; }
    TBlButtonItem *DownButton() const { return m_downButton; }
    TBlButtonItem *DragButton() const { return m_dragButton; }
    void SetDragButton(TBlButtonItem *value);
    TBlButtonCategory *DragCategory() const { return m_dragCategory; }
    void SetDragCategory(TBlButtonCategory *value) { m_dragCategory = value; }
    TImageList *DragImageList() const { return m_dragImageList; }
    TDragMode DragMode() const { return m_dragMode; }
    void SetDragMode(TDragMode value) { m_dragMode = value; }

    // ---- geometry (client coordinates)
    int ClientWidth() const;
    int ClientHeight() const;
    // Where client coordinates start inside the widget.
    QPoint ClientOrigin() const;
    TBlButtonItem *GetButtonAt(int x, int y, TBlButtonCategory *category = nullptr);
    TBlButtonCategory *GetCategoryAt(int x, int y);
    QRect GetButtonRect(const TBlBaseItem *item);
    QRect GetCategoryRect(const TBlButtonCategory *category, bool buttonOnly);
    void ScrollIntoView(const TBlBaseItem *item);
    // Scrolls so that the rectangle (client coordinates) is visible on the
    // flow axis; alignStart puts its start first.
    void ScrollRectIntoView(const QRect &rect, bool alignStart);
    void ScrollPosChanged(TScrollCode code, int pos);
    // The scroll position in steps of one button height, its highest value
    // and the steps of a page.
    int ScrollPosition() const { return m_scrollBarPos; }
    int ScrollMax() const { return m_scrollBarMax; }
    int PageAmount() const { return m_pageAmount; }
    bool ScrollBarShown() const { return m_scrollBarShown; }
    QScrollBar *ScrollBar() const;
    int CalcButtonsPerRow() const;
    int CalcButtonsPerColumn() const;

    // ---- repainting and layout
    void UpdateButton(const TBlBaseItem *item);
    void UpdateAllButtons();
    // Lays the categories out along the flow axis and sets the scroll range.
    void Resize();

    // ---- dragging
    // Starts the drag of the drag button or category: at once, or once the
    // pointer has moved threshold pixels (a negative threshold: the
    // desktop's drag distance).
    virtual void BeginDragging(bool immediate, int threshold);
    // Ends a running drag: with drop, over the place under the pointer; else
    // cancelled (as Escape does).
    void EndDrag(bool drop);
    // A drag is running (begun and not yet dropped or cancelled).
    bool Dragging() const { return m_dragging; }
    // The cursor the drag shows now (crDrag, crButtonDragCopy or crNoDrop).
    int DragCursor() const { return m_dragging ? m_shownDragCursor : 0; }
    // Where a drop at (x, y) would insert: before targetButton, or after the
    // last button of targetCategory when targetButton is nullptr.
    void GetTargetAt(int x, int y, TBlButtonItem *&targetButton, TBlButtonCategory *&targetCategory);
    // Marks the place a dragged button would be dropped at.
    void SetInsertionButton(TBlButtonItem *insertionButton, TBlButtonCategory *insertionCategory);
    void RemoveInsertionPoints();
    // The buttons that show an insertion mark on that side.
    TBlBaseItem *InsertLeft() const { return m_insertLeft; }
    TBlBaseItem *InsertTop() const { return m_insertTop; }
    TBlBaseItem *InsertRight() const { return m_insertRight; }
    TBlBaseItem *InsertBottom() const { return m_insertBottom; }
    // Draws the dragged button or category into the drag image list.
    void GenerateDragImage();
    // A drop from source at client point (x, y).
    void DragDrop(QObject *source, int x, int y);
    // Scrolling by itself while a dragged button rests near an edge: the
    // depth of the edge zone, and whether the pointer (client coordinates)
    // lies in it, with the time until the next line.
    int GetAutoScrollZone() const;
    bool ShouldScrollDown(const QPoint &pos, int &delay) const;
    bool ShouldScrollUp(const QPoint &pos, int &delay) const;
    // Milliseconds between two lines with the pointer distance pixels from
    // the edge of a zone of that depth: 20 at the edge, 420 at the zone's end.
    static int AutoScrollDelay(int distance, int zone);

    // ---- editing a caption in place
    bool IsEditing() const;
    // Starts editing the item's caption; true when an edit runs afterwards.
    virtual bool EditItem(TBlBaseItem *item);
    // Ends a running edit: the caption takes the text, or with cancel stays.
    void EndEdit(bool cancel);
    // Where the editor stands for the item (client coordinates).
    QRect GetEditRect(TBlBaseItem *item);
    // The editor, once an edit has been started.
    TInplaceEdit *InplaceEdit() const { return m_inplaceEdit; }

    // ---- painting
    // Draws a category's buttons with the category starting at flow position p.
    void DrawCategory(TBlButtonCategory *category, QPainter &canvas, int p);
    virtual void DrawButton(TBlButtonItem *button, QPainter &canvas, const QRect &rect, TButtonDrawState state);

    // ---- the collections' reports
    void DoItemNotify(TBlBaseItem *item, components::CollectionNotification action);
    void DoItemUpdate(TBlBaseItem *item);

    // ---- item classes: the collections create their items through these
    virtual std::unique_ptr<TBlButtonCategories> CreateButtonCategories();
    virtual TBlButtonCategory *CreateButtonCategory();
    virtual TBlButtonItem *CreateButtonItem();

    // ---- what a user sees
    QString selectedCaption() const;
    // The captions of the buttons, category by category (a category draws
    // no caption of its own).
    QStringList captions() const;
    int selectedIndex() const;
    int selectedTag() const;
    bool categorySelected() const;
    QString hotCaption() const;

    // ---- events
    platform::TNotifyEvent OnClick;
    platform::TKeyEvent OnKeyDown;
    platform::TKeyEvent OnKeyUp;
    platform::TMouseEvent OnMouseDown;
    platform::TMouseEvent OnMouseUp;
    platform::TMouseMoveEvent OnMouseMove;
    platform::TMouseWheelEvent OnMouseWheel;
    platform::TMouseWheelUpDownEvent OnMouseWheelDown;
    platform::TMouseWheelUpDownEvent OnMouseWheelUp;
    platform::TNotifyEvent OnDblClick;
    platform::TKeyPressEvent OnKeyPress;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    platform::TNotifyEvent OnStartDrag;
    TEndDragEvent OnEndDrag;

    TCatButtonDrawEvent OnAfterDrawButton;
    TCatButtonDrawEvent OnBeforeDrawButton;
    TCatButtonEvent OnButtonClicked;
    TCatButtonCancelEditEvent OnCancelEdit;
    TCategoryCollapseEvent OnCategoryCollapase; // never fired: categories cannot collapse
    TCaTBlButtonCategoryEvent OnCategoryClicked;
    TCatButtonCopyEvent OnCopyButton;
    TCatButtonDrawEvent OnDrawButton;
    TCatButtonDrawIconEvent OnDrawIcon;
    TCatButtonDrawEvent OnDrawText;
    TCatButtonEditingEvent OnEditing;
    TCatButtonEditedEvent OnEdited;
    TCatButtonGetHint OnGetHint;
    TCatButtonEvent OnHotButton;
    TCatButtonReorderEvent OnReorderButton;
    TCategoryReorderEvent OnReorderCategory;
    TCatButtonEvent OnSelectedItemChange;
    TCaTBlButtonCategoryEvent OnSelectedCategoryChange;

    QSize sizeHint() const override;

protected:
    virtual TBlButtonCategory *GetCurrentCategory() const;
    virtual bool CanEditItem(TBlBaseItem *item);
    virtual void DoCopyButton(TBlButtonItem *button, TBlButtonCategory *targetCategory,
                              TBlButtonItem *insertionButton);
    virtual void DoHotButton();
    virtual void DoReorderButton(TBlButtonItem *button, TBlButtonCategory *targetCategory,
                                 TBlButtonItem *insertionButton);
    virtual void DoReorderCategory(TBlButtonCategory *sourceCategory, TBlButtonCategory *targetCategory);
    virtual void DoItemClicked(TBlBaseItem *item);
    virtual void DoSelectedItemChange(TBlBaseItem *item);
    virtual bool CanReorder() const;
    // Drag mode automatic: a press on a button starts its drag at once.
    virtual void BeginAutoDrag();
    // The drag begins (draws the drag image) and ends.
    virtual void DoStartDrag();
    virtual void DoEndDrag(QObject *target, int x, int y);
    // Something is dragged over the list at client point (x, y); accept
    // tells whether it may be dropped there.
    virtual void DragOver(QObject *source, int x, int y, TDragState state, bool &accept);
    // Scrolls one line towards the edge the pointer rests at, and on while it stays there.
    void AutoScroll(bool down);
    // A wheel notch; true when handled (the list always handles it).
    virtual bool DoMouseWheelDown(Qt::KeyboardModifiers shift, QPoint mousePos);
    virtual bool DoMouseWheelUp(Qt::KeyboardModifiers shift, QPoint mousePos);

    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    friend class TInplaceEdit;
    struct Area {
        int left, top, right, bottom;
    };
    // The rectangle between the edges given, right and bottom excluded.
    static QRect rectLTRB(int left, int top, int right, int bottom)
    {
        return QRect(left, top, right - left, bottom - top);
    }
    void UpdateSizes();
    void ensureLayout();
    int GetScrollOffset() const { return m_scrollBarPos * m_scrollSize; }
    int categoryExtent(const TBlButtonCategory *category) const;
    int rowsOf(const TBlButtonCategory *category) const;
    // The category's rectangle and button area with the category starting
    // at flow position p (client coordinates).
    Area categoryBounds(const TBlButtonCategory *category, int p) const;
    Area buttonArea(const TBlButtonCategory *category, int p) const;
    int perRow(const TBlButtonCategory *category, const Area &area) const;
    QRect buttonRectAt(const TBlButtonCategory *category, int index, int p) const;
    void ShowScrollBar(bool show);
    void placeScrollBars();
    int GetIndexOfFirstCategory() const;
    // Keyboard moves.
    TBlBaseItem *currentItem() const;
    TBlBaseItem *moveForward(TBlBaseItem *from, bool byRow);
    TBlBaseItem *moveBack(TBlBaseItem *from, bool byRow);
    int rowLength(const TBlButtonCategory *category);
    TBlBaseItem *pageTarget(bool down);
    bool handleNavigationKey(int key);
    TBlButtonItem *GetNextButton(TBlButtonItem *button, bool forward) const;
    void clearHotButton();
    bool doWheelNotch(bool down, Qt::KeyboardModifiers shift, QPoint mousePos);
    bool showHint(const QPoint &clientPos, const QPoint &globalPos);
    void handlePan(class QPanGesture *pan);
    QPoint toClient(const QPointF &widgetPos) const;
    void styleChanged();
    // The list's own key handling that the editor passes keys on to.
    void KeyDown(int &key, Qt::KeyboardModifiers shift);
    void KeyPress(QChar &key);
    // Dragging: what a Windows list box gets from the system, run by the list itself.
    void startDragOperation();
    void dragTo(const QPoint &clientPos, Qt::KeyboardModifiers modifiers);
    void finishDrag(bool drop);
    void setShownDragCursor(int index);
    void autoScrollStep();
    void stopAutoScroll();
    bool copyMode() const;
    int buttonsPerRowOf(TBlButtonCategory *category);
    // Editing: the editor lost the focus to newFocus.
    void focusLeft(QWidget *newFocus);

    // Fields in the order they belong together.
    TCatButtonFlow m_buttonFlow = cbfVertical;
    int m_collapsedHeight = 0;
    TBlButtonItem *m_downButton = nullptr;
    TBlButtonItem *m_dragButton = nullptr;
    TBlButtonItem *m_hotButton = nullptr;
    TBlButtonCategory *m_dragCategory = nullptr;
    QPoint m_dragStartPos;
    bool m_dragStarted = false;
    TImageList *m_dragImageList = nullptr; // owned (a child)
    TGradientDirection m_gradientDirection = gdHorizontal;
    TGradientDirection m_backGradientDirection = gdHorizontal;
    int m_gutterSize = 0;
    int m_scrollSize = 24;
    int m_sideBufferSize = 8;
    QPointer<TImageList> m_images;
    QMetaObject::Connection m_imageChangeLink;
    TBlBaseItem *m_insertLeft = nullptr;
    TBlBaseItem *m_insertTop = nullptr;
    TBlBaseItem *m_insertRight = nullptr;
    TBlBaseItem *m_insertBottom = nullptr;
    bool m_ignoreUpdate = false;
    int m_scrollBarMax = 0;
    int m_scrollBarPos = 0;
    int m_pageAmount = 0;
    std::unique_ptr<TBlButtonCategories> m_buttonCategories;
    TCatButtonOptions m_buttonOptions = TCatButtonOptions(boGradientFill) | boShowCaptions;
    int m_buttonWidth = 24;
    int m_buttonHeight = 24;
    TBorderStyle m_borderStyle = bsSingle;
    int m_borderWidth = 0;
    TBlBaseItem *m_selectedItem = nullptr;
    TBlBaseItem *m_focusedItem = nullptr;
    bool m_mouseInControl = false;
    bool m_scrollBarShown = false;
    QColor m_color;
    QColor m_backgroundGradientColor;
    QColor m_hotButtonColor;
    QColor m_selectedButtonColor;
    QColor m_regularButtonColor;
    TInplaceEdit *m_inplaceEdit = nullptr; // a child, made on the first edit
    QPoint m_panPoint;

    // the running drag
    TDragMode m_dragMode = dmManual;
    bool m_dragging = false;
    bool m_dragPending = false; // begun, waiting for the pointer to move
    int m_pendingThreshold = 0;
    bool m_dragInside = false;  // the pointer is over the list
    bool m_dragAccepted = false;
    int m_dragCursor = crDrag;  // shown over places that take the drop
    int m_shownDragCursor = crDrag;
    QPoint m_dragPos;           // the pointer, client coordinates
    QPoint m_pointerPos;        // where the list last saw the pointer (client coordinates)
    Qt::KeyboardModifiers m_dragModifiers;
    QTimer *m_autoScrollTimer = nullptr;
    bool m_autoScrollDown = false;
    bool m_releasing = false; // the button went up: the drop place is judged without scrolling

    QString m_hint;
    bool m_showHint = true;
    QScrollBar *m_vertBar = nullptr;
    QScrollBar *m_horzBar = nullptr;
    QSize m_laidOutSize;
    bool m_inResize = false;
    bool m_resizeAgain = false;
    int m_wheelAccumulator = 0;
    Qt::MouseButtons m_wheelButtons;
    bool m_destroying = false;
};

// The small edit that stands over a button or category while its caption is
// edited. Enter keeps the text, Escape discards it; every key typed into it
// also reaches the list's key events, and a double click the list's.
class TInplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TInplaceEdit(TButtonLines *owner);

    TBlBaseItem *Item() const { return FItem; }
    // Shows the editor over bounds (client coordinates of the list) with the
    // colour and text given, all text selected.
    void Initialize(TBlBaseItem *item, const QRect &bounds, const QColor &color, const QString &text);
    void UpdateTextMargins();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    friend class TButtonLines;
    TBlBaseItem *FItem = nullptr;
    TButtonLines *FCategoryButtons;
    bool m_border = false; // a button's editor has a single line around it
};
