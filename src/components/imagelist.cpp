/*
 * Keeps a vector of pixmaps, all scaled to one size, hands them out and draws them by index, and
 * emits Change after each edit that alters the list. The drag image is a parentless, frameless
 * tool-tip window: BeginDrag creates it, DragMove moves it so the hot spot sits under the pointer,
 * and EndDrag deletes it. SetDragImage updates an existing window in place. m_dragWindow is a
 * guarded pointer that turns null once the window is deleted, so the other calls only test it.
 */
#include "imagelist.h"

#include <QLabel>
#include <QPainter>

TImageList::TImageList(QObject *owner)
    : QObject(owner)
{
}

TImageList::~TImageList()
{
    // The drag window has no parent, so nothing else deletes it; deleting a null pointer does
    // nothing.
    delete m_dragWindow.data();
}

void TImageList::SetSize(int width, int height)
{
    // Non-positive sizes are ignored, and an unchanged size keeps the images. A new size empties
    // the list, since the stored images still have the old size.
    if (width <= 0 || height <= 0 || (width == m_width && height == m_height))
        return;
    m_width = width;
    m_height = height;
    m_images.clear();
    emit Change();
}

int TImageList::Add(const QPixmap &image)
{
    QPixmap p = image;
    // Null pixmaps are stored as given, so indexes still count them. A 32×32 image in a 16×16 list
    // is scaled down, ignoring its aspect ratio.
    if (!p.isNull() && p.size() != QSize(m_width, m_height))
        p = p.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_images.append(p);
    emit Change();
    return int(m_images.size()) - 1;
}

void TImageList::Clear()
{
    if (m_images.isEmpty())
        return;
    m_images.clear();
    emit Change();
}

QPixmap TImageList::Image(int index) const
{
    if (index < 0 || index >= m_images.size())
        return {};
    return m_images[index];
}

void TImageList::Draw(QPainter &p, int x, int y, int index) const
{
    if (index < 0 || index >= m_images.size())
        return;
    p.drawPixmap(x, y, m_images[index]);
}

void TImageList::SetDragImage(int index, int hotSpotX, int hotSpotY)
{
    m_dragIndex = index;
    m_hotSpot = QPoint(hotSpotX, hotSpotY);
    // With no drag window the cast fails, so only the index and hot spot are stored; the next
    // BeginDrag uses them.
    if (auto *label = qobject_cast<QLabel *>(m_dragWindow.data())) {
        label->setPixmap(Image(index));
        label->resize(m_width, m_height);
        placeDragWindow();
    }
}

void TImageList::BeginDrag(const QPoint &globalPos)
{
    // m_dragging is set even when the image turns out null, so Dragging reports true with no
    // window shown.
    EndDrag();
    m_dragging = true;
    m_dragPos = globalPos;
    const QPixmap image = Image(m_dragIndex);
    if (image.isNull())
        return;
    // A window of its own that takes no input, so the pointer's events reach
    // the control under it.
    auto *label = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput
                                          | Qt::WindowDoesNotAcceptFocus);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAttribute(Qt::WA_ShowWithoutActivating);
    label->setObjectName(QStringLiteral("dragImage"));
    label->setPixmap(image);
    label->resize(image.size());
    label->setWindowOpacity(0.75);
    m_dragWindow = label;
    placeDragWindow();
    label->show();
}

void TImageList::DragMove(const QPoint &globalPos)
{
    m_dragPos = globalPos;
    placeDragWindow();
}

void TImageList::EndDrag()
{
    m_dragging = false;
    delete m_dragWindow.data();
}

void TImageList::HideDragImage()
{
    if (m_dragWindow)
        m_dragWindow->hide();
}

void TImageList::ShowDragImage()
{
    if (m_dragWindow && m_dragging)
        m_dragWindow->show();
}

void TImageList::placeDragWindow()
{
    // The hot spot is subtracted: a pointer at (200,150) with hot spot (8,8) puts the window's
    // top-left corner at (192,142).
    if (m_dragWindow)
        m_dragWindow->move(m_dragPos - m_hotSpot);
}
