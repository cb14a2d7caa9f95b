#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

class WalletItemFrame;

// The wallet list's item painter while its rows have no widgets yet: it
// draws each row as a picture of its widget, a hidden row widget given the
// row's wallet and drawn in the row's place, so that the list looks the same
// before its row widgets are made as after.
class WalletRowPictures : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The role of an item's wallet name and the one of its lock state.
    static constexpr int nameRole = Qt::UserRole;
    static constexpr int lockedRole = Qt::UserRole + 1;

    // The picture is a hidden row widget styled as the rows are.
    WalletRowPictures(WalletItemFrame* picture, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The size of the row widget the item will have.
    QSize rowSizeHint(const QString& name, bool locked) const;

private:
    // The size of the row without a name and the width of its empty label.
    struct NamelessHint {
        QSize row;
        int label = -1;
    };

    void setWallet(const QString& name, bool locked) const;
    const QPixmap& nameless(const QSize& size, bool locked) const;
    const NamelessHint& namelessHint(bool locked) const;

    WalletItemFrame* picture;
    // The row without a name, at the size and in the state last drawn, and
    // the height its label was laid out at.
    mutable QPixmap namelessRow;
    mutable QSize namelessSize;
    mutable bool namelessLocked = false;
    mutable int labelHeight = 0;
    mutable NamelessHint namelessHints[2];
};
