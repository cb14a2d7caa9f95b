#pragma once

#include <QFrame>

class Ui_PushFrame;

// Placeholder page: an empty frame until the page itself is built.
class PushFrame : public QFrame
{
    Q_OBJECT

public:
    explicit PushFrame(QWidget* parent = nullptr);
    ~PushFrame() override;

private:
    Ui_PushFrame* ui;
};
