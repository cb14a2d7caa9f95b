#pragma once

#include <QFrame>

class Ui_AccountFrame;

// Placeholder page: an empty frame until the page itself is built.
class AccountFrame : public QFrame
{
    Q_OBJECT

public:
    explicit AccountFrame(QWidget* parent = nullptr);
    ~AccountFrame() override;

    // Has the create-account sub-page reload its wallet list.
    void refreshCreateAccountFrame();

private:
    Ui_AccountFrame* ui;
};
