#include "ui/WalletRowPictures.h"

#include "ui/WalletItemFrame.h"

#include <QLayout>
#include <QPainter>

WalletRowPictures::WalletRowPictures(WalletItemFrame* picture, QObject* parent)
    : QStyledItemDelegate(parent)
    , picture(picture)
{
}

void WalletRowPictures::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    setWallet(index.data(nameRole).toString(), index.data(lockedRole).toBool());
    // A hidden widget gets no layout pass of its own: the row is laid out at
    // the item's size, with this wallet's name, before it is drawn.
    picture->resize(option.rect.size());
    picture->layout()->activate();
    picture->render(painter, option.rect.topLeft());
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
