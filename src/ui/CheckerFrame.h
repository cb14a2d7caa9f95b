#pragma once

#include <QFrame>

class Ui_CheckerFrame;

// Placeholder page: an empty frame until the page itself is built.
class CheckerFrame : public QFrame
{
    Q_OBJECT

public:
    explicit CheckerFrame(QWidget* parent = nullptr);
    ~CheckerFrame() override;

private:
    Ui_CheckerFrame* ui;
};
