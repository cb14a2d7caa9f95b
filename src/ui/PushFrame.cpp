#include "PushFrame.h"
#include "ui_PushFrame.h"

PushFrame::PushFrame(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_PushFrame)
{
    ui->setupUi(this);
}

PushFrame::~PushFrame()
{
    delete ui;
}

