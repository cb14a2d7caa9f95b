#pragma once

#include <QPersistentModelIndex>
#include <QRect>
#include <QStyledItemDelegate>

class QAbstractItemView;

// Paints the Wallet page's rows and is their buttons. A row shows an orange
// marker, the wallet's name (elided in the middle when it does not fit, so
// that the buttons stay in view), "Import key" and the lock button with the
// row's state, in the window's dark colours. A button is clicked by a press
// and a release of the left mouse button on it, or from the keyboard on the
// current row: Left and Right move the focus between its two buttons, and
// Space, Enter or Return press the one that has it.
class WalletRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Button { none, import, lock };

    // Where a row of that rectangle draws its parts.
    struct Geometry {
        QRect marker;
        QRect name;
        QRect import;
        QRect lock;
    };

    // Watches the view's keys for the buttons; a child of the view.
    explicit WalletRowDelegate(QAbstractItemView* view);

    static Geometry geometry(const QRect& row);
    static Button buttonAt(const QRect& row, const QPoint& point);
    // The button of the current row that the keyboard presses.
    Button focusedButton() const { return focus; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void importClicked(const QModelIndex& index);
    void lockClicked(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void click(const QModelIndex& index, Button button);
    void setFocusedButton(Button button);
    bool keyPressed(int key);

    QAbstractItemView* view;
    Button focus = Button::import;
    // The button the left mouse button went down on, and its row.
    Button pressed = Button::none;
    QPersistentModelIndex pressedRow;
};
