#pragma once

#include <QProxyStyle>

// Draws the West tab column: fixed 248 x 42 cells, horizontal centred text,
// and an inset dark rectangle behind the selected tab only.
class CustomTabStyle : public QProxyStyle {
public:
    static constexpr int tabWidth = 248;
    static constexpr int tabHeight = 42;

    QSize sizeFromContents(
        ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
};
