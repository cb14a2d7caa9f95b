#pragma once

#include <QWidget>

class ChainSwitch;
class QButtonGroup;
class QHBoxLayout;
class QLabel;

// The line under the pages that says which chain is in use, its node and
// its chain id, with a button per chain: one click makes it the one in use.
class ChainBar : public QWidget {
    Q_OBJECT

public:
    ChainBar(ChainSwitch& chains, QWidget* parent = nullptr);

private:
    void refresh();

    ChainSwitch& chains;
    QHBoxLayout* buttons = nullptr;
    QButtonGroup* group = nullptr;
    QLabel* inUse = nullptr;
};

// What the chain bar says of the chain in use: its name, node, chain id and
// whether it is pinned.
QString chainInUseText(const struct Settings& settings);
