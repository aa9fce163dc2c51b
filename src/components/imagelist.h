#pragma once

#include <QObject>
#include <QPixmap>
#include <QVector>

class QPainter;

// A list of equally sized images that controls refer to by index. Tells its
// users about every change (Change), and about its end through destroyed().
class TImageList : public QObject {
    Q_OBJECT
public:
    explicit TImageList(QObject *owner = nullptr);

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

signals:
    void Change();

private:
    int m_width = 16;
    int m_height = 16;
    QVector<QPixmap> m_images;
};
