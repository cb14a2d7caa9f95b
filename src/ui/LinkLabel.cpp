#include "ui/LinkLabel.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPixmap>

LinkLabel::LinkLabel(QWidget* parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

QString LinkLabel::link() const
{
    return target;
}

void LinkLabel::setLink(const QString& link)
{
    target = link;
}

QString LinkLabel::picture() const
{
    return picturePath;
}

// Read as the PNG it is: a reader left to detect the format, as QPixmap's
// own loading leaves it, first loads every image plugin installed to ask
// each whether it knows the file.
void LinkLabel::setPicture(const QString& path)
{
    picturePath = path;
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    setPixmap(QPixmap::fromImageReader(&reader));
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    pressedHere = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

// Like a link, it follows only a click that starts and ends on it.
void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool clicked = pressedHere && event->button() == Qt::LeftButton && rect().contains(event->pos());
    pressedHere = false;
    QLabel::mouseReleaseEvent(event);
    if (clicked)
        emit linkActivated(target);
}
