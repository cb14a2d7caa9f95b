#pragma once

#include <QFrame>

class Ui_WalletFrame;

// Placeholder page: an empty frame until the page itself is built.
class WalletFrame : public QFrame
{
    Q_OBJECT

public:
    explicit WalletFrame(QWidget* parent = nullptr);
    ~WalletFrame() override;

private:
    Ui_WalletFrame* ui;
};
