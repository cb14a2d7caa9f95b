#include "AccountFrame.h"
#include "ui_AccountFrame.h"

AccountFrame::AccountFrame(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_AccountFrame)
{
    ui->setupUi(this);
}

AccountFrame::~AccountFrame()
{
    delete ui;
}

void AccountFrame::refreshCreateAccountFrame()
{
}

