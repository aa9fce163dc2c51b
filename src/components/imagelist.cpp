#include "imagelist.h"

#include <QPainter>

TImageList::TImageList(QObject *owner)
    : QObject(owner)
{
}

void TImageList::SetSize(int width, int height)
{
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
