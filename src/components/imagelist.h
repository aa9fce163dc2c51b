#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QVector>

class QPainter;
class QWidget;

// A list of equally sized images that controls refer to by index. Tells its
// users about every change (Change), and about its end through destroyed().
// While a control drags something, one of its images follows the pointer in
// a small window of its own (the drag image), its hot spot at the pointer.
class TImageList : public QObject {
    Q_OBJECT
public:
    explicit TImageList(QObject *owner = nullptr);
    ~TImageList() override;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Count() const { return int(m_images.size()); }

    // Sets the image size; the list is emptied when it changes.
    void SetSize(int width, int height);
    // Appends an image, scaled to the list's size when it differs; returns its index.
    int Add(const QPixmap &image);
    void Clear();
    // The image at index, or a null pixmap outside the list.
    QPixmap Image(int index) const;
    // Draws the image at index with its top-left corner at (x, y); nothing
    // outside the list.
    void Draw(QPainter &p, int x, int y, int index) const;

    // ---- the drag image
    // The image at index is the drag image; the hot spot is the point of the
    // image that stays under the pointer.
    void SetDragImage(int index, int hotSpotX, int hotSpotY);
    QPoint DragHotSpot() const { return m_hotSpot; }
    // Shows the drag image at the pointer (screen coordinates), moves it, and
    // takes it away.
    void BeginDrag(const QPoint &globalPos);
    void DragMove(const QPoint &globalPos);
    void EndDrag();
    // Hides the image for a moment while the control under it repaints.
    void HideDragImage();
    void ShowDragImage();
    bool Dragging() const { return m_dragging; }
    // The window that shows the drag image (nullptr when not dragging).
    QWidget *DragWindow() const { return m_dragWindow; }

signals:
    void Change();

private:
    void placeDragWindow();

    int m_dragIndex = 0;
    QPoint m_hotSpot;
    QPoint m_dragPos;
    bool m_dragging = false;
    QPointer<QWidget> m_dragWindow;

    int m_width = 16;
    int m_height = 16;
    QVector<QPixmap> m_images;
};
