#pragma once

#include <QFrame>

#include <memory>

class Ui_CheckerFrame;

// Checks offline whether a signature over a transaction given as JSON was
// made with the key of a given public key; nothing goes to the node.
class CheckerFrame : public QFrame {
    Q_OBJECT

public:
    explicit CheckerFrame(QWidget* parent = nullptr);
    ~CheckerFrame() override;

private slots:
    void on_pushButtonCheck_clicked();

private:
    std::unique_ptr<Ui_CheckerFrame> ui;
};
