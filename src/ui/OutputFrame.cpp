#include "OutputFrame.h"
#include "ui_OutputFrame.h"

OutputFrame::OutputFrame(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_OutputFrame)
{
    ui->setupUi(this);
}

OutputFrame::~OutputFrame()
{
    delete ui;
}

