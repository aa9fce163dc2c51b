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

#include "components/buttonlinesitems.h"
#include "components/imagelist.h"
#include "platform/events.h"

#include <QPointer>
#include <QWidget>

class QPainter;
class QScrollBar;
class QLineEdit;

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

class TButtonLines : public QWidget {
    Q_OBJECT
    // What a user sees, for tests and tools.
    Q_PROPERTY(QString selectedCaption READ selectedCaption)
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

    // ---- dragging and editing in place (the list takes no part in either yet)
    bool IsEditing() const;
    virtual bool EditItem(TBlBaseItem *item);
    void EndEdit(bool cancel);
    void GetTargetAt(int x, int y, TBlButtonItem *&targetButton, TBlButtonCategory *&targetCategory);
    void SetInsertionButton(TBlButtonItem *insertionButton, TBlButtonCategory *insertionCategory);
    void RemoveInsertionPoints();
    void GenerateDragImage();
    virtual void BeginDragging(bool immediate, int threshold);
    void DragDrop(QObject *source, int x, int y);

    // ---- painting
    // Draws a category's buttons with the category starting at flow position p.
    void DrawCategory(TBlButtonCategory *category, QPainter &canvas, int p);
    virtual void DrawButton(TBlButtonItem *button, QPainter &canvas, const QRect &rect, TButtonDrawState state);

    // ---- the collections' reports
    void DoItemNotify(TBlBaseItem *item, TCollectionNotification action);
    void DoItemUpdate(TBlBaseItem *item);

    // ---- item classes: the collections create their items through these
    virtual std::unique_ptr<TBlButtonCategories> CreateButtonCategories();
    virtual TBlButtonCategory *CreateButtonCategory();
    virtual TBlButtonItem *CreateButtonItem();

    // ---- what a user sees
    QString selectedCaption() const;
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
    void leaveEvent(QEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    struct Area {
        int left, top, right, bottom;
    };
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
    void applyScrollPos();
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
    QLineEdit *m_inplaceEdit = nullptr;
    QPoint m_panPoint;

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
