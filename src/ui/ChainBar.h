#pragma once

#include <QWidget>

class ChainSwitch;
class QButtonGroup;
class QHBoxLayout;
class QLabel;

// The line under the pages that says which chain is in use, its node and
// its chain id: a button per chain, the one in use checked, and one click
// on another makes that one the one in use.
class ChainBar : public QWidget {
    Q_OBJECT

public:
    ChainBar(ChainSwitch& chains, QWidget* parent = nullptr);

    // One line of small text: the window gives the bar what its margins
    // held above and below the pages.
    static constexpr int height = 20;

private:
    void refresh();

    ChainSwitch& chains;
    QHBoxLayout* buttons = nullptr;
    QButtonGroup* group = nullptr;
    QLabel* inUse = nullptr;
};

// What the chain bar says beside the buttons of the chain in use, whose
// button is the one checked: its node, the start of its chain id and
// whether it is pinned.
QString chainInUseText(const struct Settings& settings);
