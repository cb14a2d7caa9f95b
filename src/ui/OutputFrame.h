#pragma once

#include <QFrame>

class Ui_OutputFrame;

// Placeholder page: an empty frame until the page itself is built.
class OutputFrame : public QFrame
{
    Q_OBJECT

public:
    explicit OutputFrame(QWidget* parent = nullptr);
    ~OutputFrame() override;

private:
    Ui_OutputFrame* ui;
};
