#include "CheckerFrame.h"
#include "ui_CheckerFrame.h"

CheckerFrame::CheckerFrame(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_CheckerFrame)
{
    ui->setupUi(this);
}

CheckerFrame::~CheckerFrame()
{
    delete ui;
}

