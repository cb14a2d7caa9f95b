#include "ui/WalletRowPictures.h"

#include "ui/WalletItemFrame.h"

#include <QLayout>
#include <QPainter>

WalletRowPictures::WalletRowPictures(WalletItemFrame* picture, QObject* parent)
    : QStyledItemDelegate(parent)
    , picture(picture)
{
}

// Drawn through a pixmap: rendered straight into the list's painter, whose
// device is the list's own viewport, the hidden row draws nothing.
void WalletRowPictures::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    picture->resize(option.rect.size());
    setWallet(index.data(nameRole).toString(), index.data(lockedRole).toBool());
    painter->drawPixmap(option.rect.topLeft(), picture->grab());
}

QSize WalletRowPictures::rowSizeHint(const QString& name, bool locked) const
{
    setWallet(name, locked);
    return picture->sizeHint();
}

// A hidden widget gets no layout pass of its own: the new name's width is
// laid out before the picture is measured or drawn.
void WalletRowPictures::setWallet(const QString& name, bool locked) const
{
    picture->setWalletName(name);
    picture->setLockState(locked);
    picture->layout()->activate();
}
