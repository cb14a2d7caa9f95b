#include "ui/WalletRowPictures.h"

#include "ui/WalletItemFrame.h"

#include <QLayout>
#include <QPainter>
#include <QWidget>

WalletRowPictures::WalletRowPictures(WalletItemFrame* picture, QObject* parent)
    : QStyledItemDelegate(parent)
    , picture(picture)
{
}

// Every row is the same but for its name: the row is drawn once without
// one, and each row is that picture with its own name drawn on it, where
// the row widget's label would draw it.
void WalletRowPictures::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool locked = index.data(lockedRole).toBool();
    painter->drawPixmap(option.rect.topLeft(), nameless(option.rect.size(), locked));
    setWallet(index.data(nameRole).toString(), locked);
    picture->layout()->activate();
    QWidget* name = picture->nameLabel();
    name->render(painter, option.rect.topLeft() + name->pos());
}

// A hidden widget gets no layout pass of its own: the row is laid out at
// the item's size before it is drawn.
const QPixmap& WalletRowPictures::nameless(const QSize& size, bool locked) const
{
    if (namelessSize != size || namelessLocked != locked) {
        setWallet(QString(), locked);
        picture->resize(size);
        picture->layout()->activate();
        namelessRow = picture->grab();
        namelessSize = size;
        namelessLocked = locked;
    }
    return namelessRow;
}

QSize WalletRowPictures::rowSizeHint(const QString& name, bool locked) const
{
    setWallet(name, locked);
    return picture->sizeHint();
}

void WalletRowPictures::setWallet(const QString& name, bool locked) const
{
    picture->setWalletName(name);
    picture->setLockState(locked);
}
