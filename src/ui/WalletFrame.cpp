#include "WalletFrame.h"
#include "ui_WalletFrame.h"

WalletFrame::WalletFrame(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_WalletFrame)
{
    ui->setupUi(this);
}

WalletFrame::~WalletFrame()
{
    delete ui;
}

