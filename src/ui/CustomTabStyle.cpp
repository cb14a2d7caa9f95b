/*
 * Gives tabs one fixed cell and draws their labels by hand, leaving the rest of the tab blank. The
 * base style draws a whole tab by asking back for its shape and then its label; drawControl lets
 * only the label through.
 */
#include "ui/CustomTabStyle.h"

#include <QPainter>
#include <QStyleOptionTab>

QSize CustomTabStyle::sizeFromContents(
    ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const
{
    const QSize proxied = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_TabBarTab)
        return QSize(tabWidth, tabHeight);
    return proxied;
}

void CustomTabStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element == CE_TabBarTab) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    if (element != CE_TabBarTabLabel)
        return;
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (!tab)
        return;

    const QRect rect = tab->rect;
    if (tab->state & State_Selected) {
        painter->save();
        painter->setBrush(QBrush(QColor(0x000001)));
        // In a 248 x 42 cell this leaves a 236 x 30 rectangle; the text is drawn later, so it lies
        // on top.
        painter->drawRect(rect.adjusted(6, 6, -6, -6));
        painter->restore();
    }
    QTextOption text(Qt::AlignCenter);
    painter->drawText(QRectF(rect), tab->text, text);
}
