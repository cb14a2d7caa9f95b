#include "ui/WalletRowDelegate.h"

#include "ui/WalletListModel.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The row's colours and sizes are those of the window's dark theme.
const QColor rowBackground(0x20, 0x20, 0x20);
const QColor rowLine(0x00, 0x00, 0x00);
const QColor markerColour(0xff, 0xaa, 0x00);
const QColor textColour(0xff, 0xff, 0xff);
const QColor buttonColour(0x5f, 0x5e, 0x5e);
const QColor disabledButtonColour(0x33, 0x33, 0x33);
const QColor disabledTextColour(0xa8, 0xa8, 0xa8);
const QColor focusColour(0x39, 0x88, 0xff);

constexpr int margin = 9;
constexpr int spacing = 6;
constexpr int markerSide = 20;
constexpr int buttonWidth = 150;
constexpr int buttonHeight = 30;
// Between the import button and the lock button, beside the spacing.
constexpr int buttonGap = 20;
// Each part, and the row, ends in a dark line at its bottom.
constexpr int line = 1;
constexpr qreal radius = 4;
constexpr int rowHeight = 2 * margin + buttonHeight + line;
// Room for a short name beside the state and the two buttons.
constexpr int rowMinimumWidth = 560;
constexpr int namePointSize = 16;

// A part's own colour above its dark bottom line, with rounded corners.
void fillWithBottomLine(QPainter* painter, const QRect& rect, const QColor& colour, qreal corner)
{
    QPainterPath whole;
    whole.addRoundedRect(QRectF(rect), corner, corner);
    painter->fillPath(whole, rowLine);
    QPainterPath face;
    face.addRoundedRect(QRectF(rect.adjusted(0, 0, 0, -line)), corner, corner);
    painter->fillPath(face, colour);
}

void paintButton(QPainter* painter, const QRect& rect, const QString& text, bool enabled, bool focused)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    fillWithBottomLine(painter, rect, enabled ? buttonColour : disabledButtonColour, radius);
    if (focused) {
        painter->setPen(QPen(focusColour, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5 - line), radius, radius);
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(enabled ? textColour : disabledTextColour);
    painter->drawText(rect.adjusted(0, 0, 0, -line), Qt::AlignCenter, text);
}

// The name as a label draws it: indented by half an x from each end of its
// box, which is underlined as far as the text reaches.
void paintName(QPainter* painter, const QRect& rect, const QString& name, const QFont& font)
{
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const int indent = metrics.horizontalAdvance(QLatin1Char('x')) / 2;
    const QString shown = metrics.elidedText(name, Qt::ElideMiddle, rect.width() - 2 * indent);
    const int boxWidth = std::min(rect.width(), metrics.horizontalAdvance(shown) + 2 * indent);
    if (!shown.isEmpty())
        painter->fillRect(rect.left(), rect.bottom(), boxWidth, line, rowLine);
    painter->setPen(textColour);
    painter->drawText(rect.adjusted(indent, 0, -indent, -line), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace

WalletRowDelegate::WalletRowDelegate(QAbstractItemView* view)
    : QStyledItemDelegate(view)
    , view(view)
{
    view->installEventFilter(this);
}

// The buttons keep to the row's right end and the name takes what is left
// between them and the marker.
WalletRowDelegate::Geometry WalletRowDelegate::geometry(const QRect& row)
{
    const QRect content = row.adjusted(margin, margin, -margin, -margin - line);
    Geometry parts;
    parts.lock = QRect(content.right() + 1 - buttonWidth, content.top(), buttonWidth, buttonHeight);
    parts.import = parts.lock.translated(-(buttonWidth + buttonGap + spacing), 0);
    parts.marker = QRect(content.left(), content.top() + (buttonHeight - markerSide) / 2, markerSide, markerSide);
    const int nameLeft = parts.marker.right() + 1 + spacing;
    parts.name = QRect(nameLeft, content.top(), std::max(0, parts.import.left() - spacing - nameLeft), buttonHeight);
    return parts;
}

WalletRowDelegate::Button WalletRowDelegate::buttonAt(const QRect& row, const QPoint& point)
{
    const Geometry parts = geometry(row);
    if (parts.import.contains(point))
        return Button::import;
    if (parts.lock.contains(point))
        return Button::lock;
    return Button::none;
}

void WalletRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Geometry parts = geometry(option.rect);
    const bool enabled = option.state & QStyle::State_Enabled;
    const bool focused = option.state & QStyle::State_HasFocus;
    painter->save();
    painter->fillRect(option.rect, rowBackground);
    painter->fillRect(option.rect.left(), option.rect.bottom(), option.rect.width(), line, rowLine);
    fillWithBottomLine(painter, parts.marker, markerColour, 0);
    QFont nameFont = option.font;
    nameFont.setPointSize(namePointSize);
    const bool locked = index.data(WalletListModel::lockedRole).toBool();
    // The state at the name box's right end, as wide as its longer text, so
    // the name is shortened alike in either state.
    const QFontMetrics metrics(option.font);
    const int stateWidth = metrics.horizontalAdvance(WalletListModel::stateText(false));
    const QRect name = parts.name.adjusted(0, 0, -(stateWidth + spacing), 0);
    const QRect state(name.right() + 1 + spacing, parts.name.top(), stateWidth, parts.name.height() - line);
    paintName(painter, name, index.data(Qt::DisplayRole).toString(), nameFont);
    painter->setFont(option.font);
    painter->setPen(enabled ? textColour : disabledTextColour);
    painter->drawText(state, Qt::AlignRight | Qt::AlignVCenter, WalletListModel::stateText(locked));
    paintButton(painter, parts.import, "Import key", enabled, focused && focus == Button::import);
    paintButton(painter, parts.lock, WalletListModel::actionText(locked), enabled, focused && focus == Button::lock);
    painter->restore();
}

// Every row has one size, whatever its name: the view lays out a list of
// any length from the first row alone, and stretches each row across it.
QSize WalletRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(rowMinimumWidth, rowHeight);
}

// A press lets the view make its row current; the release on the same
// button of the same row clicks it. A double click is a second press.
bool WalletRowDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const Button under = buttonAt(option.rect, mouse->pos());
    if (type != QEvent::MouseButtonRelease) {
        pressed = under;
        pressedRow = index;
        if (under != Button::none)
            setFocusedButton(under);
        return false;
    }
    const bool clicked = under != Button::none && under == pressed && pressedRow == index;
    pressed = Button::none;
    pressedRow = QPersistentModelIndex();
    if (clicked)
        click(index, under);
    return clicked;
}

bool WalletRowDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && keyPressed(key->key()))
            return true;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

bool WalletRowDelegate::keyPressed(int key)
{
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return false;
    switch (key) {
    case Qt::Key_Left:
        setFocusedButton(Button::import);
        return true;
    case Qt::Key_Right:
        setFocusedButton(Button::lock);
        return true;
    case Qt::Key_Space:
    case Qt::Key_Select:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        click(current, focus);
        return true;
    default:
        return false;
    }
}

void WalletRowDelegate::click(const QModelIndex& index, Button button)
{
    if (button == Button::import)
        emit importClicked(index);
    else if (button == Button::lock)
        emit lockClicked(index);
}

void WalletRowDelegate::setFocusedButton(Button button)
{
    focus = button;
    view->viewport()->update(view->visualRect(view->currentIndex()));
}
