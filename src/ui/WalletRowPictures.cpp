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

// Every row is the same but for its name, whose label sits between a
// fixed-size frame and an expanding spacer and takes the width its text asks
// for. So a row's size is the nameless row's, wider by what its name adds to
// the label; and a row is drawn as the picture of the nameless row with its
// own label drawn on it in the empty label's place, at the label's width
// (which a row wider than the list keeps, as the row widget does).
void WalletRowPictures::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool locked = index.data(lockedRole).toBool();
    painter->drawPixmap(option.rect.topLeft(), nameless(option.rect.size(), locked));
    setWallet(index.data(nameRole).toString(), locked);
    const NamelessHint& hint = namelessHint(locked);
    const int width = index.data(Qt::SizeHintRole).toSize().width() - hint.row.width() + hint.label;
    QWidget* name = picture->nameLabel();
    name->resize(width, labelHeight);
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
        labelHeight = picture->nameLabel()->height();
    }
    return namelessRow;
}

QSize WalletRowPictures::rowSizeHint(const QString& name, bool locked) const
{
    const NamelessHint& hint = namelessHint(locked);
    setWallet(name, locked);
    return hint.row + QSize(picture->nameLabel()->sizeHint().width() - hint.label, 0);
}

const WalletRowPictures::NamelessHint& WalletRowPictures::namelessHint(bool locked) const
{
    NamelessHint& hint = namelessHints[locked];
    if (hint.label < 0) {
        setWallet(QString(), locked);
        // A label's new text invalidates only the row's outer layout, whose
        // hint would then still hold its inner layouts' old ones.
        picture->layout()->activate();
        hint.row = picture->sizeHint();
        hint.label = picture->nameLabel()->sizeHint().width();
    }
    return hint;
}

void WalletRowPictures::setWallet(const QString& name, bool locked) const
{
    picture->setWalletName(name);
    picture->setLockState(locked);
}
